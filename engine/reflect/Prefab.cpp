#include "engine/reflect/Prefab.h"

#include <map>

#include "engine/core/Content.h"
#include "engine/core/Log.h"

namespace tw {

const Json* Prefab::Get() const {
    static std::map<std::string, std::optional<Json>> cache;
    if (path.empty()) return nullptr;
    auto it = cache.find(path);
    if (it == cache.end()) {
        std::optional<Json> loaded;
        auto file = Content::ResolveTemplate(path);
        if (file.empty()) {
            Log::Error("template \"" + path + "\" not found under " + Content::Root().string());
        } else {
            std::string error;
            loaded = Content::ReadJson(file, error);
            if (!loaded) Log::Error(error);
        }
        it = cache.emplace(path, std::move(loaded)).first;
    }
    return it->second ? &*it->second : nullptr;
}

}  // namespace tw
