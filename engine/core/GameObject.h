#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace tw {

class Scene;

// A scene object: name, tag, layer, an own active flag, a transform and components in order.
class GameObject : public Object {
public:
    // A new active object in the active scene (or under parent). Awake has run when this returns.
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(Attach(std::make_unique<T>()));
    }
    // Adds a component by its registered type (scene loading, tests).
    Component* AddComponent(const TypeDesc& type);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_->children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    // The first component whose registered type is `type` or derives from it.
    Component* GetComponent(const TypeDesc& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The first active object with this name, or with this path ("Canvas/PanelTop").
    static GameObject* Find(const std::string& nameOrPath);

    // For content loaders: an object whose callbacks wait until FinishLoad on its root, so that a
    // whole tree is built and wired before anything in it wakes.
    static GameObject* CreateForLoad(const std::string& name, Transform* parent, Scene* scene);
    void FinishLoad();

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class Behaviour;
    explicit GameObject(std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* c : transform_->children()) c->gameObject()->CollectInChildren(out, includeInactive);
    }
    Component* Attach(std::unique_ptr<Component> component);
    void OnParentChanged(bool wasActive);
    void RefreshActive();               // recompute activeInHierarchy and run enable/disable callbacks
    void Activate();
    void Deactivate();
    int RootIndex() const;
    void SetRootIndex(int index);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool constructing_ = false;  // being built by a loader: callbacks wait until it is finished
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    size_t engineIndex_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace tw
