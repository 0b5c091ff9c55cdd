/*
 * Gives physics tests a common fixture and a recorder of contact callbacks. A test makes posed
 * objects with the static helpers, adds bodies and colliders to them, steps the engine and then
 * inspects the scene or the recorder's journal. The journal is static and so outlives any one
 * scene; the fixture empties it before each test and after clearing the scene.
 */
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/TestEngine.h"

namespace tw::test {

// Writes every contact callback it hears as "Receiver.Kind(Other)" into a shared journal.
class ContactLog : public Behaviour {
public:
    // One journal for all receivers, so the order of callbacks across objects can be checked too.
    static inline std::vector<std::string> journal;
    // Holds the full data of enter callbacks only; exits go to the journal alone.
    static inline std::vector<Collision2D> collisions;

    void OnTriggerEnter2D(Collider2D* other) override { Note("TriggerEnter", other); }
    void OnTriggerExit2D(Collider2D* other) override { Note("TriggerExit", other); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        collisions.push_back(c);
        Note("CollisionEnter", c.collider);
    }
    void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", c.collider); }

    static int Count(const std::string& entry) {
        int n = 0;
        for (auto& e : journal) n += e == entry ? 1 : 0;
        return n;
    }
    // The journal as consecutive groups; order inside a group (the two sides of one pair) is free.
    static ::testing::AssertionResult InGroups(const std::vector<std::vector<std::string>>& groups) {
        // Each group takes the next g.size() entries: groups of 2 and 1 are matched against
        // entries 0 to 1 and then entry 2.
        size_t at = 0;
        std::string all;
        for (auto& e : journal) all += " " + e;
        for (auto& g : groups) {
            // Must come before the ranges below are formed, or a journal that is too short would
            // be read past its end.
            if (at + g.size() > journal.size()) return ::testing::AssertionFailure() << "journal:" << all;
            std::vector<std::string> got(journal.begin() + static_cast<long>(at),
                                         journal.begin() + static_cast<long>(at + g.size()));
            std::vector<std::string> want = g;
            // Copies are sorted, so the journal keeps its order, and an entry that occurs twice
            // must still be wanted twice.
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            if (got != want) return ::testing::AssertionFailure() << "journal:" << all;
            at += g.size();
        }
        // Entries left over after the last group fail too; with no groups at all only an empty
        // journal passes.
        if (at != journal.size()) return ::testing::AssertionFailure() << "journal:" << all;
        return ::testing::AssertionSuccess();
    }
    static void Clear() {
        journal.clear();
        collisions.clear();
    }

private:
    void Note(const char* kind, Collider2D* other) {
        journal.push_back(gameObject()->name() + "." + kind + "(" +
                          (other ? other->gameObject()->name() : "-") + ")");
    }
};

// A physics test: a fresh engine stepped at exactly one fixed step per frame.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { ContactLog::Clear(); }
    void Steps(int n) { t.Step(n, Time::fixedDeltaTime); }
    // Adding 0.5 before the cast rounds to the nearest step. With a step of 0.02, for example, a
    // quotient of 14.9999 for 0.3 s still gives 15 steps, not 14.
    void Seconds(float s) { Steps(static_cast<int>(s / Time::fixedDeltaTime + 0.5f)); }
    // Destroys every object, for the next case of a table.
    void Clear() {
        // A copy of the list, so destroying objects cannot disturb the loop.
        auto roots = Engine::Get().activeScene()->GetRootGameObjects();
        for (GameObject* g : roots) Object::Destroy(g);
        // The step lets the destruction take effect, and only then is the journal emptied, so exit
        // callbacks caused by it do not reach the next case.
        Steps(1);
        ContactLog::Clear();
    }

    // The pose is set before the caller adds a body or collider, so these start out in the right
    // place. The angle is in degrees about z.
    static GameObject* Make(const std::string& name, Vector2 at, float angle = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->transform()->SetEulerAngles({0, 0, angle});
        return go;
    }
    static Rigidbody2D* Body(GameObject* go, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        return rb;
    }
    static BoxCollider2D* Box(GameObject* go, Vector2 size, bool trigger = false) {
        auto* b = go->AddComponent<BoxCollider2D>();
        b->SetSize(size);
        b->SetIsTrigger(trigger);
        return b;
    }
    static CircleCollider2D* Circle(GameObject* go, float radius, bool trigger = false) {
        auto* c = go->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return c;
    }
    // A flat static line from x0 to x1 at height y.
    static EdgeCollider2D* Ground(float y = 0, float x0 = -20, float x1 = 20) {
        GameObject* go = Make("Ground", {0, y});
        auto* e = go->AddComponent<EdgeCollider2D>();
        e->SetPoints({{x0, 0}, {x1, 0}});
        return e;
    }

    // Built with the fixture, so the engine already exists when SetUp runs and when a test makes
    // its first object.
    TestEngine t;
};

}  // namespace tw::test
