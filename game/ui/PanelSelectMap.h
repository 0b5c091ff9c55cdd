#pragma once
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "game/ui/GamePopup.h"

namespace tw {

class Image;
class RectTransform;
class ScrollRect;
class ScrollSnapSelectLevel;
class SkeletonGraphic;
class Text;
class TrafficCone;

// The level map: a tall picture scrolled up and down, one button per level, the hero at the chosen
// level, and the cones of the map decorations. Piece decorations are built strictly in order with
// puzzle pieces; reward decorations open after a rewarded video. It opens from home and from the end
// of a level, and its way back always leads home.
class PanelSelectMap : public GamePopup {
public:
    Ref<RectTransform> Scroll;   // the scrolled map content
    Ref<RectTransform> Content;  // child n is the button of level n
    std::string BgButtonActive;
    std::string BgButtonNonActive;
    std::string BgButtonSelect;
    Ref<GameObject> PanelPlay;
    Ref<GameObject> PanelBuild;
    Ref<GameObject> PanelNotEnoughtBuild;
    Ref<GameObject> ButtonBuildSelectMap;
    Ref<GameObject> WarningButtonBuildSelectMap;
    Ref<Text> TxtPiecesPanelBuild;
    Ref<Text> TxtLevelPanelPlay;
    Ref<Text> TxtLevelButtonPlay;
    Ref<Text> TxtCoin;
    Ref<Text> TxtPiece;
    Ref<SkeletonGraphic> Player;
    std::vector<std::string> Lst_Spr_Deco_Pieces;
    std::vector<Ref<TrafficCone>> Lst_TrafficCone_Pieces;
    std::vector<int> Lst_TrafficCone_SpricePieces;
    std::vector<std::string> Lst_Spr_Deco_Ads;
    std::vector<Ref<TrafficCone>> Lst_TrafficCone_Ads;
    std::function<void()> BuildSucces;        // what the build panel's build button runs
    std::function<void()> BtnBuildSelectMap;  // what the build shortcut runs; empty when nothing is affordable
    // Vertical distance, in interface world units (screen pixels), from the first level button to the
    // cone of the next decoration to build.
    float horizontalNormalizedPosition = 0;

    Ref<ScrollRect> MapScroll;                // the scroll view that drags Scroll
    Ref<ScrollSnapSelectLevel> PageStrip;     // pages of 20 levels; choosing one scrolls the map there
    Ref<Image> ImgDecoPanelBuild;             // the decoration offered in the build panel
    float PlayerLift = 56;                    // canvas units the hero stands above its level's button

    void InitData();
    void InitPanelPlay();
    void InitTrafficCone_Pieces();
    void InitTrafficCone_Ads();
    void ButtonShow_PanelBuild(int pieces);
    void ButtonShow_PanelNotEnoughPieces(int pieces);
    void ButtonClose_PanelPlay();
    void ButtonClose_PanelBuild();
    void ButtonClose_PanelNotEnoughPieces();
    void ButtonBuild_PanelBuild();
    void ButtonPlay_PanelPlay();
    void ButtonPlay();
    void ButtonBuild();
    void ButtonBack();
    void ButtonPanelCharacter();
    void ButtonPanelDeco();
    void InitSkin(const std::any& obj = {});

    // The map scrolled so that a point of Scroll (its local y, canvas units) is mid-view, kept
    // inside the map's ends. Instant, or tweened over `duration` seconds.
    void ScrollTo(float localY, float duration = 0);
    void ScrollToLevel(int level, float duration = 0);
    // Anchored y of Scroll that brings a point of it mid-view, kept inside the map's ends.
    float ScrollTargetFor(float localY);
    // The decoration picture a cone shows in the build panel.
    void SetBuildPreview(const std::string& sprite);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Reflect(TypeInfo<PanelSelectMap>& t);

private:
    void OnCoinChange(const std::any& param);
    void OnPieceChange(const std::any& param);
    void PlaceHero();
    void ShowPopupAbove(const std::string& typeName);
    // The page of the level shown mid-view, for the page strip to follow the map.
    int PageInView();
    bool started_ = false;  // first active: the cones are built and the bus is listened to
    int followedPage_ = -1;
    bool scrollPending_ = false;
    Ref<TrafficCone> nextCone_;  // the first unbuilt piece decoration
};

}  // namespace tw
