#include <algorithm>
#include <filesystem>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/reflect/ContentLoader.h"

namespace tw {

std::vector<std::string> ContentLoader::CheckAll() {
    std::vector<std::string> errors;
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const char* folder : {"scenes", "prefabs", "popups"}) {
        std::error_code ec;
        fs::path dir = Content::Path(folder);
        if (!fs::is_directory(dir, ec)) continue;
        for (auto& e : fs::recursive_directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    Engine& engine = Engine::Get();
    for (auto& file : files) {
        std::string rel = fs::relative(file, Content::Root()).string();
        if (rel == "scenes/build.json") continue;
        std::string error;
        auto json = Content::ReadJson(file, error);
        if (!json) {
            errors.push_back(error);
            continue;
        }
        // Built into a scratch scene and thrown away without waking.
        Scene scratch("check", -1);
        if (rel.starts_with("scenes/")) {
            if (BuildScene(*json, rel, &scratch, errors)) {
                auto roots = scratch.GetRootGameObjects();
                for (GameObject* g : roots) engine.DestroyImmediate(g);
            }
        } else if (GameObject* go = BuildTemplate(*json, rel, nullptr, &scratch, errors)) {
            engine.DestroyImmediate(go);
        }
    }
    std::error_code ec;
    if (!fs::exists(Content::Path("scenes/build.json"), ec)) errors.push_back("scenes/build.json: missing");
    // Skeletons and animator controllers are read by their players, not as templates.
    for (auto& e : SkeletonData::CheckAll()) errors.push_back(e);
    for (auto& e : AnimatorController::CheckAll()) errors.push_back(e);
    return errors;
}

}  // namespace tw
