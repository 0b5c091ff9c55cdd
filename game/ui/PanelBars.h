#pragma once
#include <any>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace tw {

class Animator;
class GameObject;
class Text;
class Transform;
class ScrollViewTest;

// The in-level top bar: the puzzle-piece counter and the replay, home, character store, settings
// and room-decoration buttons. Not a popup: it stays on the canvas and slides in at each level start.
class PanelTop : public Behaviour {
public:
    Ref<Animator> _animator;
    std::string TopShow = "TopShow";  // slide-in clip
    Ref<Text> TxtPiece;               // CountPieces
    Ref<Transform> IconPiece;         // where a collected piece flies to
    Ref<GameObject> BgPieces;         // marker: the level still holds a piece to find

    // Slides the bar in and shows the marker when the current level still holds a piece.
    void InitStartGame();
    // Level_Get_Pieces[CurrentLevel] and the piece not collected yet.
    static bool LevelHoldsPiece();

    void ButtonRePlay();
    void ButtonHome();
    void ButtonPanelCharacter();
    void ButtonPanelSetting();
    void ButtonPanelDeco();
    void OnPieceChange(const std::any& param);

    void Start() override;
    void OnDestroy() override;
    static void Reflect(TypeInfo<PanelTop>& t);

private:
    void ShowPieceMarker();
    bool listening_ = false;
};

// The in-level bottom bar: skip the level after a rewarded video.
class PanelBot : public Behaviour {
public:
    Ref<Animator> animator;
    std::string BotShow = "BotShow";  // slide-in clip
    std::string _level = "n ";
    // Development aid: the level list button works and shows only with this on (never in the game).
    bool DevTools = false;
    Ref<GameObject> BtnSelectLv;
    Ref<tw::ScrollViewTest> ScrollViewTest;

    void InitPanelBot();
    void ButtonNextLevel();
    // Development aid: every level open in memory and the test level list.
    void ButtonSelectLv();
    // The reward of the skip: the next level, or the updating popup past the last one (the level
    // then stays where it is).
    static void SkipLevel();

    void Start() override;
    static void Reflect(TypeInfo<PanelBot>& t);
};

}  // namespace tw
