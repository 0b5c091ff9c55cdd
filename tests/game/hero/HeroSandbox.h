#pragma once
// The hero in the sandbox level, with the main scene's persistent managers, on a fresh memory-only save.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Replay.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/SaveLoadData.h"
#include "game/hero/HeroController.h"
#include "game/hero/HeroTutorialLink.h"
#include "game/ui/PopupTypes.h"
#include "game/ui/UiManager.h"
#include "tests/support/TestEngine.h"

namespace tw::test {

// Where the sandbox's lanes and hazards are (world units; y is the surface the hero stands on).
struct SandboxSpot {
    static constexpr Vector2 LaneA{-2.9f, -4.6f};  // bottom: the hill, then the lava pit
    static constexpr Vector2 Slope{-1.5f, -4.3f};  // on the 30° rise of the hill
    static constexpr Vector2 LaneB{-2.9f, -1.4f};  // middle: fire, then the spike trap
    static constexpr Vector2 BeforeTrap{0.9f, -1.4f};
    static constexpr Vector2 LaneC{-2.9f, 2.0f};      // top: the lightning gate, the goal
    static constexpr Vector2 UnderLedge{1.5f, 2.0f};  // where the rock ball lands when pushed off
    static constexpr Vector2 BeforeGoal{1.8f, 2.0f};
    static constexpr Vector2 InAir{0.0f, 0.5f};  // between the lanes
};

class HeroSandbox : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 32; ++i) savedLayers_[i] = Layers::LayerToName(i);
        std::string error;
        ASSERT_TRUE(Layers::LoadNames(error)) << error;
        KeyValueStore::SetCurrent(&store);
        SaveLoadData::Data = SaveLoadData();
        GamePopup::currentPopups.clear();
        HeroTutorials::Lv0 = {};
        HeroTutorials::Lv1 = {};
        Random::InitState(7);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        UiManager::Instance->ClearPopup();
        LoadSandbox();
    }
    void TearDown() override {
        GamePopup::currentPopups.clear();
        HeroTutorials::Lv0 = {};
        HeroTutorials::Lv1 = {};
        KeyValueStore::SetCurrent(nullptr);
        for (int i = 0; i < 32; ++i) Layers::SetName(i, savedLayers_[i]);
    }

    // A fresh sandbox (and hero), started and standing idle.
    void LoadSandbox() {
        ASSERT_TRUE(SceneManager::LoadSceneNow("Sandbox"));
        t.Step();
        hero = HeroController::Instance;
        ASSERT_NE(hero, nullptr);
        body = hero->heroRigidbody.Get();
        ASSERT_NE(body, nullptr);
    }

    // Puts the hero's feet at a spot, still and upright, and lets it settle.
    void Place(Vector2 spot, int settleFrames = 10) {
        hero->transform()->SetPosition({spot.x, spot.y + 0.02f, 0});
        hero->transform()->SetEulerAngles({0, 0, 0});
        body->SetVelocity(Vector2::zero());
        t.Step(settleFrames);
    }
    Vector2 Position() const {
        Vector3 p = hero->transform()->position();
        return {p.x, p.y};
    }
    float Angle() const {  // the lean, degrees in (-180, 180]
        float a = hero->transform()->eulerAngles().z;
        return a > 180 ? a - 360 : a;
    }
    std::string Animation() const {
        TrackEntry e = hero->skeletonAnimation->state().GetCurrent(0);
        return e ? e.AnimationName() : std::string();
    }
    std::string Skin() const {
        auto* s = hero->skeletonAnimation->skeleton()->skin();
        return s ? s->name : std::string();
    }
    bool Shows(GamePopup* p) const { return p && p->gameObject()->activeSelf(); }
    template <class T>
    bool Showing() const {
        return UiManager::Instance->HasShowPopup<T>();
    }
    GameObject* Find(const std::string& name) const { return GameObject::Find(name); }

    // The hero on screen (screen pixels), a little above its feet.
    Vector2 HeroOnScreen() const {
        Vector3 s = Camera::main()->WorldToScreenPoint(hero->transform()->position() + Vector3(0, 0.4f, 0));
        return {s.x, s.y};
    }
    // Plays pointer events through the replay player, starting next frame, and runs until its end.
    void PlayReplay(Replay replay) {
        replay.frames = std::max(replay.frames, replay.length());
        const int frames = replay.length() + 1;
        t.engine().System<ReplayPlayer>().Play(std::move(replay));
        t.Step(frames);
    }
    static Replay::Event At(int frame, InputEvent::Kind kind, Vector2 p) { return {frame, {kind, 0, p}}; }
    // A press and a release `drag` pixels further on, as a finger on the hero would make them.
    void Touch(Vector2 press, Vector2 drag = {}) {
        Replay r;
        r.scene = "Sandbox";
        r.events = {At(0, InputEvent::Kind::PointerDown, press),
                    At(2, InputEvent::Kind::PointerMove, press + drag),
                    At(3, InputEvent::Kind::PointerUp, press + drag)};
        PlayReplay(std::move(r));
    }
    void TapHero() { Touch(HeroOnScreen()); }
    void Swipe(Vector2 from, Vector2 to) {
        Replay r;
        r.scene = "Sandbox";
        r.events = {At(0, InputEvent::Kind::PointerDown, from),
                    At(2, InputEvent::Kind::PointerMove, (from + to) * 0.5f),
                    At(4, InputEvent::Kind::PointerUp, to)};
        PlayReplay(std::move(r));
    }

    TestEngine t{TAPWALK_DEFAULT_CONTENT_DIR};
    KeyValueStore store;
    HeroController* hero = nullptr;
    Rigidbody2D* body = nullptr;

private:
    std::array<std::string, 32> savedLayers_;
};

}  // namespace tw::test
