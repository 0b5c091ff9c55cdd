/*
 * Finds a root object by exact name, passing over those already being destroyed.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace tw {

GameObject* Scene::FindRoot(const std::string& name) const {
    for (GameObject* g : roots_)
        if (g->name() == name && !g->IsDestroying()) return g;
    return nullptr;
}

}  // namespace tw
