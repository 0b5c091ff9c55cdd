/*
 * Keeps the state of one content load: it gathers fault messages and holds object references back
 * until the objects they name exist. Readers queue a path with a callback; ResolveAll later looks
 * each path up in the scope it was queued with, hands the object to the callback and finally runs
 * the late steps.
 */
#include "engine/reflect/LoadContext.h"

#include <cstdint>
#include <cstdio>

#include "engine/core/GameObject.h"

namespace tw {

// Empty parts are left out; a full message reads "level.json: Door/Handle: speed: unknown field".
void LoadContext::Error(const std::string& message) {
    std::string where = file.empty() ? std::string("<content>") : file;
    if (!objectPath.empty()) where += ": " + objectPath;
    if (!field.empty()) where += ": " + field;
    errors_.push_back(where + ": " + message);
}

void LoadContext::AddReference(const std::string& path, std::function<std::string(GameObject*)> assign,
                               const void* slot) {
    // The current place is copied because it will have moved on when the reference is resolved.
    pending_.push_back({path, file, objectPath, field, scope, std::move(assign), slot});
}

void LoadContext::DropReferencesInto(const void* begin, const void* end) {
    auto inside = [&](const Pending& p) {
        auto at = reinterpret_cast<std::uintptr_t>(p.slot);
        // References without a slot never match. Addresses are compared as integers, since
        // ordering unrelated pointers with < is not defined.
        return p.slot && at >= reinterpret_cast<std::uintptr_t>(begin) && at < reinterpret_cast<std::uintptr_t>(end);
    };
    std::erase_if(pending_, inside);
}

GameObject* LoadContext::ResolvePath(const ContentScope& s, const std::string& path, std::string& error) const {
    if (!path.empty() && path[0] == '#') {
        // A live object by handle, written when a tree is copied.
        unsigned slot = 0, generation = 0;
        // "#12:3" asks for slot 12, generation 3; a failed lookup or an object of another class
        // ends in the error.
        if (std::sscanf(path.c_str(), "#%u:%u", &slot, &generation) == 2)
            if (Object* o = Object::Lookup(slot, generation))
                if (auto* g = dynamic_cast<GameObject*>(o)) return g;
        error = "reference \"" + path + "\" is gone";
        return nullptr;
    }
    if (path.empty() || path[0] != '@') {
        error = "reference \"" + path + "\" must start with @";
        return nullptr;
    }
    std::string rest = path.substr(1);
    if (s.root) {
        if (rest.empty()) return s.root;
        Transform* t = s.root->transform()->Find(rest);
        if (!t) error = "reference \"" + path + "\" does not resolve inside the template";
        return t ? t->gameObject() : nullptr;
    }
    if (rest.empty() || !s.roots) {
        error = "reference \"" + path + "\" names no object";
        return nullptr;
    }
    size_t slash = rest.find('/');
    std::string first = rest.substr(0, slash);
    // Roots may share a name: if the rest of the path is not found under one, the next root of
    // that name is tried.
    for (GameObject* g : *s.roots) {
        if (g->name() != first) continue;
        if (slash == std::string::npos) return g;
        if (Transform* t = g->transform()->Find(rest.substr(slash + 1))) return t->gameObject();
    }
    error = "reference \"" + path + "\" does not resolve";
    return nullptr;
}

void LoadContext::ResolveAll() {
    // Moved out first, so a reference queued by a callback cannot disturb this loop; it waits for
    // another call.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) {
        file = p.file;
        objectPath = p.objectPath;
        field = p.field;
        std::string error;
        GameObject* go = p.scope ? ResolvePath(*p.scope, p.path, error) : nullptr;
        if (!p.scope) error = "reference \"" + p.path + "\" has no place to resolve in";
        if (!error.empty()) {
            Error(error);
            continue;
        }
        std::string fit = p.assign(go);
        if (!fit.empty()) Error(fit);
    }
    // Late steps run after every reference has been tried, even if some failed.
    auto steps = std::move(lateSteps_);
    lateSteps_.clear();
    for (auto& s : steps) s();
}

}  // namespace tw
