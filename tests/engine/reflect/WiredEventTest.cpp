/*
 * Checks events whose listeners are wired up in scene data rather than in code. The first test
 * builds a scene from JSON text and fires events on one Probe, and the target Probe's call log
 * shows what arrived and in which order. The second loads a stored scene and fires an event again
 * after its target has been destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/reflect/ContentLoader.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

namespace tw::test {
namespace {

TEST(WiredEvent, ListenersRunInOrderWithConstantAndDynamicArguments) {
    TestEngine t;
    std::vector<std::string> errors;
    const char* text = R"({ "objects": [
      { "name": "T", "components": [ { "type": "Probe" } ] },
      { "name": "S", "components": [ { "type": "Probe",
          "Toggled": [ { "target": "@T", "op": "Probe.SetFlag" }, { "target": "@T", "op": "Probe.Ping" },
                       { "target": "@T", "op": "Probe.Step", "arg": 3 }, { "target": "@T", "op": "Probe.Blink" } ],
          "Moved": [ { "target": "@T", "op": "Probe.Move" }, { "target": "@T", "op": "Probe.SetFlag", "arg": false } ],
          "Paired": [ { "target": "@T", "op": "Probe.Pair" } ] } ] } ] })";
    Scene* scene = Engine::Get().activeScene();
    ASSERT_TRUE(ContentLoader::BuildScene(Json::parse(text), "scenes/T.json", scene, errors)) << errors[0];
    // FinishLoad runs over a copy of the root list, so a change to the scene's own list cannot
    // upset the loop.
    for (GameObject* g : std::vector<GameObject*>(scene->GetRootGameObjects())) g->FinishLoad();
    Probe* s = scene->FindRoot("S")->GetComponent<Probe>();
    Probe* target = scene->FindRoot("T")->GetComponent<Probe>();
    std::vector<std::string> order;
    s->Toggled.AddListener([&](bool b) { order.push_back(std::string("code:") + (b ? "1" : "0")); });
    EXPECT_TRUE(s->Toggled.HasListeners());
    s->Toggled.Invoke(true);
    // Move gets the event's 0.25, while SetFlag gets its wired constant false, logged as
    // SetFlag:0.
    s->Moved.Invoke(0.25f);
    s->Paired.Invoke(scene->FindRoot("S"), nullptr);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"SetFlag:1", "Ping", "Step:3", "Blink:start", "Move:0.250000",
                                                       "SetFlag:0", "Pair:S,-"}));
    EXPECT_EQ(order, (std::vector<std::string>{"code:1"}));
    EXPECT_FALSE(s->Fired.HasListeners());
}

TEST(WiredEvent, ListenerWhoseObjectIsGoneIsSkipped) {
    TestEngine t;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Alpha"));
    Probe* sw = GameObject::Find("Switch")->GetComponent<Probe>();
    Probe* knob = GameObject::Find("Widget1/Knob")->GetComponent<Probe>();
    sw->Fired.Invoke();
    EXPECT_EQ(knob->calls, (std::vector<std::string>{"Ping"}));
    Object::Destroy(GameObject::Find("Widget1"));
    // The step lets the destroy take effect; knob lived under Widget1, so it must not be read from
    // here on.
    t.Step();
    sw->Fired.Invoke();  // no crash, nothing called
    SUCCEED();
}

}  // namespace
}  // namespace tw::test
