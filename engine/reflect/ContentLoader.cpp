/*
 * Builds game objects from JSON scenes, templates and serialized copies. BuildObject and ApplyBody
 * call each other down the tree, while one LoadContext carries the current file, path, field and
 * reference scope and gathers the errors. References are resolved after the whole tree exists, and
 * then components judge their own data. A load is all or nothing: any error discards what was
 * built. The Instantiate overloads place the result and pass it to Finish, which logs errors and
 * calls FinishLoad last.
 */
#include "engine/reflect/ContentLoader.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace tw {
namespace {

// Deeper than any screen or level needs; keeps a runaway file from exhausting the stack.
constexpr int kMaxNesting = 100;

// A key that is read anywhere below must be listed here too, or ApplyBody reports it as unknown.
const char* const kObjectKeys[] = {"name", "prefab", "active", "tag", "layer", "position", "rotation", "scale",
                                   "components", "set", "children"};

bool IsObjectKey(const std::string& k) {
    for (const char* known : kObjectKeys)
        if (k == known) return true;
    return false;
}

// Gives a template one name relative to the content root, so that the cycle check compares files
// and not spellings of a path. If no relative path can be formed, the given path serves instead.
std::string TemplateFileName(const std::string& resourcePath) {
    auto file = Content::ResolveTemplate(resourcePath);
    std::error_code ec;
    auto rel = std::filesystem::relative(file, Content::Root(), ec);
    return ec || rel.empty() ? resourcePath : rel.string();
}

// Used for "components" entries, where "type" picks the component and must be skipped, and for
// "set" entries, where the type comes from the key and "type" would be an ordinary field. A bad
// field is recorded and the rest are still read, so one load reports them all.
void ReadFields(Component* c, const TypeDesc& type, const Json& fields, LoadContext& ctx, bool skipType) {
    std::string savedField = ctx.field;
    for (auto& [key, value] : fields.items()) {
        if (skipType && key == "type") continue;
        ctx.field = type.name + "." + key;
        // Taken before the reflected fields because it goes through SetEnabled, which only a
        // Behaviour has.
        if (key == "enabled") {
            auto* b = dynamic_cast<Behaviour*>(c);
            if (!value.is_boolean() || !b) {
                ctx.Error(b ? "expected bool" : "this component has no enabled flag");
            } else {
                b->SetEnabled(value.get<bool>());
            }
            continue;
        }
        const TypeDesc* owner = nullptr;
        const FieldInfo* f = type.FindField(key, &owner);
        if (!f) {
            ctx.Error("unknown field");
            continue;
        }
        // The field may belong to another type in the description than the component's own.
        // FindField reports that owner, and self turns the component into the pointer its reader
        // expects.
        f->read(owner->self(c), value, ctx);
    }
    ctx.field = savedField;
}

void ReadTransform(GameObject* go, const Json& spec, LoadContext& ctx) {
    Transform* t = go->transform();
    auto vec = [&](const char* key, Vector3 fallback, bool scalarIsUniform) -> std::optional<Vector3> {
        // A missing key leaves the transform alone, so a template's own value survives when its
        // user does not mention it.
        if (!spec.contains(key)) return std::nullopt;
        const Json& j = spec[key];
        ctx.field = key;
        if (j.is_number()) {
            float v = j.get<float>();
            // A single number suits 2D content: scale 2 becomes (2, 2, 1) and rotation 90 becomes
            // (0, 0, 90).
            return scalarIsUniform ? Vector3{v, v, 1} : Vector3{0, 0, v};
        }
        if (!j.is_array() || j.size() < 2 || j.size() > 3) {
            ctx.Error("expected [x, y] or [x, y, z]");
            return std::nullopt;
        }
        for (auto& e : j)
            if (!e.is_number()) {
                ctx.Error("expected numbers");
                return std::nullopt;
            }
        // With two numbers, z comes from the fallback. Position [3, 4] on an object at z 7 gives
        // (3, 4, 7), while scale [2, 3] gets z 1 whatever the template had.
        return Vector3{j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : fallback.z};
    };
    if (auto p = vec("position", t->localPosition(), false)) t->SetLocalPosition(*p);
    if (auto r = vec("rotation", {}, false)) t->SetLocalEulerAngles(*r);
    if (auto s = vec("scale", Vector3::one(), true)) t->SetLocalScale(*s);
    ctx.field.clear();
}

GameObject* BuildObject(const Json& spec, Transform* parent, Scene* scene, LoadContext& ctx, bool scopeRoot);

// Runs twice on an object made from a template: first with the template's JSON, then with that of
// the object using it, so the second pass overrides the first. The order inside matters as well:
// components exist before "set" changes them, and "children" come last.
void ApplyBody(GameObject* go, const Json& spec, Scene* scene, LoadContext& ctx) {
    for (auto& [key, v] : spec.items())
        if (!IsObjectKey(key)) {
            ctx.field = key;
            ctx.Error("unknown object key");
        }
    ctx.field.clear();
    if (spec.contains("active")) {
        ctx.field = "active";
        if (spec["active"].is_boolean()) go->SetActive(spec["active"].get<bool>()); else ctx.Error("expected bool");
    }
    if (spec.contains("tag")) {
        ctx.field = "tag";
        if (spec["tag"].is_string()) go->SetTag(spec["tag"].get<std::string>()); else ctx.Error("expected string");
    }
    if (spec.contains("layer")) {
        ctx.field = "layer";
        const Json& l = spec["layer"];
        // Accepts an index or a layer name. Other kinds, such as 2.5 or true, become -1 and fail
        // the range test, which allows 0 to 31.
        int layer = l.is_number_integer() ? l.get<int>() : l.is_string() ? Layers::NameToLayer(l.get<std::string>()) : -1;
        if (layer < 0 || layer >= 32) ctx.Error("unknown layer " + l.dump()); else go->SetLayer(layer);
    }
    ctx.field.clear();
    ReadTransform(go, spec, ctx);

    if (spec.contains("components")) {
        const Json& list = spec["components"];
        if (!list.is_array()) {
            ctx.field = "components";
            ctx.Error("expected a list of components");
        } else {
            for (auto& c : list) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    ctx.field = "components";
                    ctx.Error("a component needs a \"type\" text");
                    continue;
                }
                std::string typeName = c["type"].get<std::string>();
                const TypeDesc* type = Registry::FindByName(typeName);
                if (!type || !type->create) {
                    ctx.field = typeName;
                    ctx.Error(type ? "component type cannot be created" : "unknown component");
                    continue;
                }
                // The object already has its transform, so a Transform entry fills that one in
                // instead of adding another.
                Component* comp = typeName == "Transform" ? go->transform() : go->AddComponent(*type);
                ReadFields(comp, *type, c, ctx, true);
            }
        }
    }
    if (spec.contains("set")) {
        const Json& set = spec["set"];
        if (!set.is_object()) {
            ctx.field = "set";
            ctx.Error("expected an object of component overrides");
        } else {
            for (auto& [key, fields] : set.items()) {
                ctx.field = "set." + key;
                // The last slash splits child path from type: "Body/Arm/Collider" addresses
                // Collider on the child "Body/Arm", and a plain "Collider" addresses this object.
                size_t slash = key.rfind('/');
                std::string childPath = slash == std::string::npos ? "" : key.substr(0, slash);
                std::string typeName = slash == std::string::npos ? key : key.substr(slash + 1);
                GameObject* target = go;
                if (!childPath.empty()) {
                    // Only children that exist by now can be found, which means those the template
                    // brought along. Children listed in the same JSON object are built further
                    // down.
                    Transform* t = go->transform()->Find(childPath);
                    if (!t) {
                        ctx.Error("no child \"" + childPath + "\"");
                        continue;
                    }
                    target = t->gameObject();
                }
                const TypeDesc* type = Registry::FindByName(typeName);
                if (!type) {
                    ctx.Error("unknown component");
                    continue;
                }
                // An override changes a component that is present and never adds one, so a
                // mistyped target shows up as an error.
                Component* comp = target->GetComponent(*type);
                if (!comp) {
                    ctx.Error("object has no " + typeName + " to set");
                    continue;
                }
                if (!fields.is_object()) {
                    ctx.Error("expected an object of fields");
                    continue;
                }
                std::string savedPath = ctx.objectPath;
                // Errors inside the fields should name the child; the path is put back before the
                // next override.
                if (!childPath.empty()) ctx.objectPath += "/" + childPath;
                ReadFields(comp, *type, fields, ctx, false);
                ctx.objectPath = savedPath;
            }
        }
        ctx.field.clear();
    }
    if (spec.contains("children")) {
        const Json& children = spec["children"];
        if (!children.is_array()) {
            ctx.field = "children";
            ctx.Error("expected a list of objects");
        } else {
            std::string savedPath = ctx.objectPath;
            for (auto& child : children) {
                // A child that fails returns null, which can be ignored here because its recorded
                // error makes the whole load fail.
                BuildObject(child, go->transform(), scene, ctx, false);
                // Building a child leaves its own path in the context. Without this reset the next
                // sibling would be reported as if it were nested in it.
                ctx.objectPath = savedPath;
            }
        }
        ctx.field.clear();
    }
}

GameObject* BuildObjectAt(const Json& spec, Transform* parent, Scene* scene, LoadContext& ctx, bool scopeRoot);

GameObject* BuildObject(const Json& spec, Transform* parent, Scene* scene, LoadContext& ctx, bool scopeRoot) {
    // Both children and templates add to the depth: an object that uses a template takes one level
    // and the template's root another. Depths 0 to 99 build and the next is refused.
    if (ctx.depth >= kMaxNesting) {
        ctx.Error("objects nest deeper than " + std::to_string(kMaxNesting) + " levels (children and templates)");
        return nullptr;
    }
    ++ctx.depth;
    GameObject* go = BuildObjectAt(spec, parent, scene, ctx, scopeRoot);
    --ctx.depth;
    return go;
}

GameObject* BuildObjectAt(const Json& spec, Transform* parent, Scene* scene, LoadContext& ctx, bool scopeRoot) {
    if (!spec.is_object()) {
        ctx.Error("an object must be a JSON object");
        return nullptr;
    }
    // A name that is not text counts as absent, so the object keeps its template's name or becomes
    // "GameObject".
    std::string name = spec.contains("name") && spec["name"].is_string() ? spec["name"].get<std::string>() : "";
    std::string parentPath = ctx.objectPath;
    GameObject* go = nullptr;
    if (spec.contains("prefab")) {
        if (!spec["prefab"].is_string()) {
            ctx.field = "prefab";
            ctx.Error("expected a template path");
            return nullptr;
        }
        Prefab prefab{spec["prefab"].get<std::string>()};
        std::string templateFile = TemplateFileName(prefab.path);
        // The chain holds only the templates being built at this moment, so using one template
        // twice side by side is fine, while a.json using b.json using a.json is stopped before it
        // recurses.
        if (std::find(ctx.templateChain.begin(), ctx.templateChain.end(), templateFile) != ctx.templateChain.end()) {
            std::string chain;
            for (const std::string& f : ctx.templateChain) chain += f + " -> ";
            ctx.field = "prefab";
            // The object does not exist yet, so its path for the message is put together from the
            // JSON name.
            ctx.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
            ctx.Error("template cycle: " + chain + templateFile);
            return nullptr;
        }
        const Json* tmpl = prefab.Get();
        if (!tmpl) {
            ctx.field = "prefab";
            ctx.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
            ctx.Error("template \"" + prefab.path + "\" cannot be loaded");
            return nullptr;
        }
        std::string outerFile = ctx.file;
        ContentScope* outerScope = ctx.scope;
        ctx.file = templateFile;
        // Paths in errors from inside the template start at the template's root, to match the file
        // name set just above.
        ctx.objectPath.clear();
        ctx.templateChain.push_back(templateFile);
        go = BuildObject(*tmpl, parent, scene, ctx, true);
        // Chain, file and scope are restored before the null test, so that a failed template does
        // not leave its context to the siblings that follow.
        ctx.templateChain.pop_back();
        ctx.file = outerFile;
        ctx.scope = outerScope;
        if (!go) return nullptr;
        if (!name.empty()) go->SetName(name);
    } else {
        go = GameObject::CreateForLoad(name.empty() ? "GameObject" : name, parent, scene);
    }
    ctx.objectPath = parentPath.empty() ? go->name() : parentPath + "/" + go->name();
    // Pushed before the body is read, because fields are read with the current scope. An object
    // using a template reaches this with the outer scope restored, so its overrides belong to the
    // outer file.
    if (scopeRoot) ctx.scope = ctx.PushScope({ctx.file, go, nullptr});
    ApplyBody(go, spec, scene, ctx);
    return go;
}

// Components that judge their own level data once every field and reference is in place.
void CheckComponents(const GameObject* go, const std::string& path, LoadContext& ctx) {
    for (auto& c : go->components()) {
        const TypeDesc* type = c->Type();
        if (!type || !type->contentError) continue;
        const std::string fault = type->contentError(c.get());
        if (fault.empty()) continue;
        // The tree walk passes the path along, since the context's own path is left over from
        // building.
        ctx.objectPath = path;
        ctx.field = type->name;
        ctx.Error(fault);
    }
    for (int i = 0; i < go->transform()->childCount(); ++i) {
        const GameObject* child = go->transform()->GetChild(i)->gameObject();
        CheckComponents(child, path + "/" + child->name(), ctx);
    }
}

void Discard(const std::vector<GameObject*>& roots) {
    // Destroying one root may take another with it. The refs then give null, where plain pointers
    // would dangle.
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
        if (GameObject* g = r.Get()) Engine::Get().DestroyImmediate(g);
}

}  // namespace

bool ContentLoader::BuildScene(const Json& sceneJson, const std::string& file, Scene* into,
                               std::vector<std::string>& errors) {
    LoadContext ctx;
    ctx.file = file;
    std::vector<GameObject*> roots;
    if (!sceneJson.is_object() || !sceneJson.contains("objects") || !sceneJson["objects"].is_array()) {
        ctx.Error("a scene needs an \"objects\" list");
    } else {
        for (auto& [key, v] : sceneJson.items())
            if (key != "objects" && key != "name") {
                ctx.field = key;
                ctx.Error("unknown scene key");
                ctx.field.clear();
            }
        // The scope points at the local roots list, which fills up during the loop, so the
        // references have to be resolved before this function returns.
        ContentScope* sceneScope = ctx.PushScope({file, nullptr, &roots});
        for (auto& spec : sceneJson["objects"]) {
            ctx.objectPath.clear();
            // Each root starts from the scene's scope and an empty path, whatever the previous
            // root left in the context.
            ctx.scope = sceneScope;
            if (GameObject* go = BuildObject(spec, nullptr, into, ctx, false)) roots.push_back(go);
        }
        // Done once all roots exist, so an object can refer to one listed after it.
        ctx.ResolveAll();
        ctx.file = file;
        // Components are asked only after a load without errors, so they never judge half-read
        // fields.
        if (!ctx.HasErrors())
            for (GameObject* go : roots) CheckComponents(go, go->name(), ctx);
    }
    if (ctx.HasErrors()) {
        Discard(roots);
        errors.insert(errors.end(), ctx.Errors().begin(), ctx.Errors().end());
        return false;
    }
    return true;
}

GameObject* ContentLoader::BuildTemplate(const Json& tmpl, const std::string& file, Transform* parent, Scene* scene,
                                         std::vector<std::string>& errors) {
    LoadContext ctx;
    ctx.file = file;
    // The template itself opens the chain, so a template that contains itself is caught at its
    // first use. This relies on callers naming the file the way TemplateFileName does.
    ctx.templateChain.push_back(file);
    GameObject* go = BuildObject(tmpl, parent, scene, ctx, true);
    ctx.ResolveAll();
    if (go && !ctx.HasErrors()) {
        ctx.file = file;
        CheckComponents(go, go->name(), ctx);
    }
    // The errors go to the caller even when nothing was built, and null is the only sign of
    // failure in the result.
    if (ctx.HasErrors() || !go) {
        if (go) Discard({go});
        errors.insert(errors.end(), ctx.Errors().begin(), ctx.Errors().end());
        return nullptr;
    }
    return go;
}

namespace {
// Takes null after a failed build and then only logs. FinishLoad comes after any placing, so
// whatever it runs sees the final pose.
GameObject* Finish(GameObject* go, const std::vector<std::string>& errors) {
    for (auto& e : errors) Log::Error(e);
    if (go) go->FinishLoad();
    return go;
}
}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    const Json* tmpl = prefab.Get();
    if (!tmpl) return nullptr;
    std::vector<std::string> errors;
    GameObject* go = ContentLoader::BuildTemplate(*tmpl, TemplateFileName(prefab.path), parent, nullptr, errors);
    return Finish(go, errors);
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    const Json* tmpl = prefab.Get();
    if (!tmpl) return nullptr;
    std::vector<std::string> errors;
    GameObject* go = ContentLoader::BuildTemplate(*tmpl, TemplateFileName(prefab.path), parent, nullptr, errors);
    // Set as a world pose after building, so it replaces the template's own position and rotation
    // even under a parent.
    if (go) {
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
    }
    return Finish(go, errors);
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    std::vector<std::string> errors;
    // The copy goes through the same path as a template file, and the label in angle brackets
    // stands in for the file name in errors.
    GameObject* go = ContentLoader::BuildTemplate(ContentLoader::Serialize(original), "<copy of " + original->name() + ">",
                                                  parent, nullptr, errors);
    // Serialized poses are local. An original at (1, 0) under a parent at (10, 0) stands at (11,
    // 0), and a copy without a parent needs that world pose to appear in the same place. Under a
    // given parent the local pose is kept.
    if (go && !parent) {
        go->transform()->SetPosition(original->transform()->position());
        go->transform()->SetRotation(original->transform()->rotation());
    }
    return Finish(go, errors);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!original) return nullptr;
    std::vector<std::string> errors;
    GameObject* go = ContentLoader::BuildTemplate(ContentLoader::Serialize(original), "<copy of " + original->name() + ">",
                                                  parent, nullptr, errors);
    // The given world pose wins with or without a parent, so the original's own position and
    // rotation do not matter here.
    if (go) {
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
    }
    return Finish(go, errors);
}

}  // namespace tw
