#pragma once
#include <array>

#include "engine/core/Object.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Graphic.h"

namespace tw {

template <class T>
class TypeInfo;
class RectTransform;

enum class HoleShape { Rectangle = 0, Ellipse = 1 };

// The dim layer behind a popup: its colour over its whole rectangle, with an optional hole over
// another rectangle (a tutorial's highlighted button). The hole is not dimmed and taps inside it
// pass through to whatever is below. Without a hole, or with a hole of no size, it is one plain
// rectangle that takes every tap.
class DimOverlay : public Graphic {
public:
    DimOverlay() { color = Color{0, 0, 0, 0.6f}; }

    Ref<RectTransform> hole;
    HoleShape holeShape = HoleShape::Rectangle;
    // Insets of the hole, canvas units: left, top, right, bottom. Positive values shrink it.
    std::array<float, 4> margin{};

    void SetHole(RectTransform* rect, std::array<float, 4> insets);
    void ClearHole() { hole = nullptr; }
    // The hole in this overlay's local space, or false when there is none.
    bool HoleRect(Rect& out) const;

    void OnPopulateMesh(UiMesh& mesh, const Rect& rect, Color drawColor) override;
    bool IsRaycastLocationValid(Vector2 localPoint) const override;

    static void Reflect(TypeInfo<DimOverlay>& t);
};

}  // namespace tw

TW_ENUM_NAMES(tw::HoleShape, {"Rectangle", 0}, {"Ellipse", 1});
