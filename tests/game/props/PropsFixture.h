/*
 * Supplies the prop tests with solid boxes, prefab instances, a floor and a hero, on top of the
 * main scene fixture. What the helpers create goes with the scene, so a test that reloads the
 * scene has to build its floor and props again.
 */
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/reflect/ContentLoader.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "tests/game/mechanisms/MainSceneFixture.h"

namespace tw::test {

// The main scene's managers and a floor whose top is y 0; props are built from their templates.
class PropsFixture : public MainSceneFixture {
protected:
    static constexpr int kGroundLayer = 6;

    static GameObject* Solid(const std::string& name, Vector2 at, Vector2 size,
                             const std::string& tag = std::string(GameConfig::Ground)) {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        go->SetLayer(kGroundLayer);
        go->transform()->SetPosition({at.x, at.y, 0});
        go->AddComponent<BoxCollider2D>()->SetSize(size);
        return go;
    }
    // The template path is taken below prefabs/, and the turn is in degrees about z.
    static GameObject* Make(const std::string& templ, Vector2 at, float turn = 0) {
        return Instantiate(Prefab{"prefabs/" + templ}, {at.x, at.y, 0}, Quaternion::Euler(0, 0, turn));
    }
    GameObject* Floor() { return Solid("Floor", {0, -0.5f}, {14, 1}); }
    HeroController* Hero(float x, float y = 0) {
        GameObject* hero = Make("Hero", {x, y});
        // One step passes before the hero is handed back, so anything already in the scene has
        // moved on by a step too.
        t.Step();
        return hero->GetComponent<HeroController>();
    }
};

}  // namespace tw::test
