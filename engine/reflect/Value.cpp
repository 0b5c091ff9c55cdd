/*
 * Puts names to argument kinds, decides which kinds may stand in for each other, and renders a
 * value as text for messages.
 */
#include "engine/reflect/Value.h"

#include <sstream>

#include "engine/core/GameObject.h"

namespace tw {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "nothing";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
        case ArgKind::Vector2: return "Vector2";
        case ArgKind::Vector3: return "Vector3";
        case ArgKind::Color: return "Color";
        case ArgKind::GameObject: return "GameObject";
        case ArgKind::Component: return "component";
    }
    return "?";
}

// Only the kind is compared. Any component fits any component parameter, and FromValue's
// dynamic_cast then settles the exact type, giving null when it is wrong. A bool does not pass for
// an int, nor an int for a bool.
bool ArgConvertible(ArgKind from, const ArgType& to) {
    if (from == to.kind) return true;
    if ((from == ArgKind::Int && to.kind == ArgKind::Float) || (from == ArgKind::Float && to.kind == ArgKind::Int))
        return true;
    return false;
}

// Strings are quoted but not escaped, vectors print as (1, 2.5), and a colour prints without its
// components. Objects and components show their name, or null.
std::string DescribeValue(const Value& v) {
    std::ostringstream out;
    std::visit(
        [&](auto&& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) out << "nothing";
            else if constexpr (std::is_same_v<T, bool>) out << (x ? "true" : "false");
            else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>) out << x;
            else if constexpr (std::is_same_v<T, std::string>) out << '"' << x << '"';
            else if constexpr (std::is_same_v<T, Vector2>) out << '(' << x.x << ", " << x.y << ')';
            else if constexpr (std::is_same_v<T, Vector3>) out << '(' << x.x << ", " << x.y << ", " << x.z << ')';
            else if constexpr (std::is_same_v<T, Color>) out << "colour";
            else if constexpr (std::is_same_v<T, GameObject*>) out << (x ? x->name() : "null");
            else out << (x ? x->name() : "null");
        },
        v);
    return out.str();
}

}  // namespace tw
