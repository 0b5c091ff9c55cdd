#pragma once
#include "engine/anim/IAlphaTarget.h"
#include "engine/core/Behaviour.h"

namespace tw {

template <class T>
class TypeInfo;
class GameObject;

// Transparency and input of a whole branch of the interface: children inherit it, multiplied
// through nested groups unless a group ignores its parents. A popup fades with alpha and stops
// taking taps with interactable (buttons dim) or blocksRaycasts (taps pass through it).
class CanvasGroup : public Behaviour, public IAlphaTarget {
public:
    float alpha = 1;  // 0…1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float GetAlpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
    void SetAnimatedAlpha(float a) override { alpha = a; }  // popup show and hide clips fade it
    void SetInteractable(bool value) { interactable = value; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

    // What the groups at and above an object add up to.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject* object);

    static void Reflect(TypeInfo<CanvasGroup>& t);
};

}  // namespace tw
