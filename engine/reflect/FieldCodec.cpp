/*
 * Reads and writes the field kinds that hold named parts or point at other objects: records,
 * object references and wired events. Readers report faults to the LoadContext under a field path
 * that they extend on the way down and put back at the end, and they go on after a bad entry so
 * one load can report several faults. A listener's target is not looked up while reading; it is
 * queued with a callback that runs from ResolveAll. Writing needs no context, only
 * g_serializeRoot.
 */
#include "engine/reflect/FieldCodec.h"

#include "engine/core/GameObject.h"

namespace tw {

void ReadRecord(void* self, const std::vector<FieldInfo>& fields, const std::string& typeName, const Json& j,
                LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected a " + typeName + " object, got " + std::string(j.type_name()));
        return;
    }
    std::string base = ctx.field;
    // Only keys present in the JSON are read, so a field the content leaves out keeps the value it
    // already had.
    for (auto& [key, value] : j.items()) {
        const FieldInfo* f = nullptr;
        for (auto& candidate : fields)
            if (candidate.name == key) f = &candidate;
        // With base "items[2]" and key "count" the place becomes "items[2].count".
        ctx.field = base + "." + key;
        if (!f) {
            ctx.Error("unknown field");
            continue;
        }
        f->read(self, value, ctx);
    }
    ctx.field = base;
}

// Top of the tree being written. While it is null, WriteReference gives a live handle for any
// non-null target.
const GameObject* g_serializeRoot = nullptr;

Json WriteReference(const GameObject* target) {
    if (!target) return nullptr;
    if (g_serializeRoot && target->transform()->IsChildOf(g_serializeRoot->transform())) {
        // Built upwards from the target: for B under A under the root, path is "B", then "A/B",
        // and the result is "@A/B". The root's own name is left out because ResolvePath starts
        // below it.
        std::string path;
        for (const Transform* t = target->transform(); t != g_serializeRoot->transform(); t = t->parent())
            path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
        return "@" + path;
    }
    // Outside the copied tree: the copy points at the same live object.
    return "#" + std::to_string(target->GetInstanceID()) + ":" + std::to_string(target->Generation());
}

Json WriteWiredEvent(const WiredEventBase& event) {
    Json list = Json::array();
    for (auto& l : event.Persistent()) {
        // When no target is set, the path text the listener was read with is written instead.
        Json target = l.target ? WriteReference(l.target.Get()) : Json(l.targetPath);
        Json e = {{"target", target}, {"op", l.opName}};
        if (l.constant) {
            std::visit(
                [&](auto&& x) {
                    using T = std::decay_t<decltype(x)>;
                    // These four are also the kinds ReadConstant accepts; for another kind "arg"
                    // is left out.
                    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                                  std::is_same_v<T, std::string>)
                        e["arg"] = x;
                },
                *l.constant);
        }
        list.push_back(e);
    }
    return list;
}

namespace {
// A constant stored with a listener, read as the operation's single parameter wants it.
bool ReadConstant(const Json& j, const ArgType& want, Value& out) {
    switch (want.kind) {
        case ArgKind::Bool:
            if (!j.is_boolean()) return false;
            out = j.get<bool>();
            return true;
        case ArgKind::Int:
            if (!j.is_number_integer()) return false;
            out = j.get<int>();
            return true;
        // A whole number such as 1 fits both Int and Float, so among overloads of both kinds the
        // one listed first takes it.
        case ArgKind::Float:
            if (!j.is_number()) return false;
            out = j.get<float>();
            return true;
        case ArgKind::String:
            if (!j.is_string()) return false;
            out = j.get<std::string>();
            return true;
        default: return false;
    }
}
}  // namespace

void ReadWiredEvent(WiredEventBase& event, const std::vector<ArgType>& signature, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.Error("expected a list of listeners, got " + std::string(j.type_name()));
        return;
    }
    auto& list = event.Persistent();
    // Must come before the clear: callbacks still queued for the old listeners hold pointers to
    // them.
    ctx.DropReferencesInto(list.data(), list.data() + list.size());
    list.clear();
    // Sized once, since the callbacks queued below keep the address of a list item until
    // ResolveAll runs.
    list.resize(j.size());
    std::string base = ctx.field;
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.field = base + "[" + std::to_string(i) + "]";
        const Json& e = j[i];
        if (!e.is_object() || !e.contains("target") || !e.contains("op") || !e["target"].is_string() ||
            !e["op"].is_string()) {
            ctx.Error("a listener needs \"target\" and \"op\" texts");
            continue;
        }
        for (auto& [key, v] : e.items())
            if (key != "target" && key != "op" && key != "arg") ctx.Error("unknown listener key \"" + key + "\"");
        PersistentListener* l = &list[i];
        l->targetPath = e["target"].get<std::string>();
        l->opName = e["op"].get<std::string>();
        // Split at the first dot: "Door.Open" gives the type "Door" and the operation "Open".
        size_t dot = l->opName.find('.');
        if (dot == std::string::npos) {
            ctx.Error("operation \"" + l->opName + "\" must be written Type.Operation");
            continue;
        }
        const TypeDesc* type = Registry::FindByName(l->opName.substr(0, dot));
        if (!type) {
            ctx.Error("unknown component \"" + l->opName.substr(0, dot) + "\"");
            continue;
        }
        // An operation may be overloaded (a bool and a float form): the listener takes the first
        // overload that its constant or the event's arguments fit.
        const std::vector<const OpInfo*> overloads = type->FindOps(l->opName.substr(dot + 1));
        if (overloads.empty()) {
            ctx.Error("unknown operation \"" + l->opName + "\"");
            continue;
        }
        const OpInfo* op = nullptr;
        Value constant;
        for (const OpInfo* candidate : overloads) {
            bool fits;
            if (e.contains("arg")) {
                // A stored constant replaces the event's arguments, so the operation must take
                // exactly one parameter.
                fits = candidate->params.size() == 1 && ReadConstant(e["arg"], candidate->params[0], constant);
            } else {
                // Without a constant, an operation fits if it takes nothing or as many parameters
                // as the event passes. For an event passing one float, that is an operation with
                // no parameters or with one that a float converts to. Component arguments must
                // match in type exactly.
                fits = candidate->params.empty() || candidate->params.size() == signature.size();
                for (size_t k = 0; fits && !candidate->params.empty() && k < signature.size(); ++k)
                    fits = ArgConvertible(signature[k].kind, candidate->params[k]) &&
                           (signature[k].kind != ArgKind::Component || candidate->params[k] == signature[k]);
            }
            if (fits) {
                op = candidate;
                break;
            }
        }
        if (!op) {
            ctx.Error(e.contains("arg") ? "argument does not fit operation \"" + l->opName + "\""
                                        : "operation \"" + l->opName + "\" takes other arguments than this event passes");
            continue;
        }
        // Set only once an overload fits; a listener rejected above keeps at most its two texts.
        l->type = type;
        l->op = op;
        if (e.contains("arg")) l->constant = constant;
        std::string opName = l->opName;
        // Whether the target has the component can only be checked once the objects exist, so the
        // check waits in the callback. Passing l as the slot lets DropReferencesInto cancel it if
        // the list is read again.
        ctx.AddReference(l->targetPath, [l, type, opName](GameObject* go) -> std::string {
            if (!go) return "a listener's target cannot be null";
            if (!go->GetComponent(*type)) return "target \"" + go->name() + "\" has no " + type->name + " for " + opName;
            l->target = go;
            return "";
        }, l);
    }
    ctx.field = base;
}

}  // namespace tw
