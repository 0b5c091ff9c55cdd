/*
 * Turns a live object tree into template-shaped JSON, depth first: each object's own settings,
 * then its components' reflected fields, then its children. While the walk runs, g_serializeRoot
 * marks the top of the tree, and WriteReference reads it to choose between a path inside the copy
 * and a handle to a live object.
 */
#include "engine/core/GameObject.h"
#include "engine/reflect/ContentLoader.h"

namespace tw {

extern const GameObject* g_serializeRoot;

namespace {
Json SerializeObject(const GameObject* go) {
    Json spec = Json::object();
    spec["name"] = go->name();
    if (!go->activeSelf()) spec["active"] = false;
    spec["tag"] = go->tag();
    spec["layer"] = go->layer();
    const Transform* t = go->transform();
    Vector3 p = t->localPosition(), r = t->localEulerAngles(), s = t->localScale();
    spec["position"] = Json::array({p.x, p.y, p.z});
    spec["rotation"] = Json::array({r.x, r.y, r.z});
    spec["scale"] = Json::array({s.x, s.y, s.z});
    Json components = Json::array();
    for (auto& c : go->components()) {
        const TypeDesc* type = c->Type();
        // The transform is skipped because its values are already written above as the object's
        // own keys.
        if (!type || c.get() == go->transform() || c->IsDestroying()) continue;
        Json entry = {{"type", type->name}};
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled()) entry["enabled"] = false;
        // The walk goes from the derived type to its bases and the first writer of a name wins.
        for (const TypeDesc* d = type; d; d = d->Base())
            for (auto& f : d->fields)
                if (!entry.contains(f.name)) entry[f.name] = f.write(d->self(c.get()));
        components.push_back(entry);
    }
    spec["components"] = components;
    Json children = Json::array();
    for (const Transform* child : t->children())
        if (!child->gameObject()->IsDestroying()) children.push_back(SerializeObject(child->gameObject()));
    spec["children"] = children;
    return spec;
}
}  // namespace

Json ContentLoader::Serialize(const GameObject* root) {
    const GameObject* outer = g_serializeRoot;
    // The former root is put back below, so a nested call does not disturb an outer one.
    g_serializeRoot = root;
    Json spec = SerializeObject(root);
    g_serializeRoot = outer;
    return spec;
}

}  // namespace tw
