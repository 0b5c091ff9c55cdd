/*
 * Keeps the process-wide table of type descriptions and calls operations on components by name.
 * Registration fills two indexes over the same descriptors, one by name and one by C++ type.
 * Searches for fields and operations start at a descriptor and climb its chain of bases, so a
 * derived type's entries come before inherited ones. InvokeOperation uses that climb to collect
 * overloads, picks one by argument kinds and runs its stored call.
 */
#include "engine/reflect/Registry.h"

#include <map>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace tw {
namespace {
struct Tables {
    // Owns the descriptors; the transparent comparator lets FindByName search with a string_view
    // without building a string.
    std::map<std::string, std::unique_ptr<TypeDesc>, std::less<>> byName;
    // Points at descriptors owned by byName.
    std::unordered_map<std::type_index, TypeDesc*> byType;
};
Tables& T() {
    // Built on first use, because registrars in other .cpp files call Add during static
    // initialization, in no fixed order between files.
    static Tables t;
    return t;
}
}  // namespace

TypeDesc& Registry::Add(const std::string& name, std::type_index type) {
    auto& t = T();
    auto d = std::make_unique<TypeDesc>();
    d->name = name;
    d->type = type;
    // Taken before the move below empties d. The descriptor lives on the heap, so its address
    // holds while the map grows.
    TypeDesc* raw = d.get();
    t.byName[name] = std::move(d);
    t.byType[type] = raw;
    return *raw;
}

const TypeDesc* Registry::Find(std::type_index type) {
    auto& t = T();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

const TypeDesc* Registry::FindByName(std::string_view name) {
    auto& t = T();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second.get();
}

std::vector<const TypeDesc*> Registry::All() {
    std::vector<const TypeDesc*> out;
    for (auto& [n, d] : T().byName) out.push_back(d.get());
    return out;
}

// The base is looked up on each call rather than stored as a pointer, so a derived type may
// register before its base. typeid(void) means no base, and an unregistered base also ends the
// chain.
const TypeDesc* TypeDesc::Base() const { return baseType == typeid(void) ? nullptr : Registry::Find(baseType); }

bool TypeDesc::IsA(const TypeDesc& other) const {
    for (const TypeDesc* d = this; d; d = d->Base())
        if (d == &other) return true;
    return false;
}

// The result points into the declaring type's fields vector, so adding a field to that type later
// can invalidate it.
const FieldInfo* TypeDesc::FindField(std::string_view n, const TypeDesc** owner) const {
    for (const TypeDesc* d = this; d; d = d->Base())
        for (auto& f : d->fields)
            if (f.name == n) {
                if (owner) *owner = d;
                return &f;
            }
    return nullptr;
}

const OpInfo* TypeDesc::FindOp(std::string_view n) const {
    for (const TypeDesc* d = this; d; d = d->Base())
        for (auto& o : d->ops)
            if (o.name == n) return &o;
    return nullptr;
}

std::vector<const OpInfo*> TypeDesc::FindOps(std::string_view n) const {
    std::vector<const OpInfo*> found;
    for (const TypeDesc* d = this; d; d = d->Base())
        for (auto& o : d->ops)
            if (o.name == n) found.push_back(&o);
    return found;
}

namespace {

// The table must follow the order of Value's alternatives: an int is alternative 2 and so gives
// kinds[2], ArgKind::Int.
ArgKind KindOf(const Value& v) {
    static constexpr ArgKind kinds[] = {ArgKind::None,    ArgKind::Bool,    ArgKind::Int,   ArgKind::Float,
                                        ArgKind::String,  ArgKind::Vector2, ArgKind::Vector3, ArgKind::Color,
                                        ArgKind::GameObject, ArgKind::Component};
    return kinds[v.index()];
}

bool ArgumentsFit(const OpInfo& op, const std::vector<Value>& args) {
    if (args.size() != op.params.size()) return false;
    for (size_t i = 0; i < args.size(); ++i)
        if (!ArgConvertible(KindOf(args[i]), op.params[i])) return false;
    return true;
}

}  // namespace

bool InvokeOperation(Component* target, std::string_view opName, const std::vector<Value>& args) {
    if (!target) return false;
    const TypeDesc* type = target->Type();
    const OpInfo* op = nullptr;
    if (type) {
        const std::vector<const OpInfo*> overloads = type->FindOps(opName);
        // The first fit wins, not the closest: with a float overload registered before an int one,
        // the argument 3 goes to the float overload, since int converts to float.
        for (const OpInfo* candidate : overloads)
            if (ArgumentsFit(*candidate, args)) {
                op = candidate;
                break;
            }
        // Nothing fits, so the first overload stands in and lets the count check below report how
        // many arguments it takes.
        if (!op && !overloads.empty()) op = overloads.front();
    }
    if (!op) {
        Log::Error("no operation \"" + std::string(opName) + "\" on " + (type ? type->name : "an unregistered type") +
                   " of \"" + target->name() + "\"");
        return false;
    }
    if (args.size() != op->params.size()) {
        Log::Error("operation \"" + std::string(opName) + "\" takes " + std::to_string(op->params.size()) +
                   " argument(s), got " + std::to_string(args.size()));
        return false;
    }
    op->call(target, args);
    return true;
}

}  // namespace tw
