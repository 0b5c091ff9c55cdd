#pragma once
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace tw {

// Size rule: 100 SVG user units of a sprite's viewBox are one world unit.
inline constexpr float kSvgUnitsPerWorldUnit = 100.0f;

// Insets of a nine-patch sprite, as fractions of its width (left, right) and height (top, bottom).
struct SpriteBorder {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

// What the root <svg> element of a sprite says about it.
struct SpriteInfo {
    std::string name;
    bool found = false;         // false: missing or unreadable, drawn as a placeholder
    Vector2 svgSize{};          // viewBox width and height, SVG units
    Vector2 worldSize{};        // svgSize / kSvgUnitsPerWorldUnit
    Vector2 pivot{0.5f, 0.5f};  // fraction of the size from the top-left corner
    SpriteBorder border;        // from data-border; zero for a plain sprite
};

// Reads the root element: viewBox="minX minY width height" (or width/height when there is no
// viewBox), data-pivot="x y" (a point in viewBox coordinates, default the centre) and
// data-border="left top right bottom" (nine-patch insets in SVG units). On failure error says why.
bool ParseSvgSpriteInfo(std::string_view svg, SpriteInfo& out, std::string& error);

}  // namespace tw
