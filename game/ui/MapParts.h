#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace tw {

class Animator;
class Image;
class PanelSelectMap;
class Text;

// One level's button on the map: the number once unlocked, a padlock while locked, and the level's
// puzzle-piece marker (its third child) where the level holds a piece.
class ButtonTestLv : public Behaviour {
public:
    Ref<Text> TxtLevel;
    Ref<Image> IconLock;
    int Level = 0;  // 0-based
    Ref<PanelSelectMap> map;  // the map that opens the play panel; found above when empty

    void InitButtonLevel(int level);
    // Pressed: an unlocked level becomes the chosen one and the play panel opens.
    void ButtonSelectlv();
    static void Reflect(TypeInfo<ButtonTestLv>& t);

private:
    PanelSelectMap* Map();
};

// The traffic cone of one map decoration. A piece cone is built by spending puzzle pieces (only the
// first unbuilt one offers its button); a reward cone is opened by a rewarded video. A finished
// decoration shows its picture in place of the cone.
class TrafficCone : public Behaviour {
public:
    Ref<GameObject> ButtonPieces;
    Ref<GameObject> ButtonWatchAds;
    Ref<GameObject> VFXBuild;
    Ref<Image> Icon;
    Ref<Animator> IconAnimator;  // plays the reveal when enabled; Icon's own animator when empty
    Ref<Image> ImgTraffic;
    Ref<Text> TxtSpricePieces;
    int SpricePieces = 0;
    int Index = 0;
    Ref<PanelSelectMap> map;  // found above when empty

    void InitData(bool isWatchVideo, const std::string& icon, int index, int pieces, bool showBtnPieces);
    void BtnBuyPieces();
    void BuildSuccess();
    void BtbWatchAds();
    bool IsWatchVideo() const { return isWatchVideo_; }

    void Start() override;
    static void Reflect(TypeInfo<TrafficCone>& t);

private:
    PanelSelectMap* Map();
    Animator* Reveal();
    // The construction effect, the sound and the picture in place of the cone.
    void PlayReveal();
    bool isWatchVideo_ = false;
};

}  // namespace tw
