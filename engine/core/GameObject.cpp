/*
 * Builds game objects and keeps their activity, scene membership and component callbacks in step
 * with the transform tree. The engine owns each object, while scenes and parents hold plain
 * pointers to it. Changes to the active flag, the parent or the loading state all end in
 * RefreshActive, which works out whether the object is active in the hierarchy, runs Activate or
 * Deactivate on a change, and then goes down to the children. Flags are set before the callbacks
 * they belong to, because a callback may re-enter this code.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/reflect/Registry.h"

namespace tw {

// The transform is set up by hand as the first component. The raw transform_ pointer stays valid
// because the engine refuses to destroy a transform on its own.
GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    t->type_ = Registry::Find(typeid(Transform));
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

// The object is already active on return if its parent is, so components added afterwards wake
// inside Attach.
GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    GameObject* go = CreateForLoad(name, parent, nullptr);
    go->FinishLoad();
    return go;
}

// The object stays inactive while constructing_ is set, so components can be attached without
// waking until FinishLoad. With a parent, the scene argument is ignored and the parent's scene is
// used.
GameObject* GameObject::CreateForLoad(const std::string& name, Transform* parent, Scene* scene) {
    Engine& engine = Engine::Get();
    auto owned = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* go = owned.get();
    go->constructing_ = true;
    engine.RegisterObject(std::move(owned));
    if (parent) {
        go->scene_ = parent->gameObject()->scene_;
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
    } else {
        go->scene_ = scene ? scene : engine.activeScene();
        if (go->scene_) go->scene_->roots_.push_back(go);
    }
    return go;
}

// The flag is cleared across the whole subtree before the single refresh, so parents wake before
// their children and no child is held back.
void GameObject::FinishLoad() {
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->constructing_ = false;
        for (Transform* c : g->transform_->children()) stack.push_back(c->gameObject());
    }
    RefreshActive();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    Transform* p = transform_->parent();
    // activeSelf_ is the object's own wish and survives a parent being switched off, so the child
    // comes back when the parent does.
    bool should = activeSelf_ && !constructing_ && !destroying_ && (!p || p->gameObject()->activeInHierarchy_);
    // The children depend on this value alone, so if it has not changed there is nothing to pass
    // down.
    if (should == activeInHierarchy_) return;
    activeInHierarchy_ = should;
    if (should) {
        Activate();
    } else {
        Deactivate();
    }
    // Callbacks may have changed the tree; walk a copy.
    auto children = transform_->children();
    for (Transform* c : children) {
        Ref<Transform> alive(c);
        // An earlier callback may have destroyed the child or moved it elsewhere; a moved child
        // was refreshed by OnParentChanged.
        if (alive && c->parent() == transform_) c->gameObject()->RefreshActive();
    }
}

void GameObject::Activate() {
    Engine& engine = Engine::Get();
    // By index, because Awake or OnEnable may add components and make the vector grow.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->IsBehaviour() || c->IsDestroying()) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (!b->awoken_) {
            b->awoken_ = true;
            b->Awake();
            // The callback switched the object off or destroyed it, so the rest must not wake.
            // awoken_ and enabledCalled_ record what has run, and a later Activate carries on from
            // there.
            if (destroying_ || !activeInHierarchy_) return;
        }
        if (b->enabled_ && !b->enabledCalled_ && !b->IsDestroying()) {
            // Pairs each OnEnable with one OnDisable: Deactivate calls OnDisable only where this
            // is set.
            b->enabledCalled_ = true;
            engine.BehaviourEnabled(b);
            b->OnEnable();
            if (destroying_ || !activeInHierarchy_) return;
        }
    }
}

void GameObject::Deactivate() {
    Engine& engine = Engine::Get();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->IsBehaviour()) continue;
        auto* b = static_cast<Behaviour*>(c);
        // Sequences stop even for a disabled behaviour. Timers are not cancelled here, as they are
        // on destruction.
        engine.sequences().StopAllOf(b);
        if (b->enabledCalled_) {
            b->enabledCalled_ = false;
            engine.BehaviourDisabled(b);
            b->OnDisable();
        }
    }
}

// On an active object Awake and OnEnable run before this returns; otherwise they wait for
// Activate.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    c->type_ = Registry::Find(typeid(*c));
    components_.push_back(std::move(component));
    if (activeInHierarchy_ && c->IsBehaviour()) {
        auto* b = static_cast<Behaviour*>(c);
        b->awoken_ = true;
        b->Awake();
        // Checked again because Awake may have switched the object off, or off and on, in which
        // case Activate has already called OnEnable.
        if (b->enabled_ && activeInHierarchy_ && !b->IsDestroying() && !b->enabledCalled_) {
            b->enabledCalled_ = true;
            Engine::Get().BehaviourEnabled(b);
            b->OnEnable();
        }
    }
    return c;
}

Component* GameObject::AddComponent(const TypeDesc& type) { return Attach(type.create()); }

Component* GameObject::GetComponent(const TypeDesc& type) const {
    for (auto& c : components_)
        if (!c->IsDestroying() && type.isInstance && type.isInstance(c.get())) return c.get();
    return nullptr;
}

// Expects the transform's parent to be updated already. An object that loses its parent stays in
// its current scene as a root.
void GameObject::OnParentChanged(bool wasActive) {
    (void)wasActive;
    Transform* p = transform_->parent();
    Scene* newScene = p ? p->gameObject()->scene_ : scene_;
    // Erasing first prevents a duplicate entry; an object that is still a root moves to the end.
    if (scene_) std::erase(scene_->roots_, this);
    if (!p && newScene) newScene->roots_.push_back(this);
    if (newScene != scene_) {
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->scene_ = newScene;
            for (Transform* c : g->transform_->children()) stack.push_back(c->gameObject());
        }
    }
    RefreshActive();
}

int GameObject::RootIndex() const {
    if (!scene_) return 0;
    auto& r = scene_->roots_;
    // An object that is not among the roots gets the number of roots as its index.
    return static_cast<int>(std::find(r.begin(), r.end(), this) - r.begin());
}

void GameObject::SetRootIndex(int index) {
    if (!scene_) return;
    auto& r = scene_->roots_;
    std::erase(r, this);
    // Clamped after the removal, so the index counts the other roots only. With roots A, B, C,
    // moving A to 5 clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(r.size()));
    r.insert(r.begin() + index, this);
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    if (!Engine::HasInstance()) return nullptr;
    // Splits at the first slash: "Menu/Panel/Title" looks for an active object named "Menu"
    // anywhere, not just among the roots, and then for "Panel/Title" below it.
    std::string first = nameOrPath.substr(0, nameOrPath.find('/'));
    std::string rest = nameOrPath.find('/') == std::string::npos ? "" : nameOrPath.substr(nameOrPath.find('/') + 1);
    GameObject* found = nullptr;
    Engine::Get().ForEachObject([&](GameObject& g) {
        // ForEachObject cannot stop early, so later objects are passed over once one is found. If
        // the path fails under one match, the next object of that name is tried. Among duplicates
        // don't rely on creation order, as deletion reorders the engine's list.
        if (found || !g.activeInHierarchy() || g.IsDestroying() || g.name() != first) return;
        if (rest.empty()) {
            found = &g;
        } else if (Transform* t = g.transform()->Find(rest); t && t->gameObject()->activeInHierarchy()) {
            found = t->gameObject();
        }
    });
    return found;
}

}  // namespace tw
