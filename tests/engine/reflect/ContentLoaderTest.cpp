/*
 * Checks that scenes and templates written as JSON turn into live objects, and that wrong content
 * is refused with errors that say where the fault lies. The loader fills a scene and adds texts to
 * a list of errors; tests then finish the load of each root and read its Probe, a component with a
 * field of each tested kind. References are resolved by path, and many tests compare them by
 * pointer to tell one instance from another. Some tests load prepared scenes and templates by
 * name, others carry their JSON inline or write a folder of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/ContentLoader.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

namespace tw::test {
namespace {

// Null means either that no object has this path or that it has no Probe.
Probe* ProbeOf(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    return go ? go->GetComponent<Probe>() : nullptr;
}

// Loads the text into a scene of its own, so the active scene is not touched. Only the errors and
// the result outlive the call. After a failure nothing is destroyed here: the loader must already
// have removed what it made, which callers check by counting objects.
bool Build(const std::string& text, std::vector<std::string>& errors) {
    Scene scratch("scratch", -1);
    bool ok = ContentLoader::BuildScene(Json::parse(text), "scenes/Test.json", &scratch, errors);
    // The objects must go before the local scene does. The loop runs over a copy of the list,
    // because destroying a root changes the scene's own.
    if (ok)
        for (GameObject* g : std::vector<GameObject*>(scratch.GetRootGameObjects())) Engine::Get().DestroyImmediate(g);
    return ok;
}

TEST(ContentLoader, ReadsEveryFieldKind) {
    TestEngine t;
    std::vector<std::string> errors;
    Scene* scene = Engine::Get().activeScene();
    // Several values are short on purpose: the scale has two numbers, the triple two of its
    // entries, and the second entry only a label. The same "@Target" is given to a field for an
    // object and to one for a component.
    const char* text = R"({ "objects": [
      { "name": "Target", "tag": "Hero", "layer": "Water", "active": false, "position": [1, 2, 3], "rotation": 45,
        "scale": [-1, 2], "components": [ { "type": "Probe" } ] },
      { "name": "P", "components": [ { "type": "Probe", "flag": true, "number": 7, "amount": 2.5, "text": "hé",
          "mode": "Wild", "v2": [1, 2], "v3": [1, 2, 3], "color": "#ff000080", "other": "@Target",
          "otherProbe": "@Target", "numbers": [1, 2, 3], "triple": [0.5, 1],
          "entries": [ { "label": "a", "count": 2, "offset": [0, 1] }, { "label": "b" } ] } ] } ] })";
    // The message is only evaluated when the assertion fails, so errors[0] is not read from an
    // empty list on success.
    ASSERT_TRUE(ContentLoader::BuildScene(Json::parse(text), "scenes/Test.json", scene, errors)) << errors[0];
    // Building only creates the objects; finishing the load is a separate step for each root.
    for (GameObject* g : std::vector<GameObject*>(scene->GetRootGameObjects())) g->FinishLoad();
    Probe* p = scene->FindRoot("P")->GetComponent<Probe>();
    GameObject* target = scene->FindRoot("Target");
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->number, 7);
    EXPECT_FLOAT_EQ(p->amount, 2.5f);
    EXPECT_EQ(p->text, "hé");
    EXPECT_EQ(p->mode, ProbeMode::Wild);
    EXPECT_EQ(p->v2, Vector2(1, 2));
    EXPECT_EQ(p->v3, Vector3(1, 2, 3));
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.5.
    EXPECT_NEAR(p->color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p->other.Get(), target);
    // The type of the field decides what a reference means: here the Probe on the target, above
    // the target itself.
    EXPECT_EQ(p->otherProbe.Get(), target->GetComponent<Probe>());
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(p->triple[1], 1.0f);
    ASSERT_EQ(p->entries.size(), 2u);
    EXPECT_EQ(p->entries[0].count, 2);
    EXPECT_EQ(p->entries[1].label, "b");
    EXPECT_EQ(target->tag(), "Hero");
    // The layer is written by name and stored as its number.
    EXPECT_EQ(target->layer(), 4);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_NEAR(target->transform()->localEulerAngles().z, 45, 1e-4);
    // With two numbers given, z keeps its 1.
    EXPECT_EQ(target->transform()->localScale(), Vector3(-1, 2, 1));
}

TEST(ContentLoader, BrokenContentNamesFileObjectAndFieldAndLeavesNothing) {
    TestEngine t;
    // The error is a part of the message to look for, so some cases leave out the file name at its
    // start.
    struct Case {
        const char* text;
        const char* error;
    };
    // Each case holds one mistake. A string "7" or the number 1.5 is not converted to int, and a
    // misspelt key like "positon" is reported and not skipped. In the case with "@B" the target
    // does exist but lacks the component that the operation belongs to.
    const Case cases[] = {
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })",
         "scenes/Test.json: A: Nope: unknown component"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "nope": 1 } ] } ] })",
         "scenes/Test.json: A: Probe.nope: unknown field"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "number": "7" } ] } ] })",
         "scenes/Test.json: A: Probe.number: expected int, got string"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "number": 1.5 } ] } ] })",
         "A: Probe.number: expected int, got number"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "other": "@Ghost" } ] } ] })",
         "A: Probe.other: reference \"@Ghost\" does not resolve"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "mode": "Sleepy" } ] } ] })",
         "A: Probe.mode: unknown value \"Sleepy\""},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
             "Fired": [ { "target": "@A", "op": "Probe.Jump" } ] } ] } ] })",
         "A: Probe.Fired[0]: unknown operation \"Probe.Jump\""},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
             "Fired": [ { "target": "@A", "op": "Probe.Step", "arg": "x" } ] } ] } ] })",
         "A: Probe.Fired[0]: argument does not fit operation \"Probe.Step\""},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
             "Toggled": [ { "target": "@A", "op": "Probe.Pair" } ] } ] } ] })",
         "takes other arguments than this event passes"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
             "Fired": [ { "target": "@B", "op": "Probe.Ping" } ] } ] }, { "name": "B" } ] })",
         "target \"B\" has no Probe for Probe.Ping"},
        {R"({ "objects": [ { "name": "A", "prefab": "prefabs/Missing" } ] })",
         "A: prefab: template \"prefabs/Missing\" cannot be loaded"},
        {R"({ "objects": [ { "name": "A", "prefab": "prefabs/Widget", "set": { "Ghost/Probe": {} } } ] })",
         "A: set.Ghost/Probe: no child \"Ghost\""},
        {R"({ "objects": [ { "name": "A", "layer": "NoSuchLayer" } ] })", "A: layer: unknown layer"},
        {R"({ "objects": [ { "name": "A", "positon": [0, 0] } ] })", "A: positon: unknown object key"},
        {R"({ "things": [] })", "scenes/Test.json: a scene needs an \"objects\" list"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::vector<std::string> errors;
        // Counted before the load, so objects left behind by a failed case show up as a
        // difference.
        size_t before = Engine::Get().ObjectCount();
        EXPECT_FALSE(Build(c.text, errors)) << c.text;
        ASSERT_FALSE(errors.empty()) << c.text;
        bool found = false;
        // The wanted text may be in any of the errors, as one mistake can lead to more than one
        // message.
        for (auto& e : errors) found = found || e.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << "wanted: " << c.error << "\ngot: " << errors[0];
        EXPECT_EQ(Engine::Get().ObjectCount(), before) << c.text;  // nothing half-loaded
        Probe::journal.clear();
    }
    EXPECT_TRUE(Probe::journal.empty());  // nothing woke
}

TEST(ContentLoader, TemplateCyclesAndRunawayNestingAreErrorsNamingTheChain) {
    TestEngine t;
    LogCapture log;
    std::vector<std::string> errors;
    EXPECT_FALSE(Build(R"({ "objects": [ { "name": "R", "prefab": "prefabs/cycles/Ring1" } ] })", errors));
    ASSERT_EQ(errors.size(), 1u);
    // The error is placed where the circle closes, at the child Back inside Ring2, and the chain
    // runs from the first template to its repetition.
    EXPECT_EQ(errors[0], "prefabs/cycles/Ring2.json: Ring2/Back: prefab: template cycle: prefabs/cycles/Ring1.json -> "
                         "prefabs/cycles/Ring2.json -> prefabs/cycles/Ring1.json");

    size_t before = Engine::Get().ObjectCount();
    // This call has no list of errors to fill, so the failure shows as null and a line in the log.
    EXPECT_EQ(Instantiate(Prefab{"prefabs/cycles/Itself"}), nullptr);
    EXPECT_TRUE(log.Contains("template cycle: prefabs/cycles/Itself.json -> prefabs/cycles/Itself.json"));
    EXPECT_EQ(Engine::Get().ObjectCount(), before);

    // Twenty thousand nested children: one error, no stack overflow.
    std::string deep = R"({ "objects": [ )";
    // Opens 20000 objects, each in the child list of the one before; the second loop closes them
    // in step, so the text is well-formed and only its depth is wrong.
    for (int i = 0; i < 20000; ++i) deep += R"({ "children": [ )";
    deep += "{}";
    for (int i = 0; i < 20000; ++i) deep += " ] }";
    deep += " ] }";
    // The ring's error is still in the list and would make the count below 2.
    errors.clear();
    EXPECT_FALSE(Build(deep, errors));
    ASSERT_EQ(errors.size(), 1u);
    // The limit of 100 stops the descent long before the nesting could use up the stack.
    EXPECT_NE(errors[0].find("objects nest deeper than 100 levels"), std::string::npos) << errors[0];
    EXPECT_EQ(Engine::Get().ObjectCount(), before);
}

TEST(ContentLoader, TheCheckNamesMissingAndBrokenSpritesBuildListScenesWithoutFilesAndWrongPhysicsSettings) {
    const auto root = std::filesystem::temp_directory_path() / "tapwalk-check-build-list";
    std::filesystem::create_directories(root / "scenes");
    // Of the three entries only "Here" gets a file below; "Ghost" has none and 3 is not a name.
    std::ofstream(root / "scenes/build.json") << R"({ "scenes": ["Here", "Ghost", 3] })";
    std::filesystem::create_directories(root / "sprites");
    // The text breaks off inside the opening tag.
    std::ofstream(root / "sprites/torn.svg") << "<svg viewBox=";
    std::filesystem::create_directories(root / "settings");
    // The first pair is valid. The second has layer 40, beyond the last layer 31, and the third a
    // name that no layer has.
    std::ofstream(root / "settings/physics.json") << R"({ "gravity": "down", "queriesHitTriggers": 1,
        "ignoreCollisions": [["Default", 7], ["Default", 40], ["Nowhere", 1]], "wind": 2 })";
    std::ofstream(root / "scenes/Here.json")
        << R"({ "objects": [ { "name": "A", "components": [ { "type": "SpriteRenderer", "sprite": "gone/pic" },
             { "type": "Bars_2", "spriteRenderer": "@A" } ] } ] })";  // a reference is no sprite name
    // The engine takes the folder as its content, so all files are written first.
    TestEngine t(root.string());
    const auto errors = ContentLoader::CheckAll();
    // The whole list is compared, order included: scenes, build list, sprites, then settings. A
    // new kind of check that finds something in this folder has to be added here.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "scenes/Here.json: sprite \"gone/pic\" has no file sprites/gone/pic.svg",
                          "scenes/build.json: scenes[1]: scene \"Ghost\" has no file scenes/Ghost.json",
                          "scenes/build.json: scenes[2]: expected a scene name",
                          "sprites/torn.svg: the document ends inside its prolog",
                          "settings/physics.json: \"gravity\" must be [x, y]",
                          "settings/physics.json: \"queriesHitTriggers\" must be true or false",
                          "settings/physics.json: ignoreCollisions[1] must be two layer names or numbers 0-31",
                          "settings/physics.json: ignoreCollisions[2] must be two layer names or numbers 0-31",
                          "settings/physics.json: unknown setting \"wind\""}));
    // Reached even when the comparison fails, because EXPECT_EQ does not leave the test.
    std::filesystem::remove_all(root);
}

// An instance that replaces its template's list of references, or a wired event's listeners, gets its
// own list, resolved; nothing is left to be written into the template's list it replaced (under the
// sanitizers a stale one is a write into freed memory).
TEST(ContentLoader, AListOfReferencesReadAgainByAnInstanceIsTheInstancesOwn) {
    TestEngine t;
    std::vector<std::string> errors;
    Scene* scene = Engine::Get().activeScene();
    // The first reference points into the new instance itself, the other seven to an object
    // outside it. Both kinds are written as paths from the scene's root.
    const char* text = R"({ "objects": [ { "name": "Target", "components": [ { "type": "Probe" } ] },
      { "name": "C", "prefab": "prefabs/Crowd", "set": { "Probe": { "others": [ "@C/Knob",
          "@Target", "@Target", "@Target", "@Target", "@Target", "@Target", "@Target" ],
          "Fired": [ { "target": "@Target", "op": "Probe.Ping" } ] } } } ] })";
    ASSERT_TRUE(ContentLoader::BuildScene(Json::parse(text), "scenes/Test.json", scene, errors)) << errors[0];
    for (GameObject* g : std::vector<GameObject*>(scene->GetRootGameObjects())) g->FinishLoad();
    GameObject* target = scene->FindRoot("Target");
    Probe* crowd = ProbeOf("C");
    ASSERT_EQ(crowd->others.size(), 8u);
    EXPECT_EQ(crowd->others[0].Get(), GameObject::Find("C/Knob"));
    for (size_t i = 1; i < 8; ++i) EXPECT_EQ(crowd->others[i].Get(), target) << "entry " << i;
    crowd->Fired.Invoke();
    // One Ping means that the instance's own listener ran exactly once. The Knob's empty list
    // shows that no other listener reached it.
    EXPECT_EQ(target->GetComponent<Probe>()->calls, (std::vector<std::string>{"Ping"}));
    EXPECT_TRUE(ProbeOf("C/Knob")->calls.empty());
}

TEST(ContentLoader, TemplatesKeepTheirReferencesInsideEachInstance) {
    TestEngine t;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Alpha"));
    Probe* w1 = ProbeOf("Widget1");
    Probe* w2 = ProbeOf("Widget2");
    // Checked before use, since the lookup gives null for a wrong path.
    ASSERT_TRUE(w1 && w2);
    // Both widgets come from one template, yet each must refer to its own Knob and not to the
    // other's.
    EXPECT_EQ(w1->other.Get(), GameObject::Find("Widget1/Knob"));
    EXPECT_EQ(w2->other.Get(), GameObject::Find("Widget2/Knob"));
    EXPECT_EQ(w1->number, 5);  // instance override
    // The 5 set on the first widget must not reach the template or the second one.
    EXPECT_EQ(w2->number, 0);
    // An override can also reach a child; the other widget's Knob keeps its empty text.
    EXPECT_EQ(ProbeOf("Widget1/Knob")->text, "knob one");
    EXPECT_EQ(ProbeOf("Widget2/Knob")->text, "");
    EXPECT_NEAR(GameObject::Find("Widget1/Knob")->transform()->position().y, 2.5f, 1e-5);
}

TEST(ContentLoader, InstantiateCopiesLiveTreesWithInternalReferences) {
    TestEngine t;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Alpha"));
    GameObject* original = GameObject::Find("Widget1");
    // Changed on the live object after loading, so a 3 in the copy proves that it was taken from
    // the object's present state and not from the template.
    ProbeOf("Widget1")->amount = 3;
    GameObject* copy = Instantiate(original, Vector3{5, 5, 0}, Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    Probe* p = copy->GetComponent<Probe>();
    EXPECT_FLOAT_EQ(p->amount, 3);
    // A reference inside the copied tree must be turned to the copy's own Knob; left as it was, it
    // would still point at the original's.
    EXPECT_EQ(p->other.Get(), copy->transform()->Find("Knob")->gameObject());
    EXPECT_EQ(copy->transform()->position(), Vector3(5, 5, 0));
    GameObject* fromTemplate = Instantiate(Prefab{"prefabs/Widget"});
    ASSERT_NE(fromTemplate, nullptr);
    // An instance made from the template gets the text written there.
    EXPECT_EQ(fromTemplate->GetComponent<Probe>()->text, "widget");
}

}  // namespace
}  // namespace tw::test
