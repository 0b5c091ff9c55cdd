/*
 * Pins down when callbacks run and when objects die, using a Probe component that writes entries
 * such as "A.Awake" into the static Probe::journal. Where order matters, the journal is compared
 * as a whole, so an extra or misplaced callback fails just as an absent one does; elsewhere single
 * entries are counted. The remaining tests cover component lookups, transform parenting and a time
 * scale of zero.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

namespace tw::test {
namespace {

class LifecycleTest : public ::testing::Test {
protected:
    // The journal is static, so entries from an earlier test would otherwise still be in it.
    void SetUp() override { Probe::journal.clear(); }
    TestEngine t;
};

TEST_F(LifecycleTest, CallbacksRunInEngineOrder) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Probe>();
    // Awake and OnEnable run inside AddComponent.
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    Probe::journal.clear();
    t.Step(1, 0.02f);  // exactly one fixed step
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    Probe::journal.clear();
    // The object is both deactivated and destroyed, yet OnDisable is expected once: an object that
    // is already inactive is not disabled again on its way out.
    go->SetActive(false);
    Object::Destroy(go);
    t.Step();
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, ActivationFollowsTheHierarchy) {
    struct Case {
        bool parentActive, childActive, expectChildActive;
    };
    // A child is active only when its own flag and its parent's are both set. In the last row its
    // own flag is on and it still reads inactive.
    for (Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        GameObject* parent = GameObject::Create("P");
        GameObject* child = GameObject::Create("C", parent->transform());
        auto* probe = child->AddComponent<Probe>();
        child->SetActive(c.childActive);
        parent->SetActive(c.parentActive);
        EXPECT_EQ(child->activeInHierarchy(), c.expectChildActive);
        EXPECT_EQ(probe->isActiveAndEnabled(), c.expectChildActive);
        // Takes the child along, so the next row starts without leftovers.
        Object::Destroy(parent);
        t.Step();
    }
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* parent = GameObject::Create("P");
    // The parent has to be off before the child exists; otherwise AddComponent would run Awake at
    // once.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Probe>();
    EXPECT_TRUE(Probe::journal.empty());
    parent->SetActive(true);
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
    Probe::journal.clear();
    // Awake belongs to the first activation alone, so a second round gives just OnDisable and
    // OnEnable.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"C.OnDisable", "C.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourStartsWhenFirstEnabled) {
    GameObject* go = GameObject::Create("A");
    auto* p = go->AddComponent<Probe>();
    // Awake and OnEnable have already run inside AddComponent, but Start waits for a step in which
    // the component is enabled. Entries are counted because the journal holds those others as
    // well.
    p->SetEnabled(false);
    t.Step();
    EXPECT_EQ(std::count(Probe::journal.begin(), Probe::journal.end(), "A.Start"), 0);
    p->SetEnabled(true);
    t.Step();
    EXPECT_EQ(std::count(Probe::journal.begin(), Probe::journal.end(), "A.Start"), 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesGoEmpty) {
    GameObject* go = GameObject::Create("A");
    GameObject* child = GameObject::Create("B", go->transform());
    // Only the top object is destroyed below, but the handles to its child and to the child's
    // component have to go empty with it.
    Ref<GameObject> handle(go), childHandle(child);
    Ref<Probe> probe(child->AddComponent<Probe>());
    Object::Destroy(go);
    EXPECT_TRUE(handle);  // still there until the end of the frame
    t.Step();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(probe);
    // A new object reusing the freed slot is not mistaken for the old one.
    GameObject* again = GameObject::Create("C");
    EXPECT_FALSE(handle);
    EXPECT_NE(handle.Get(), again);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    Ref<GameObject> go(GameObject::Create("A"));
    Object::Destroy(go.Get(), 0.5f);
    // 0.4 s is short of the 0.5 s delay and 0.6 s is past it, which leaves a margin of 0.1 s on
    // each side for frame lengths.
    t.StepSeconds(0.4f);
    EXPECT_TRUE(go);
    t.StepSeconds(0.2f);
    EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, ObjectDestroyedInItsAwakeGetsNoFurtherCallbacks) {
    // CreateForLoad holds Awake back until FinishLoad, which leaves time to set destroyInAwake.
    // With Create, AddComponent would run Awake before the flag could be set.
    GameObject* go = GameObject::CreateForLoad("A", nullptr, nullptr);
    go->AddComponent<Probe>()->destroyInAwake = true;
    go->FinishLoad();
    t.Step();
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"A.Awake", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentLookups) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    auto* a = root->AddComponent<Probe>();
    auto* b = root->AddComponent<Probe>();
    auto* c = child->AddComponent<Probe>();
    EXPECT_EQ(root->GetComponent<Behaviour>(), a);  // by base class
    EXPECT_EQ(root->GetComponents<Probe>(), (std::vector<Probe*>{a, b}));
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 3u);
    // The search upwards begins with the object itself, so c finds itself before its parent's
    // probes.
    EXPECT_EQ(c->GetComponentInParent<Probe>(), c);
    child->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 3u);
    EXPECT_EQ(GameObject::Find("Root/Child"), nullptr);  // inactive objects are not found
    child->SetActive(true);
    EXPECT_EQ(GameObject::Find("Root/Child"), child);
}

TEST_F(LifecycleTest, TransformHierarchyKeepsWorldPoses) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    // The quarter turn and the mirrored x make the parent's axes differ from the world's, so
    // subtracting positions is not enough. The child lies at world offset (1, 0) from the parent,
    // which is (0, -1) in the parent's space, and it must still read (3, 1) in the world.
    parent->transform()->SetPosition({2, 1, 0});
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    parent->transform()->SetLocalScale({-1, 1, 1});
    child->transform()->SetPosition({3, 1, 0});
    child->transform()->SetParent(parent->transform(), true);
    Vector3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 3, 1e-4);
    EXPECT_NEAR(p.y, 1, 1e-4);
    // Without a parent, local and world are the same, so local x has to become 3 again.
    child->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform()->localPosition().x, 3, 1e-4);
    // Angles read back in [0, 360).
    child->transform()->SetLocalEulerAngles({0, 0, -90});
    EXPECT_NEAR(child->transform()->localEulerAngles().z, 270, 1e-3);
    // 725 is two whole turns plus 5 degrees.
    child->transform()->SetLocalEulerAngles({0, 0, 725});
    EXPECT_NEAR(child->transform()->eulerAngles().z, 5, 1e-3);
    // Sibling order and lookups by name and index.
    GameObject* a = GameObject::Create("a", parent->transform());
    GameObject* b = GameObject::Create("b", parent->transform());
    // b was created second, so it can be at index 0 only if the move took effect. Find goes by
    // name and does not depend on the order.
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(parent->transform()->GetChild(0), b->transform());
    EXPECT_EQ(parent->transform()->Find("a"), a->transform());
}

TEST_F(LifecycleTest, TimeScaleZeroStopsFixedStepsButNotFrames) {
    GameObject::Create("A")->AddComponent<Probe>();
    t.Step();
    Probe::journal.clear();
    Time::timeScale = 0;
    // Three frames pass but no scaled time builds up, so no fixed step falls due while Update
    // still runs in each frame.
    t.Step(3);
    EXPECT_EQ(std::count(Probe::journal.begin(), Probe::journal.end(), "A.FixedUpdate"), 0);
    EXPECT_EQ(std::count(Probe::journal.begin(), Probe::journal.end(), "A.Update"), 3);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0);
    EXPECT_GT(Time::unscaledDeltaTime, 0);
}

}  // namespace
}  // namespace tw::test
