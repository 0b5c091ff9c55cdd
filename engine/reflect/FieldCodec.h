/*
 * Converts a reflected field between its C++ type and JSON, with the conversion picked at compile
 * time from the field's type. Small traits sort types into references, wired events, lists, arrays
 * and records; FieldCodec branches on them, calls itself for the items of containers and goes
 * through the record's field list for nested records. Read reports a mismatch to the LoadContext
 * under the current field path. Object references are queued there with the address of the field,
 * so a value that was read must stay where it is until ResolveAll has run. Write takes no context.
 */
#pragma once
#include <array>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/WiredEvent.h"

namespace tw {

// Declared only, which is enough for the Record concept to name it as the parameter of Reflect.
template <class T>
class TypeInfo;

// Names of an enum's values for content ("Idle" as well as 0). Declare with TW_ENUM_NAMES.
template <class E>
struct EnumTraits {
    // An enum without declared names is read from a number only and written as one.
    static constexpr bool known = false;
};
// Entries are written as pairs, as in TW_ENUM_NAMES(State, {"Idle", 0}, {"Run", 1}); the commas
// inside the braces split the macro's arguments, and __VA_ARGS__ joins them again. Use it at
// global scope, since it specializes tw::EnumTraits by its qualified name, and before anything
// reads or writes the enum, because a specialization must be declared before its first use.
#define TW_ENUM_NAMES(E, ...)                                                          \
    template <>                                                                        \
    struct tw::EnumTraits<E> {                                                         \
        static constexpr bool known = true;                                            \
        static const std::vector<std::pair<std::string, int>>& Entries() {            \
            static const std::vector<std::pair<std::string, int>> entries{__VA_ARGS__}; \
            return entries;                                                            \
        }                                                                              \
    }

// A plain type with a static Reflect, held by value inside its owner. Components are shut out even
// if they have a Reflect of their own; a field reaches them through Ref.
template <class T>
concept Record = requires(TypeInfo<T>& t) { T::Reflect(t); } && !std::is_base_of_v<Component, T>;

// Target exists only in the matching specialization, so it may be named only in a branch already
// guarded by IsRef<M>::value. Item in IsVector and IsArray follows the same rule.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsWired : std::false_type {};
template <class... A>
struct IsWired<WiredEvent<A...>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Item = T;
};
template <class T>
struct IsArray : std::false_type {};
template <class T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {
    using Item = T;
    static constexpr size_t size = N;
};

// Read-side helpers shared by the codecs.
void ReadWiredEvent(WiredEventBase& event, const std::vector<ArgType>& signature, const Json& j, LoadContext& ctx);
Json WriteWiredEvent(const WiredEventBase& event);
// Gives null for no target, "@path" for one inside the tree being serialized and "#id:generation"
// for one outside it. LoadContext::ResolvePath reads both text forms.
Json WriteReference(const GameObject* target);
// The fields of a record type, from its Reflect (defined in TypeInfo.h).
template <class R>
const std::vector<FieldInfo>& RecordFieldsOf();
// `self` is untyped and goes straight to each field's reader, so it must point at an object of the
// very type the fields were taken from.
void ReadRecord(void* self, const std::vector<FieldInfo>& fields, const std::string& typeName, const Json& j,
                LoadContext& ctx);

template <class M>
struct FieldCodec {
    // The name used in error messages. Order matters: bool is also an integral type, so it is
    // tested before the integers. Container names nest, so a list of lists of int gives "list of
    // list of int". The closing assertion depends on M and therefore fires only for a type that no
    // branch handles.
    static std::string Kind() {
        if constexpr (std::is_same_v<M, bool>) return "bool";
        else if constexpr (std::is_enum_v<M>) return "enum";
        else if constexpr (std::is_integral_v<M>) return "int";
        else if constexpr (std::is_floating_point_v<M>) return "float";
        else if constexpr (std::is_same_v<M, std::string>) return "string";
        else if constexpr (std::is_same_v<M, Vector2>) return "Vector2";
        else if constexpr (std::is_same_v<M, Vector3>) return "Vector3";
        else if constexpr (std::is_same_v<M, Color>) return "Color";
        else if constexpr (std::is_same_v<M, Prefab>) return "template path";
        else if constexpr (IsRef<M>::value) return "object reference";
        else if constexpr (IsWired<M>::value) return "wired event";
        else if constexpr (IsVector<M>::value) return "list of " + FieldCodec<typename IsVector<M>::Item>::Kind();
        else if constexpr (IsArray<M>::value) return "array of " + FieldCodec<typename IsArray<M>::Item>::Kind();
        else if constexpr (Record<M>) return "record";
        else static_assert(sizeof(M) == 0, "this field type cannot be read from content");
    }

    // For bools, numbers and strings a mismatch records an error and leaves the old value in
    // place. Lists, arrays and records go on past a bad item, so they can end up partly filled.
    static void Read(M& out, const Json& j, LoadContext& ctx) {
        auto wrong = [&] { ctx.Error("expected " + Kind() + ", got " + std::string(j.type_name())); };
        if constexpr (std::is_same_v<M, bool>) {
            if (!j.is_boolean()) return wrong();
            out = j.get<bool>();
        } else if constexpr (std::is_enum_v<M>) {
            // A number is cast directly and is not looked up among the declared names.
            if (j.is_number_integer()) {
                out = static_cast<M>(j.get<int>());
            } else if (j.is_string()) {
                if constexpr (EnumTraits<M>::known) {
                    // Names must match exactly, including upper and lower case.
                    for (auto& [name, value] : EnumTraits<M>::Entries())
                        if (name == j.get<std::string>()) {
                            out = static_cast<M>(value);
                            return;
                        }
                    ctx.Error("unknown value \"" + j.get<std::string>() + "\"");
                } else {
                    ctx.Error("this enum takes a number");
                }
            } else {
                wrong();
            }
        } else if constexpr (std::is_integral_v<M>) {
            // A JSON 2.0 counts as a float and is refused here, while a float field accepts 2 as
            // well as 2.0.
            if (!j.is_number_integer()) return wrong();
            out = static_cast<M>(j.get<long long>());
        } else if constexpr (std::is_floating_point_v<M>) {
            if (!j.is_number()) return wrong();
            out = static_cast<M>(j.get<double>());
        } else if constexpr (std::is_same_v<M, std::string>) {
            if (!j.is_string()) return wrong();
            out = j.get<std::string>();
        } else if constexpr (std::is_same_v<M, Vector2> || std::is_same_v<M, Vector3>) {
            // A Vector3 may be given as two numbers. Every item is checked before the first
            // assignment, so a bad one leaves the vector as it was.
            constexpr size_t most = std::is_same_v<M, Vector2> ? 2 : 3;
            if (!j.is_array() || j.size() < 2 || j.size() > most) return wrong();
            for (auto& e : j)
                if (!e.is_number()) return wrong();
            out.x = j[0].get<float>();
            out.y = j[1].get<float>();
            // A missing z becomes 0 and does not keep its old value: [4, 5] reads as (4, 5, 0).
            if constexpr (std::is_same_v<M, Vector3>) out.z = j.size() > 2 ? j[2].get<float>() : 0.0f;
        } else if constexpr (std::is_same_v<M, Color>) {
            if (j.is_string()) {
                if (!Color::FromHex(j.get<std::string>().c_str(), out))
                    ctx.Error("colour \"" + j.get<std::string>() + "\" is not #rrggbb or #rrggbbaa");
            } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
                for (auto& e : j)
                    if (!e.is_number()) return wrong();
                // Numbers are taken unscaled, and alpha is 1 when only three are given.
                out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1};
            } else {
                wrong();
            }
        } else if constexpr (std::is_same_v<M, Prefab>) {
            // Null is the way to say "no template"; an empty text ends in the error below, because
            // Get returns null for an empty path.
            if (j.is_null()) {
                out.path.clear();
                return;
            }
            if (!j.is_string()) return wrong();
            out.path = j.get<std::string>();
            // Loading the template now ties a missing or broken one to this field's place in the
            // content.
            if (!out.Get()) ctx.Error("template \"" + out.path + "\" cannot be loaded");
        } else if constexpr (IsRef<M>::value) {
            using Target = typename IsRef<M>::Target;
            if (j.is_null()) {
                out = nullptr;
                return;
            }
            if (!j.is_string()) return wrong();
            // The callback runs after this call has returned, so it keeps the address of the field
            // itself. The same address is passed as the slot, by which DropReferencesInto finds
            // the reference if the list around it is read again.
            M* slot = &out;
            ctx.AddReference(j.get<std::string>(), [slot](GameObject* go) -> std::string {
                if (!go) {
                    *slot = nullptr;
                    return "";
                }
                if constexpr (std::is_same_v<Target, GameObject>) {
                    *slot = go;
                } else if constexpr (std::is_same_v<Target, Transform>) {
                    *slot = go->transform();
                } else {
                    // The path names an object, not a component, so the component is looked up
                    // here.
                    Target* c = go->GetComponent<Target>();
                    if (!c) return "object \"" + go->name() + "\" has no component of the field's type";
                    *slot = c;
                }
                return "";
            }, slot);
        } else if constexpr (IsWired<M>::value) {
            ReadWiredEvent(out, M::Signature(), j, ctx);
        } else if constexpr (IsVector<M>::value) {
            if (!j.is_array()) return wrong();
            // Has to run while the old items still exist, as it goes by their addresses.
            // std::vector<bool> is left out because it has no data() and holds no references.
            if constexpr (!std::is_same_v<typename IsVector<M>::Item, bool>)
                ctx.DropReferencesInto(out.data(), out.data() + out.size());
            // Clearing first makes resize build each item anew, so whatever an item leaves out
            // gets its default and not a value from the list read before.
            out.clear();
            out.resize(j.size());  // sized first: references into the items must not move
            std::string field = ctx.field;
            for (size_t i = 0; i < j.size(); ++i) {
                ctx.field = field + "[" + std::to_string(i) + "]";
                using Item = typename IsVector<M>::Item;
                if constexpr (std::is_same_v<Item, bool>) {
                    bool item = false;  // std::vector<bool> hands out proxies, not references
                    FieldCodec<bool>::Read(item, j[i], ctx);
                    out[i] = item;
                } else {
                    FieldCodec<Item>::Read(out[i], j[i], ctx);
                }
            }
            ctx.field = field;
        } else if constexpr (IsArray<M>::value) {
            // Fewer items than the array holds are allowed: two values for an array of four set
            // items 0 and 1 and leave 2 and 3 unchanged.
            if (!j.is_array() || j.size() > IsArray<M>::size) return wrong();
            std::string field = ctx.field;
            for (size_t i = 0; i < j.size(); ++i) {
                ctx.field = field + "[" + std::to_string(i) + "]";
                FieldCodec<typename IsArray<M>::Item>::Read(out[i], j[i], ctx);
            }
            ctx.field = field;
        } else if constexpr (Record<M>) {
            ReadRecord(&out, RecordFieldsOf<M>(), "record", j, ctx);
        }
    }

    static Json Write(const M& v) {
        if constexpr (std::is_enum_v<M>) {
            // The first entry with the value wins: with "Idle" and "Rest" both 0, either can be
            // read but "Idle" is written. A value without a name falls through to the number.
            if constexpr (EnumTraits<M>::known)
                for (auto& [name, value] : EnumTraits<M>::Entries())
                    if (value == static_cast<int>(v)) return name;
            return static_cast<int>(v);
        } else if constexpr (std::is_arithmetic_v<M> || std::is_same_v<M, std::string>) {
            return v;
        } else if constexpr (std::is_same_v<M, Vector2>) {
            return Json::array({v.x, v.y});
        } else if constexpr (std::is_same_v<M, Vector3>) {
            return Json::array({v.x, v.y, v.z});
        } else if constexpr (std::is_same_v<M, Color>) {
            // A colour read from a hex text is also written as four numbers, which Read accepts.
            return Json::array({v.r, v.g, v.b, v.a});
        } else if constexpr (std::is_same_v<M, Prefab>) {
            // An empty path is written as null, which Read turns back into an empty path.
            return v.path.empty() ? Json() : Json(v.path);
        } else if constexpr (IsRef<M>::value) {
            using Target = typename IsRef<M>::Target;
            // A component is written as the object it sits on; reading finds it again by the
            // field's type.
            if constexpr (std::is_same_v<Target, GameObject>) return WriteReference(v.Get());
            else return WriteReference(v.Get() ? v.Get()->gameObject() : nullptr);
        } else if constexpr (IsWired<M>::value) {
            return WriteWiredEvent(v);
        } else if constexpr (IsVector<M>::value || IsArray<M>::value) {
            // By the item type: a std::vector<bool> hands out proxies, which are no field type.
            using Item = typename std::conditional_t<IsVector<M>::value, IsVector<M>, IsArray<M>>::Item;
            Json a = Json::array();
            for (const auto& e : v) a.push_back(FieldCodec<Item>::Write(e));
            return a;
        } else if constexpr (Record<M>) {
            Json o = Json::object();
            for (auto& f : RecordFieldsOf<M>()) o[f.name] = f.write(&v);
            return o;
        }
    }
};

}  // namespace tw
