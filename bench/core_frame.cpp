// Cost of the engine core: one frame of a scene of 1,000 objects with one behaviour each, and
// loading a scene of 1,000 objects from JSON.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

// The smallest behaviour that still does work in both Update and FixedUpdate. The reflected name
// "speed" is the key the JSON scene below sets, while angle keeps its default there.
class Spinner : public Behaviour {
public:
    float speed = 90;
    float angle = 0;
    void Update() override { angle += speed * Time::deltaTime; }
    void FixedUpdate() override { speed *= 0.9999f; }
    static void Reflect(TypeInfo<Spinner>& t) { t.Field("speed", &Spinner::speed).Field("angle", &Spinner::angle); }
};
REGISTER_COMPONENT(Spinner);

static void BM_FrameOf1000Behaviours(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) GameObject::Create("Spinner" + std::to_string(i))->AddComponent<Spinner>();
    // One frame outside the timed loop, so work done only on the first frame is not counted.
    engine.Frame(1.0f / 60);
    for (auto _ : state) engine.Frame(1.0f / 60);
}
BENCHMARK(BM_FrameOf1000Behaviours)->Unit(benchmark::kMicrosecond);

static Json SceneOf1000() {
    Json objects = Json::array();
    // Object 10, for example, is "Obj10" at x = 1 with speed 55.
    for (int i = 0; i < 1000; ++i)
        objects.push_back({{"name", "Obj" + std::to_string(i)},
                           {"position", {i * 0.1f, 0}},
                           {"components", Json::array({{{"type", "Spinner"}, {"speed", 45.0f + i}}})}});
    return {{"objects", objects}};
}

static void BM_LoadSceneOf1000Objects(benchmark::State& state) {
    Engine engine;
    // Built once before the loop: the timing covers loading from parsed JSON, not making it.
    Json scene = SceneOf1000();
    for (auto _ : state) {
        Scene into("bench", -1);
        std::vector<std::string> errors;
        if (!ContentLoader::BuildScene(scene, "bench.json", &into, errors)) state.SkipWithError("load failed");
        // Teardown is left out of the timing, yet must happen each round so that objects do not
        // pile up in the engine from one load to the next.
        state.PauseTiming();
        // Walks a copy of the root list, so destroying objects cannot disturb the iteration.
        for (GameObject* g : std::vector<GameObject*>(into.GetRootGameObjects())) engine.DestroyImmediate(g);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSceneOf1000Objects)->Unit(benchmark::kMillisecond);

}  // namespace tw

BENCHMARK_MAIN();
