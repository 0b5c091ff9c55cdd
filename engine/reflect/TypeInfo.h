/*
 * Turns member pointers into the type-erased functions a TypeDesc stores, so content can set
 * fields and call operations by name. A registrar object adds the descriptor during static
 * initialization, fills in creation and type checks, then hands a TypeInfo to the type's Reflect.
 * Each Field or Op call there appends one entry whose lambda remembers the member pointer and
 * casts the untyped object back to T. Records go through the same builder, but keep only their
 * field list.
 */
#pragma once
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/Registry.h"

namespace tw {

// The builder a type's static Reflect function fills in: its fields and its operations, once.
template <class T>
class TypeInfo {
public:
    explicit TypeInfo(TypeDesc& desc) : desc_(desc) {}

    // C is deduced from the member pointer and may be a base of T. The stored functions cast self
    // straight to T, so the void* must come from a T pointer, as TypeDesc::self gives; for an
    // inherited field that is the self of the type that declared it.
    template <class M, class C>
    TypeInfo& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.kind = FieldCodec<M>::Kind();
        f.read = [member](void* self, const Json& j, LoadContext& ctx) {
            FieldCodec<M>::Read(static_cast<T*>(self)->*member, j, ctx);
        };
        f.write = [member](const void* self) { return FieldCodec<M>::Write(static_cast<const T*>(self)->*member); };
        desc_.fields.push_back(std::move(f));
        return *this;
    }

    // Several calls with one name add overloads, kept in the order of the calls. The downcast from
    // Component to T is unchecked, so callers must pass a component that is a T.
    template <class R, class C, class... A>
    TypeInfo& Op(const char* name, R (C::*fn)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        OpInfo op;
        op.name = name;
        op.params = {ArgTypeOf<A>()...};
        auto invoke = [fn](Component* c, const std::vector<Value>& args) -> R {
            return Call(static_cast<T*>(c), fn, args, std::index_sequence_for<A...>{});
        };
        if constexpr (std::is_same_v<R, Sequence>) {
            op.makeSequence = invoke;
            op.call = [invoke](Component* c, const std::vector<Value>& args) {
                // Only a Behaviour can run a sequence; for another component the method is not
                // even called.
                if (auto* b = dynamic_cast<Behaviour*>(c)) b->StartSequence(invoke(c, args));
            };
        } else {
            op.call = [invoke](Component* c, const std::vector<Value>& args) { (void)invoke(c, args); };
        }
        desc_.ops.push_back(std::move(op));
        return *this;
    }

    // Declares the registered base whose fields and operations this type inherits.
    template <class B>
    TypeInfo& Base() {
        static_assert(std::is_base_of_v<B, T>);
        desc_.baseType = typeid(B);
        return *this;
    }

private:
    template <class R, class C, class... A, size_t... I>
    static R Call(T* self, R (C::*fn)(A...), const std::vector<Value>& args, std::index_sequence<I...>) {
        // Stands in for arguments that were not passed: a two-parameter operation called with one
        // value gets FromValue of nothing for the second, which is zero, false, null or an empty
        // value.
        static const Value none;
        return (self->*fn)(FromValue<A>(I < args.size() ? args[I] : none)...);
    }
    TypeDesc& desc_;
};

namespace detail {
template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) {
        TypeDesc& d = Registry::Add(name, typeid(T));
        // The same conditions decide whether create is set, so callers must test it before use.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            d.create = [] { return std::unique_ptr<Component>(new T()); };
        d.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        d.self = [](Component* c) -> void* { return static_cast<T*>(c); };
        if constexpr (requires(const T& c) { std::string(c.ContentError()); })
            d.contentError = [](const Component* c) { return static_cast<const T*>(c)->ContentError(); };
        // An inherited Reflect that takes the base's TypeInfo does not match here, so such a type
        // is registered without fields, operations or a base link.
        if constexpr (requires(TypeInfo<T>& t) { T::Reflect(t); }) {
            TypeInfo<T> info(d);
            T::Reflect(info);
        }
    }
};
}  // namespace detail

// Registers a component type by its class name. Place it in the type's .cpp file.
#define REGISTER_COMPONENT(T) \
    static const ::tw::detail::ComponentRegistrar<T> tw_registrar_##T { #T }
// NAME supplies both the registered name and the variable's suffix, so T may be a qualified name,
// which could not be pasted into an identifier.
#define REGISTER_COMPONENT_AS(T, NAME) \
    static const ::tw::detail::ComponentRegistrar<T> tw_registrar_##NAME { #NAME }

// Fields of a plain record (an entry of a list field); built once from its Reflect.
template <class R>
const std::vector<FieldInfo>& RecordFieldsOf() {
    static const std::vector<FieldInfo> fields = [] {
        // A scratch descriptor: only its fields are copied out, so operations or a base declared
        // in the record's Reflect have no effect here. The copied lambdas hold member pointers and
        // do not refer to it.
        TypeDesc d;
        TypeInfo<R> info(d);
        R::Reflect(info);
        return d.fields;
    }();
    return fields;
}

}  // namespace tw
