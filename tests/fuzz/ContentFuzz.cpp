// Feeds arbitrary JSON to the content loader over the game's own content, so that templates,
// components, fields and "@" references are all reachable. The first byte picks what the rest is:
// even, a scene file; odd, a template. A build either succeeds or reports errors, and a failed one
// leaves no object behind.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/ContentLoader.h"

using namespace tw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine* engine = [] {
        Log::SetQuiet(true);
        return new Engine();
    }();
    if (size == 0) return 0;
    std::string error;
    auto json = ParseJsonText<Json>(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                                    "fuzz.json", error);
    if (!json) return 0;

    const size_t before = engine->ObjectCount();
    std::vector<std::string> errors;
    Scene scratch("fuzz", -1);
    if ((data[0] & 1) == 0) {
        if (ContentLoader::BuildScene(*json, "scenes/fuzz.json", &scratch, errors)) {
            for (GameObject* g : std::vector<GameObject*>(scratch.GetRootGameObjects())) engine->DestroyImmediate(g);
        } else if (errors.empty()) {
            __builtin_trap();
        }
    } else if (GameObject* go = ContentLoader::BuildTemplate(*json, "prefabs/fuzz.json", nullptr, &scratch, errors)) {
        engine->DestroyImmediate(go);
    } else if (errors.empty()) {
        __builtin_trap();
    }
    if (engine->ObjectCount() != before) __builtin_trap();
    return 0;
}
