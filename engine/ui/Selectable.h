#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/FieldCodec.h"

namespace tw {

template <class T>
class TypeInfo;
class GameObject;
class Graphic;

enum class SelectableTransition { None = 0, ColorTint = 1 };

// Base of the controls a finger presses: the pressed look (a darker tint of the target graphic and
// a slight shrink), the disabled look, and taking no taps while not interactable (itself or through
// a canvas group). A drag that starts on a control inside a scroll view scrolls the view and cancels
// the control's click. Looks animate on unscaled time, so they work while the level is paused.
class Selectable : public Behaviour {
public:
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    Ref<Graphic> targetGraphic;  // null: the graphic on this object
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.08f;  // seconds
    float pressedScale = 0.94f;  // 1: no shrink

    // Interactable itself and under every canvas group above it.
    bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
    // Held down by a finger that is still on it.
    bool isPressed() const { return pressed_ && inside_; }
    Graphic* TargetGraphic() const;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(TypeInfo<Selectable>& t);

protected:
    // The press ended in a drag that moved a scroll view: no click.
    bool clickCancelled() const { return clickCancelled_; }
    // Puts the looks at their targets at once (enable, disable).
    void SnapLooks();

private:
    void ApplyLooks(float dt);
    GameObject* DragParent() const;

    bool pressed_ = false;
    bool inside_ = false;
    bool clickCancelled_ = false;
    Ref<GameObject> dragTarget_;
    Color tintNow_ = Color::white();
    float scaleNow_ = 1;
    Vector3 baseScale_{1, 1, 1};
    bool scaling_ = false;
};

}  // namespace tw

TW_ENUM_NAMES(tw::SelectableTransition, {"None", 0}, {"ColorTint", 1});
