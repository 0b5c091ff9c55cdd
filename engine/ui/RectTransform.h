#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace tw {

template <class T>
class TypeInfo;
class Canvas;
class CanvasGroup;
class Graphic;
class RectMask2D;

// Lays an interface object out inside its parent's rectangle. Units are canvas units: pixels of the
// 1080 × 1920 reference screen, y up. The object's Transform stays the one truth for where it is:
// the rectangle writes the pivot's local position and reads it back when code (a tween, a flying
// icon) moves the transform, so anchoredPosition and localPosition never disagree.
//
// World space of a screen canvas is screen pixels with the origin at the bottom-left corner.
class RectTransform : public Behaviour {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    // Anchors: fractions of the parent's rectangle; equal anchors pin a point, apart they stretch.
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    // Fraction of this rectangle that sits at the anchored position and that it scales and turns about.
    Vector2 pivot() const { return pivot_; }
    // The pivot's offset from the anchor reference point, canvas units.
    Vector2 anchoredPosition();
    // Size minus the size the anchors span, canvas units.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Edges relative to the anchors: offsetMin is the lower-left corner's, offsetMax the upper-right's.
    Vector2 offsetMin();
    Vector2 offsetMax();
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // This rectangle in its own local space: x, y is the lower-left corner relative to the pivot.
    Rect rect() const;
    // The same, laid out in a parent rectangle given by the caller (the canvas walking its tree).
    Rect RectIn(const Rect& parentRect) const;
    // The rectangle with its corners on whole screen pixels when the canvas asks for it.
    Rect pixelAdjustedRect() const;
    // The rectangle of the parent this one is laid out in (zero size when the parent has none).
    Rect ParentRect() const;

    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    void GetWorldCorners(Vector3 out[4]) const;
    // The rectangle the corners span on screen (pixels, origin bottom-left, y up).
    Rect ScreenRect() const;

    // Draw order is sibling order: the last sibling is drawn on top and hit first.
    void SetAsFirstSibling() { transform()->SetAsFirstSibling(); }
    void SetAsLastSibling() { transform()->SetAsLastSibling(); }
    void SetSiblingIndex(int index) { transform()->SetSiblingIndex(index); }

    // Writes the layout into the transform when the fields or the parent's rectangle changed; the
    // canvas calls it each frame, setters call it at once.
    void Sync();
    // Sync against a parent rectangle the caller already knows.
    void SyncIn(const Rect& parentRect);

    // The interface parts on this object, found once and kept until its components change: the
    // canvas walks every rectangle several times a frame.
    struct Parts {
        Graphic* graphic = nullptr;
        CanvasGroup* group = nullptr;
        Canvas* canvas = nullptr;
        RectMask2D* mask = nullptr;
    };
    Parts parts();

    void Awake() override;
    void OnTransformChanged() override;

    static void Reflect(TypeInfo<RectTransform>& t);

private:
    Vector2 RefPoint(const Rect& parentRect) const;
    void Apply(const Rect& parentRect);
    void ApplyTree();  // this one and every rectangle below it

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};

    size_t partsCount_ = 0;
    const Component* partsLast_ = nullptr;
    Ref<Graphic> graphic_;
    Ref<CanvasGroup> group_;
    Ref<Canvas> canvas_;
    Ref<RectMask2D> mask_;

    bool applied_ = false;
    bool writing_ = false;
    Transform* lastParent_ = nullptr;
    Rect lastParentRect_{};
    Vector2 lastLocal_{};
};

}  // namespace tw
