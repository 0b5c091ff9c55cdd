#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace tw {

class GameObject;
class Transform;
struct TypeDesc;
template <class T>
class TypeInfo;  // a type's Reflect declaration fills one

// A part of a game object. Engine components (colliders, renderers) and the game's behaviours derive
// from it; the object owns its components in the order they were added.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // The registered type of this component (null for types never registered).
    const TypeDesc* Type() const { return type_; }

    // Called when this object's transform, or a parent's, is set by code (bodies follow it).
    virtual void OnTransformChanged() {}
    virtual bool IsBehaviour() const { return false; }

protected:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    const TypeDesc* type_ = nullptr;
};

}  // namespace tw
