#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/WiredEvent.h"

namespace tw {

template <class T>
class TypeInfo;
class RectTransform;

enum class ScrollMovement { Unrestricted = 0, Clamped = 1 };

// A viewport that a finger drags its content through: the content follows the finger exactly
// while dragged and stops when let go (no inertia). Clamped content never leaves a gap at an edge.
// The viewport clips drawing and taps (it gets a RectMask2D). Positions are normalised: x 0 shows
// the content's left end and 1 its right end, y 0 the bottom and 1 the top.
class ScrollRect : public Behaviour {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's rectangle
    bool horizontal = true;
    bool vertical = false;
    ScrollMovement movementType = ScrollMovement::Clamped;
    WiredEvent<Vector2> onValueChanged;  // the normalised position after each move
    WiredEvent<> onBeginDrag;
    WiredEvent<> onDrag;  // each move of a drag, after the content followed
    WiredEvent<> onEndDrag;

    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);
    bool isDragging() const { return dragging_; }
    // Kept for callers that stop a scroll; there is no inertia to stop.
    void StopMovement() {}

    RectTransform* Viewport() const;
    // The content's rectangle in the viewport's local space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    bool HandlesPointer() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void Awake() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<ScrollRect>& t);

private:
    Vector2 PointerInContentParent(Vector2 screenPoint) const;
    // Moves the content by a distance measured in the viewport's local space.
    void MoveContentBy(Vector2 viewDelta);
    // How far the content must move (viewport space) to leave no gap at the edges.
    Vector2 ClampOffset() const;
    void SetAxis(int axis, float value);

    bool dragging_ = false;
    Vector2 pointerStart_{};
    Vector2 contentStart_{};
};

}  // namespace tw

TW_ENUM_NAMES(tw::ScrollMovement, {"Unrestricted", 0}, {"Clamped", 1});
