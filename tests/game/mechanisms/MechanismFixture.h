#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/PhysicsRaycaster2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/SaveLoadData.h"
#include "tests/support/TestEngine.h"

namespace tw::test {

// A level-sized world on the game's content (sounds, effect templates) and a fresh memory-only save:
// the main camera shows 12.8 units from bottom to top of the 1080 × 1920 screen, 150 pixels a unit.
class MechanismFixture : public ::testing::Test {
protected:
    MechanismFixture() {
        KeyValueStore::SetCurrent(&store_);
        SaveLoadData::Data = SaveLoadData();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 6.4f;
        cam->AddComponent<PhysicsRaycaster2D>();
    }
    ~MechanismFixture() override { KeyValueStore::SetCurrent(nullptr); }

    // Screen pixels of a world point.
    static Vector2 ScreenOf(float x, float y) { return {540 + 150 * x, 960 + 150 * y}; }

    // An object with a box collider, optionally a trigger and a body of the given kind.
    static GameObject* Box(const std::string& name, Vector2 at, Vector2 size, bool trigger = false,
                           Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition({at.x, at.y, 0});
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
    static Rigidbody2D* Body(GameObject* go, RigidbodyType2D type) {
        auto* body = go->AddComponent<Rigidbody2D>();
        body->SetBodyType(type);
        return body;
    }

    // A falling hero-like body: tagged "Hero", a capsule on a dynamic body that does not turn.
    static GameObject* HeroBody(Vector2 at) {
        GameObject* hero = GameObject::Create("Hero");
        hero->SetTag("Hero");
        hero->transform()->SetPosition({at.x, at.y, 0});
        Body(hero, RigidbodyType2D::Dynamic)->SetFreezeRotation(true);
        auto* capsule = hero->AddComponent<CapsuleCollider2D>();
        capsule->SetSize({0.4f, 0.6f});
        capsule->SetOffset({0, 0.3f});
        return hero;
    }

    KeyValueStore store_;
    TestEngine t{TAPWALK_DEFAULT_CONTENT_DIR};
};

}  // namespace tw::test
