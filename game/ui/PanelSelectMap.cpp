/*
 * Runs the level map: the level buttons, the hero standing on the chosen one, the decorations to
 * build and the scrolling. OnEnable redraws from the save record but leaves centring to the next
 * Update, as positions are reliable only once the map has been laid out. Start adds the listeners
 * and the page strip's callback, and started_ tells the other methods that this has happened. The
 * map and the strip drive each other: a page chosen on the strip glides the map, and Update
 * reports the page in view back to the strip. InitTrafficCone_Pieces prepares the build shortcut
 * that ButtonBuild later runs.
 */
#include "game/ui/PanelSelectMap.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tweens.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameConfig.h"
#include "game/core/SaveLoadData.h"
#include "game/ui/MapParts.h"
#include "game/ui/PanelLoading.h"
#include "game/ui/PopupTypes.h"
#include "game/ui/ScreenActions.h"
#include "game/ui/ScrollSnapSelectLevel.h"
#include "game/ui/UiManager.h"

namespace tw {

namespace {

// Missing references are passed over, here and in Write, so callers need no test of their own.
void SetShown(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void Write(Text* label, const std::string& value) {
    if (label) label->SetText(value);
}

// The level a save points at, kept to a level that has a button.
int ShownLevel(int level) {
    // A record may point at MAX_LEVEL, one past the last button; it is shown as MAX_LEVEL - 1.
    // Negative numbers become 0.
    return std::clamp(level, 0, GameConfig::MAX_LEVEL - 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Showing and hiding

void PanelSelectMap::OnEnable() {
    ScreenActions::HideMRecAds();
    InitData();
    // The inner panels are closed each time, so one left open at the last visit does not come back
    // with the map.
    SetShown(PanelPlay.Get(), false);
    SetShown(PanelBuild.Get(), false);
    SetShown(PanelNotEnoughtBuild.Get(), false);
    if (started_) InitSkin();  // the first time, once the picture has loaded (Start)
    const SaveLoadData& data = SaveLoadData::Data;
    // Levels are stored from 0 and shown from 1: a CurrentLevelMax of 4 reads "LV.5".
    Write(TxtLevelButtonPlay.Get(), "LV." + std::to_string(ShownLevel(data.CurrentLevelMax) + 1));
    ScreenActions::ShowBannerAdMob();
    // Pieces may have been won since the map was last open: the shortcut and its badge follow.
    if (started_) {
        InitTrafficCone_Pieces();
        InitTrafficCone_Ads();
    }
    // Centred on the chosen level once the map has its size (its first frame).
    scrollPending_ = true;
    // No page has this number, so the first page Update finds counts as new and reaches the strip.
    followedPage_ = -1;
}

void PanelSelectMap::OnDisable() {
    // Stops a running glide, which would otherwise go on moving the map while it is hidden.
    if (Scroll) Tweens::Kill(Scroll.Get());
}

// Does the first drawing of cones, balances and hero that OnEnable leaves out while started_ is
// false.
void PanelSelectMap::Start() {
    InitTrafficCone_Pieces();
    InitTrafficCone_Ads();
    OnCoinChange({});
    OnPieceChange({});
    EventDispatcherExtension::AddListener(EventID::Coin_Change,
                                          EventListener::Of(this, &PanelSelectMap::OnCoinChange));
    EventDispatcherExtension::AddListener(EventID::Piece_Change,
                                          EventListener::Of(this, &PanelSelectMap::OnPieceChange));
    FollowWornSkin(this);
    if (ScrollSnapSelectLevel* strip = PageStrip.Get()) {
        Ref<PanelSelectMap> self(this);
        // Aims at the page's sixth button, so that the page and not its first level is centred.
        // With 10 levels a page, page 2 would give button 25; ScrollToLevel holds the number to
        // the buttons that exist.
        strip->onPageChosen = [self](int page) {
            if (PanelSelectMap* map = self.Get())
                map->ScrollToLevel(page * ScrollSnapSelectLevel::LevelsPerPage + 5, 0.5f);
        };
    }
    // From here on OnEnable redraws the skin and the cones itself, and OnDestroy has listeners to
    // remove.
    started_ = true;
}

void PanelSelectMap::OnDestroy() {
    if (!started_) return;
    EventDispatcherExtension::RemoveListener(EventID::Coin_Change,
                                             EventListener::Of(this, &PanelSelectMap::OnCoinChange));
    EventDispatcherExtension::RemoveListener(EventID::Piece_Change,
                                             EventListener::Of(this, &PanelSelectMap::OnPieceChange));
    StopFollowingWornSkin(this);
}

void PanelSelectMap::Update() {
    if (scrollPending_) {
        scrollPending_ = false;
        // The hero was placed in OnEnable already, but the buttons may have moved since then with
        // the layout.
        PlaceHero();
        ScrollToLevel(SaveLoadData::Data.CurrentLevel);
    }
    // The page strip follows the map as the player scrolls it (not while the map glides to a page
    // or a cone the player chose, so that quick presses of an arrow add up).
    ScrollSnapSelectLevel* strip = PageStrip.Get();
    if (!strip || strip->IsDrawing || (Scroll && Tweens::IsTweening(Scroll.Get()))) return;
    const int page = PageInView();
    // -1 means there is nothing to measure. An unchanged page ends here, so the strip is not
    // called every frame.
    if (page < 0 || page == followedPage_) return;
    followedPage_ = page;
    // When the strip itself started the move it already has this page as its goal and is not told
    // again.
    if (page != strip->PageMoveTo) strip->ShowPage(page);
}

void PanelSelectMap::InitSkin(const std::any&) {
    DressHeroPicture(Player.Get());
}

void PanelSelectMap::OnCoinChange(const std::any&) {
    Write(TxtCoin.Get(), std::to_string(SaveLoadData::Data.Coin));
}

void PanelSelectMap::OnPieceChange(const std::any&) {
    Write(TxtPiece.Get(), std::to_string(SaveLoadData::Data.CountPieces));
}

// ---------------------------------------------------------------------------------------------
// Level buttons and the hero

void PanelSelectMap::InitData() {
    // Gives each child of Content its level by position: child n is level n, so the order of the
    // children must be the order of the levels.
    RectTransform* content = Content.Get();
    if (!content) return;
    const SaveLoadData& data = SaveLoadData::Data;
    Transform* parent = content->transform();
    for (int n = 0; n < parent->childCount(); ++n) {
        GameObject* child = parent->GetChild(n)->gameObject();
        if (Image* bg = child->GetComponent<Image>()) {
            // The chosen level is tested first and wins over the other two looks. With
            // CurrentLevel 3 and CurrentLevelMax 7, button 3 is selected, the rest of 0 to 7 are
            // active, and 8 onwards are not.
            const std::string& sprite = n == data.CurrentLevel      ? BgButtonSelect
                                        : n > data.CurrentLevelMax ? BgButtonNonActive
                                                                    : BgButtonActive;
            bg->SetSprite(sprite);
        }
        child->SetName(std::to_string(n));
        if (auto* button = child->GetComponent<ButtonTestLv>()) button->InitButtonLevel(n);
    }
    PlaceHero();
}

// Called from InitData and again from Update; it only sets a position, so repeating it does no
// harm.
void PanelSelectMap::PlaceHero() {
    RectTransform* content = Content.Get();
    SkeletonGraphic* hero = Player.Get();
    if (!content || !hero) return;
    Transform* buttons = content->transform();
    if (buttons->childCount() == 0) return;
    // Bounded twice, by the number of levels and by the buttons present, because GetChild needs a
    // valid index. With 60 buttons, level 80 puts the hero on button 59.
    const int level = std::min(ShownLevel(SaveLoadData::Data.CurrentLevel), buttons->childCount() - 1);
    Transform* at = buttons->GetChild(level);
    // The lift is given in the button's own units, so it grows and shrinks with the map's scale.
    hero->transform()->SetPosition(at->TransformPoint({0, PlayerLift, 0}));
}

// Reads CurrentLevel from the record, so the choice has to be stored there before this is called.
void PanelSelectMap::InitPanelPlay() {
    Write(TxtLevelPanelPlay.Get(), "LEVEL " + std::to_string(SaveLoadData::Data.CurrentLevel + 1));
    ScreenActions::ShowMRecAds();
    SetShown(PanelPlay.Get(), true);
}

// ---------------------------------------------------------------------------------------------
// Decorations

void PanelSelectMap::InitTrafficCone_Pieces() {
    // Cleared first, so that when nothing is left to build or the pieces do not suffice, no action
    // from an earlier pass remains.
    BtnBuildSelectMap = nullptr;
    SetShown(ButtonBuildSelectMap.Get(), false);
    SetShown(WarningButtonBuildSelectMap.Get(), false);
    // Three lists describe the same cones by index; the shortest sets the limit, so an uneven set
    // is never read past its end.
    const size_t count = std::min({Lst_Spr_Deco_Pieces.size(), Lst_TrafficCone_Pieces.size(),
                                   Lst_TrafficCone_SpricePieces.size()});
    const SaveLoadData& data = SaveLoadData::Data;
    RectTransform* content = Content.Get();
    Transform* first = content && content->transform()->childCount() > 0 ? content->transform()->GetChild(0) : nullptr;
    bool found = false;
    for (size_t k = 0; k < count; ++k) {
        TrafficCone* cone = Lst_TrafficCone_Pieces[k].Get();
        if (!cone) continue;
        const int price = Lst_TrafficCone_SpricePieces[k];
        // A record shorter than the list of cones is accepted: entries it lacks count as not
        // built.
        const bool built = k < data.LstDeco_SelectMap_Pieces.size() && data.LstDeco_SelectMap_Pieces[k] != 0;
        const int index = static_cast<int>(k);
        // Only the first unbuilt cone is offered. With built flags 1, 0, 0, cone 1 is set up with
        // true as its last argument, and cones 0 and 2 with false.
        if (built || found) {
            cone->InitData(false, Lst_Spr_Deco_Pieces[k], index, price, false);
            continue;
        }
        cone->InitData(false, Lst_Spr_Deco_Pieces[k], index, price, true);
        SetShown(ButtonBuildSelectMap.Get(), true);
        // Holds the vertical world distance between the offered cone and the first level button.
        // It is left as it was when there are no buttons.
        if (first) horizontalNormalizedPosition = std::abs(cone->transform()->position().y - first->position().y);
        if (data.CountPieces >= price) {
            // Held by Ref, so the stored action does nothing if the cone has gone by the time it
            // is pressed.
            Ref<TrafficCone> next(cone);
            BtnBuildSelectMap = [next] {
                if (TrafficCone* c = next.Get()) c->BtnBuyPieces();
            };
            SetShown(WarningButtonBuildSelectMap.Get(), true);
        }
        // Kept even when the cone is too dear, because ButtonBuild still scrolls to it and shows
        // the notice.
        nextCone_ = cone;
        found = true;
    }
    if (!found) nextCone_ = nullptr;
}

// These cones have no price in pieces and are not part of the one-at-a-time offer, so each gets
// price 0 and false.
void PanelSelectMap::InitTrafficCone_Ads() {
    const size_t count = std::min(Lst_Spr_Deco_Ads.size(), Lst_TrafficCone_Ads.size());
    for (size_t k = 0; k < count; ++k)
        if (TrafficCone* cone = Lst_TrafficCone_Ads[k].Get())
            cone->InitData(true, Lst_Spr_Deco_Ads[k], static_cast<int>(k), 0, false);
}

void PanelSelectMap::SetBuildPreview(const std::string& sprite) {
    if (Image* preview = ImgDecoPanelBuild.Get()) preview->SetSprite(sprite);
}

// ---------------------------------------------------------------------------------------------
// Panels

void PanelSelectMap::ButtonShow_PanelBuild(int pieces) {
    ScreenActions::Click();
    Write(TxtPiecesPanelBuild.Get(), std::to_string(pieces));
    SetShown(PanelBuild.Get(), true);
    ScreenActions::ShowMRecAds();
}

void PanelSelectMap::ButtonShow_PanelNotEnoughPieces(int pieces) {
    (void)pieces;
    ScreenActions::Click();
    SetShown(PanelNotEnoughtBuild.Get(), true);
    ScreenActions::ShowMRecAds();
}

void PanelSelectMap::ButtonClose_PanelPlay() {
    ScreenActions::Click();
    ScreenActions::HideMRecAds();
    SetShown(PanelPlay.Get(), false);
}

void PanelSelectMap::ButtonClose_PanelBuild() {
    ScreenActions::Click();
    SetShown(PanelBuild.Get(), false);
    ScreenActions::HideMRecAds();
}

void PanelSelectMap::ButtonClose_PanelNotEnoughPieces() {
    ScreenActions::Click();
    SetShown(PanelNotEnoughtBuild.Get(), false);
    ScreenActions::HideMRecAds();
}

void PanelSelectMap::ButtonBuild_PanelBuild() {
    ScreenActions::Click();
    if (BuildSucces) {
        // Called through a copy: if the action replaces BuildSucces, the function being run is not
        // destroyed under itself.
        auto build = BuildSucces;
        build();
    }
    // The panel closes whether or not an action was set.
    SetShown(PanelBuild.Get(), false);
    ScreenActions::HideMRecAds();
}

// ---------------------------------------------------------------------------------------------
// Ways on

void PanelSelectMap::ButtonPlay_PanelPlay() {
    ScreenActions::Click();
    // At MAX_LEVEL PanelLoading would show the updating popup and load no scene; held to the last
    // level, the button starts one.
    SaveLoadData::Data.CurrentLevel = ShownLevel(SaveLoadData::Data.CurrentLevel);
    if (UiManager* ui = UiManager::Instance) ui->ShowPopup<PanelLoading>();
}

void PanelSelectMap::ButtonPlay() {
    ScreenActions::Click();
    ScreenActions::HomeLevelChoice();
    ScreenActions::Click();
    if (UiManager* ui = UiManager::Instance) ui->ShowPopup<PanelLoading>();
}

// Glides to the next cone and then either runs its purchase or shows the notice.
void PanelSelectMap::ButtonBuild() {
    TrafficCone* cone = nextCone_.Get();
    // Past this test, a missing action means there is a cone, which the last branch relies on when
    // it reads the price.
    if (!BtnBuildSelectMap && !cone) return;
    if (Scroll) {
        Tweens::Kill(Scroll.Get());
        // ScrollTo expects a height in the scrolled object's own space, so the cone's world
        // position is converted first.
        if (cone) ScrollTo(Scroll->transform()->InverseTransformPoint(cone->transform()->position()).y, 0.5f);
    }
    if (BtnBuildSelectMap) {
        // Copied because the purchase may lead back to InitTrafficCone_Pieces, which resets
        // BtnBuildSelectMap while it would still be running.
        auto run = BtnBuildSelectMap;
        run();
    } else {
        // Not affordable yet: the cone is shown with what it costs.
        ButtonShow_PanelNotEnoughPieces(cone->SpricePieces);
    }
}

void PanelSelectMap::ButtonBack() {
    ScreenActions::Click();
    DefaultClosePopup();
    if (UiManager* ui = UiManager::Instance) {
        // Home is shown after the clearing, so it is not among the popups being cleared.
        ui->ClearPopup();
        ui->ShowPopup<PanelHome>();
    }
}

void PanelSelectMap::ButtonPanelCharacter() {
    ScreenActions::Click();
    if (UiManager* ui = UiManager::Instance) ui->ShowPopup<PanelCharacterStore>();
}

void PanelSelectMap::ButtonPanelDeco() {
    ScreenActions::Click();
    if (UiManager* ui = UiManager::Instance) ui->ShowPopup<PanelDeco>();
}

// ---------------------------------------------------------------------------------------------
// Scrolling

float PanelSelectMap::ScrollTargetFor(float localY) {
    // Works out the anchored y that brings a height on the map to the middle of the view, without
    // moving anything. It measures in the viewport's units, limits the move at the map's ends,
    // then converts it for the content's parent.
    RectTransform* scroll = Scroll.Get();
    ScrollRect* view = MapScroll.Get();
    if (!scroll) return 0;
    const Vector2 at = scroll->anchoredPosition();
    // With no viewport to measure against, the present position is the answer and the map stays
    // where it is.
    if (!view || !view->Viewport()) return at.y;
    // Where that point is now, in the viewport, and how far the content must move to centre it.
    RectTransform* viewport = view->Viewport();
    const Vector3 world = scroll->transform()->TransformPoint({0, localY, 0});
    const float pointInView = viewport->transform()->InverseTransformPoint(world).y;
    const Rect viewRect = view->ViewBounds(), contentRect = view->ContentBounds();
    // Positive moves the content up. In a view from 0 to 800, a point at 900 needs 400 - 900 =
    // -500.
    float move = viewRect.center().y - pointInView;
    // Keep the map's ends inside the view.
    move = std::min(move, viewRect.y - contentRect.y);
    // With content from -1000 to 1000 in that view, -500 would pull its upper edge to 500 and
    // leave a gap. The limit 800 - 1000 = -200 stops it with the upper edges together.
    move = std::max(move, viewRect.yMax() - contentRect.yMax());
    // Content shorter than the view cannot meet both limits, so the lower edges are aligned
    // instead.
    if (contentRect.height <= viewRect.height) move = viewRect.y - contentRect.y;
    // From the viewport's units to the anchored position's (the content's parent).
    const Transform* parent = scroll->transform()->parent();
    // Two points are converted and subtracted, so offsets cancel and only the scale remains. If
    // the parent's scale is twice the viewport's, a move of 50 becomes 25.
    const Vector3 a = viewport->transform()->TransformPoint({0, 0, 0});
    const Vector3 b = viewport->transform()->TransformPoint({0, move, 0});
    const float local = parent ? parent->InverseTransformPoint(b).y - parent->InverseTransformPoint(a).y : move;
    return at.y + local;
}

// Moves at once when the duration is 0 or less, and glides otherwise. Only y changes; x is read
// again at each step.
void PanelSelectMap::ScrollTo(float localY, float duration) {
    RectTransform* scroll = Scroll.Get();
    if (!scroll) return;
    const float y = ScrollTargetFor(localY);
    // A glide still running would write the same position and fight with the new one.
    Tweens::Kill(scroll);
    if (duration <= 0) {
        scroll->SetAnchoredPosition({scroll->anchoredPosition().x, y});
        return;
    }
    // The glide may outlive the map, so its getter and setter test the Ref at each step.
    Ref<RectTransform> target(scroll);
    Tweens::ToFloat(
        scroll, [target] { return target ? target->anchoredPosition().y : 0.0f; },
        [target](float v) {
            if (target) target->SetAnchoredPosition({target->anchoredPosition().x, v});
        },
        y, duration)
        ->SetUpdate(true);
}

void PanelSelectMap::ScrollToLevel(int level, float duration) {
    RectTransform* content = Content.Get();
    RectTransform* scroll = Scroll.Get();
    if (!content || !scroll) return;
    Transform* buttons = content->transform();
    if (buttons->childCount() == 0) return;
    // Out-of-range levels go to the nearest end: with 100 buttons, 105 scrolls to button 99.
    const int n = std::clamp(level, 0, buttons->childCount() - 1);
    ScrollTo(scroll->transform()->InverseTransformPoint(buttons->GetChild(n)->position()).y, duration);
}

// Finds the button nearest the middle of the view and returns its page, or -1 when there is no
// view or no button.
int PanelSelectMap::PageInView() {
    ScrollRect* view = MapScroll.Get();
    RectTransform* content = Content.Get();
    if (!view || !view->Viewport() || !content) return -1;
    Transform* buttons = content->transform();
    const Rect viewRect = view->ViewBounds();
    // The middle is taken to world space once, where it can be compared with the buttons'
    // positions directly.
    const float centre = view->Viewport()->transform()->TransformPoint({0, viewRect.center().y, 0}).y;
    int nearest = -1;
    float best = 0;
    for (int n = 0; n < buttons->childCount(); ++n) {
        const float d = std::abs(buttons->GetChild(n)->position().y - centre);
        // The first button is always taken; after that only a strictly smaller distance wins, so
        // on a tie the lower level stays.
        if (nearest < 0 || d < best) {
            nearest = n;
            best = d;
        }
    }
    // Whole-number division: with 10 levels a page, buttons 20 to 29 give page 2.
    return nearest < 0 ? -1 : nearest / ScrollSnapSelectLevel::LevelsPerPage;
}

// The build actions, nextCone_ and the scroll flags are not registered; they are set while the map
// runs.
void PanelSelectMap::Reflect(TypeInfo<PanelSelectMap>& t) {
    t.Base<GamePopup>()
        .Field("Scroll", &PanelSelectMap::Scroll)
        .Field("Content", &PanelSelectMap::Content)
        .Field("BgButtonActive", &PanelSelectMap::BgButtonActive)
        .Field("BgButtonNonActive", &PanelSelectMap::BgButtonNonActive)
        .Field("BgButtonSelect", &PanelSelectMap::BgButtonSelect)
        .Field("PanelPlay", &PanelSelectMap::PanelPlay)
        .Field("PanelBuild", &PanelSelectMap::PanelBuild)
        .Field("PanelNotEnoughtBuild", &PanelSelectMap::PanelNotEnoughtBuild)
        .Field("ButtonBuildSelectMap", &PanelSelectMap::ButtonBuildSelectMap)
        .Field("WarningButtonBuildSelectMap", &PanelSelectMap::WarningButtonBuildSelectMap)
        .Field("TxtPiecesPanelBuild", &PanelSelectMap::TxtPiecesPanelBuild)
        .Field("TxtLevelPanelPlay", &PanelSelectMap::TxtLevelPanelPlay)
        .Field("TxtLevelButtonPlay", &PanelSelectMap::TxtLevelButtonPlay)
        .Field("TxtCoin", &PanelSelectMap::TxtCoin)
        .Field("TxtPiece", &PanelSelectMap::TxtPiece)
        .Field("Player", &PanelSelectMap::Player)
        .Field("Lst_Spr_Deco_Pieces", &PanelSelectMap::Lst_Spr_Deco_Pieces)
        .Field("Lst_TrafficCone_Pieces", &PanelSelectMap::Lst_TrafficCone_Pieces)
        .Field("Lst_TrafficCone_SpricePieces", &PanelSelectMap::Lst_TrafficCone_SpricePieces)
        .Field("Lst_Spr_Deco_Ads", &PanelSelectMap::Lst_Spr_Deco_Ads)
        .Field("Lst_TrafficCone_Ads", &PanelSelectMap::Lst_TrafficCone_Ads)
        .Field("horizontalNormalizedPosition", &PanelSelectMap::horizontalNormalizedPosition)
        .Field("MapScroll", &PanelSelectMap::MapScroll)
        .Field("PageStrip", &PanelSelectMap::PageStrip)
        .Field("ImgDecoPanelBuild", &PanelSelectMap::ImgDecoPanelBuild)
        .Field("PlayerLift", &PanelSelectMap::PlayerLift)
        .Op("ButtonClose_PanelPlay", &PanelSelectMap::ButtonClose_PanelPlay)
        .Op("ButtonClose_PanelBuild", &PanelSelectMap::ButtonClose_PanelBuild)
        .Op("ButtonClose_PanelNotEnoughPieces", &PanelSelectMap::ButtonClose_PanelNotEnoughPieces)
        .Op("ButtonBuild_PanelBuild", &PanelSelectMap::ButtonBuild_PanelBuild)
        .Op("ButtonPlay_PanelPlay", &PanelSelectMap::ButtonPlay_PanelPlay)
        .Op("ButtonPlay", &PanelSelectMap::ButtonPlay)
        .Op("ButtonBuild", &PanelSelectMap::ButtonBuild)
        .Op("ButtonBack", &PanelSelectMap::ButtonBack)
        .Op("ButtonPanelCharacter", &PanelSelectMap::ButtonPanelCharacter)
        .Op("ButtonPanelDeco", &PanelSelectMap::ButtonPanelDeco);
}
REGISTER_COMPONENT(PanelSelectMap);

}  // namespace tw
