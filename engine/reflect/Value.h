/*
 * Carries arguments between typed C++ code and operations called by name. ArgTypeOf describes a
 * parameter at registration, ToValue packs a typed argument into the variant, and FromValue
 * unpacks it for the method being called. The three must agree on how a type is stored: enums and
 * integers travel as int, floating-point numbers as float, and pointers to component types as
 * Component*.
 */
#pragma once
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>

#include "engine/core/Math.h"

namespace tw {

class GameObject;
class Component;

// An argument passed to an operation called by name: a wired event's argument, the constant stored
// with a listener, or nothing.
using Value = std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3, Color, GameObject*,
                           Component*>;

// What an operation parameter accepts.
enum class ArgKind { None, Bool, Int, Float, String, Vector2, Vector3, Color, GameObject, Component };

// Equality is looser than it looks: a component entry without a pointee type equals one with any
// type, so two different component types can both equal it without equalling each other.
struct ArgType {
    ArgKind kind = ArgKind::None;
    const std::type_info* component = nullptr;  // the pointee type for ArgKind::Component
    // Enums share ArgKind::Int; the flag tells them apart in comparisons, while ArgConvertible
    // ignores it.
    bool isEnum = false;
    bool operator==(const ArgType& o) const {
        return kind == o.kind && isEnum == o.isEnum &&
               (kind != ArgKind::Component || component == o.component || !component || !o.component);
    }
};

const char* ArgKindName(ArgKind kind);
std::string DescribeValue(const Value& v);
// Whether a value of this kind can be handed to a parameter of type `to` (int and float mix).
bool ArgConvertible(ArgKind from, const ArgType& to);

// References and const are stripped first, so const std::string& counts as a string. bool is
// tested before the integers because is_integral also holds for it. A component class must be
// complete where this is instantiated, or its base cannot be checked.
template <class P>
ArgType ArgTypeOf() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool>) return {ArgKind::Bool};
    else if constexpr (std::is_enum_v<D>) return {ArgKind::Int, nullptr, true};
    else if constexpr (std::is_integral_v<D>) return {ArgKind::Int};
    else if constexpr (std::is_floating_point_v<D>) return {ArgKind::Float};
    else if constexpr (std::is_same_v<D, std::string>) return {ArgKind::String};
    else if constexpr (std::is_same_v<D, Vector2>) return {ArgKind::Vector2};
    else if constexpr (std::is_same_v<D, Vector3>) return {ArgKind::Vector3};
    else if constexpr (std::is_same_v<D, Color>) return {ArgKind::Color};
    else if constexpr (std::is_same_v<D, GameObject*>) return {ArgKind::GameObject};
    else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Component, std::remove_pointer_t<D>>)
        return {ArgKind::Component, &typeid(std::remove_pointer_t<D>)};
    else static_assert(sizeof(D) == 0, "unsupported operation parameter type");
}

// Wider numbers are narrowed to int or float, so a 64-bit integer beyond int's range does not
// survive. Component pointers are upcast because FromValue looks for exactly the Component*
// alternative.
template <class P>
Value ToValue(P&& p) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool>) return Value(p);
    else if constexpr (std::is_enum_v<D>) return Value(static_cast<int>(p));
    else if constexpr (std::is_integral_v<D>) return Value(static_cast<int>(p));
    else if constexpr (std::is_floating_point_v<D>) return Value(static_cast<float>(p));
    else if constexpr (std::is_same_v<D, std::string>) return Value(p);
    else if constexpr (std::is_same_v<D, GameObject*>) return Value(p);
    else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Component, std::remove_pointer_t<D>>)
        return Value(static_cast<Component*>(p));
    else return Value(D(p));
}

// Does not fail on a mismatch but returns the type's default: an int 1 read as bool gives false,
// and a string read as int gives 0.
template <class P>
std::remove_cvref_t<P> FromValue(const Value& v) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return *b;
        return false;
    } else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>) {
        if (auto* i = std::get_if<int>(&v)) return static_cast<D>(*i);
        // Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
        if (auto* f = std::get_if<float>(&v)) return static_cast<D>(*f);
        return D{};
    } else if constexpr (std::is_floating_point_v<D>) {
        if (auto* f = std::get_if<float>(&v)) return static_cast<D>(*f);
        if (auto* i = std::get_if<int>(&v)) return static_cast<D>(*i);
        return D{};
    } else if constexpr (std::is_same_v<D, GameObject*>) {
        if (auto* g = std::get_if<GameObject*>(&v)) return *g;
        return nullptr;
    } else if constexpr (std::is_pointer_v<D>) {
        // Null when the component is not of the wanted type.
        if (auto* c = std::get_if<Component*>(&v)) return dynamic_cast<D>(*c);
        return nullptr;
    } else {
        if (auto* x = std::get_if<D>(&v)) return *x;
        return D{};
    }
}

}  // namespace tw
