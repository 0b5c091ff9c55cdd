#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/reflect/FieldCodec.h"

namespace tw {

template <class T>
class TypeInfo;
class GameObject;
class RectTransform;

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

// The root of an interface drawn over the world in screen space. Its rectangle is the safe area of
// the screen (the whole screen unless an ad covers an edge, see SafeArea.h) in canvas units: with ScaleWithScreenSize the reference resolution is fitted to the window by
// width (matchWidthOrHeight 0), by height (1) or between, so that layouts made for 1080 × 1920 keep
// their proportions on any phone. Several canvases draw in sortingOrder (higher on top); a canvas
// below another canvas draws with it unless it overrides the sorting.
class Canvas : public Behaviour {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;  // a nested canvas drawn in its own sortingOrder
    bool pixelPerfect = false;     // rectangles snap to whole pixels (pixelAdjustedRect)
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;   // 0 fits the width, 1 the height; portrait phones fit the width
    float constantScaleFactor = 1;  // ConstantPixelSize: screen pixels per canvas unit
    // A backdrop may reach under the bands of the safe area (SafeArea.h); controls never do.
    bool ignoreSafeArea = false;

    // Screen pixels per canvas unit, as last laid out.
    float scaleFactor() const { return scaleFactor_; }
    // Nested under another enabled canvas.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The order among canvases with the same sortingOrder: the one enabled later draws on top.
    long order() const { return order_; }

    // The scale a reference layout gets on a screen of this size.
    static float ScaleFor(Vector2 screen, Vector2 reference, float matchWidthOrHeight);
    // The nearest enabled canvas at or above the object.
    static Canvas* Of(const GameObject* object);

    // Fits a root canvas to the screen: its transform sits at the safe area's centre, scaled by the
    // scale factor, and its rectangle covers the safe area.
    void LayOut(Vector2 screenPixels);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<Canvas>& t);

private:
    float scaleFactor_ = 1;
    long order_ = 0;
};

}  // namespace tw

TW_ENUM_NAMES(tw::CanvasScaleMode, {"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1});
