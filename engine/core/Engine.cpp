/*
 * Runs the frame loop and owns all game objects, scenes and engine systems. Frame advances the
 * clocks, then calls hooks and behaviour callbacks in a fixed order, leaving scheduled destruction
 * and scene changes until after drawing. Behaviours enter through BehaviourEnabled, wait in a
 * start queue for RunStarts, and get updates only once started. Since callbacks may create,
 * disable or destroy things at any moment, the loops go by index, removed entries become null
 * slots, and weak Refs are checked again before use.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Background.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace tw {

Engine* Engine::instance_ = nullptr;

Engine::Engine() {
    instance_ = this;
    Time::Reset();
    dontDestroy_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    // CreateScene also makes this the active scene, so objects created without a parent have a
    // scene to go into from the start.
    CreateScene("Untitled", -1);
}

Engine::~Engine() {
    // Everything goes, with its OnDisable and OnDestroy, before the facilities it may still use.
    std::vector<Ref<GameObject>> roots;
    // The roots are copied because DestroyNow erases from these same lists; the Refs turn null if
    // an earlier OnDestroy already removed a later root.
    for (auto& s : scenes_) roots.insert(roots.end(), s->roots_.begin(), s->roots_.end());
    roots.insert(roots.end(), dontDestroy_->roots_.begin(), dontDestroy_->roots_.end());
    for (auto& g : roots) DestroyNow(g.Get());
    sequences_.Clear();
    SceneManager::ResetPending();
    // Systems go newest first, so one that asked for another while being built is destroyed before
    // it. typeid(**it) gives the dynamic type, which is the key System() stored.
    for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it) systems_.erase(typeid(**it));
    systems_.clear();
    objects_.clear();
    instance_ = nullptr;
}

Scene* Engine::CreateScene(const std::string& name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(name, buildIndex));
    active_ = scenes_.back().get();
    return active_;
}

// The stored index lets DestroyNow remove the object without a search; it must be kept right
// whenever objects_ is reordered.
void Engine::RegisterObject(std::unique_ptr<GameObject> object) {
    object->engineIndex_ = objects_.size();
    objects_.push_back(std::move(object));
}

// The size is read again on each turn, so objects that f creates are visited too, and growth of
// the vector does no harm.
void Engine::ForEachObject(const std::function<void(GameObject&)>& f) const {
    for (size_t i = 0; i < objects_.size(); ++i) f(*objects_[i]);
}

// A behaviour disabled and enabled again before its Start keeps its place in the queue:
// startIndex_ is still set, so it is not queued twice.
void Engine::BehaviourEnabled(Behaviour* b) {
    b->liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(b);
    if (!b->started_ && b->startIndex_ < 0) {
        b->startIndex_ = static_cast<int>(pendingStart_.size());
        pendingStart_.push_back(b);
    }
}

// The slot is nulled, not erased, because a ForEachLive pass may be running and erasing would
// shift the entries it has yet to visit. CompactLive closes the gaps later.
void Engine::BehaviourDisabled(Behaviour* b) {
    if (b->liveIndex_ >= 0 && static_cast<size_t>(b->liveIndex_) < live_.size() && live_[b->liveIndex_] == b)
        live_[b->liveIndex_] = nullptr;
    b->liveIndex_ = -1;
    liveDirty_ = true;
}

// Must not run during a pass over live_. Each liveIndex_ is rewritten because BehaviourDisabled
// finds the slot through it.
void Engine::CompactLive() {
    if (!liveDirty_) return;
    std::erase(live_, nullptr);
    for (size_t i = 0; i < live_.size(); ++i) live_[i]->liveIndex_ = static_cast<int>(i);
    liveDirty_ = false;
}

// The count is fixed at the start, so a behaviour enabled by a callback waits for a later pass,
// while one disabled during the pass is skipped because its slot is read only when reached.
template <class F>
void Engine::ForEachLive(F&& f) {
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = live_[i];
        if (b && b->started_ && !b->IsDestroying()) f(*b);
    }
}

void Engine::RunStarts() {
    // Start may enable further behaviours; they start in this same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (!b) continue;
        // The slot and index are cleared before the checks below, so a behaviour skipped for being
        // disabled can be queued again by BehaviourEnabled.
        pendingStart_[i] = nullptr;
        b->startIndex_ = -1;
        if (b->IsDestroying() || b->started_) continue;
        if (!b->enabledCalled_) continue;  // started when it is next enabled
        // Set before Start, so a behaviour that disables and enables itself inside Start is not
        // queued for a second one.
        b->started_ = true;
        b->Start();
    }
    pendingStart_.clear();
}

int Engine::AddHook(Phase phase, int order, std::function<void()> hook) {
    const int id = nextHookId_++;
    Hook h{id, phase, order, std::move(hook)};
    // Hooks stay sorted by phase, then order. upper_bound places a new hook after its equals: with
    // orders 0 and 10 present in a phase, another 0 goes between them, so ties run in the order
    // they were added.
    auto at = std::upper_bound(hooks_.begin(), hooks_.end(), h, [](const Hook& a, const Hook& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    hooks_.insert(at, std::move(h));
    return id;
}

void Engine::RemoveHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(Phase phase) {
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase) {
            auto fn = hooks_[i].fn;  // a hook may add or remove hooks
            fn();
        }
}

void Engine::Frame(float dt) {
    ++Time::frameCount;
    // Only game time is clamped and scaled; the unscaled clocks take the full dt. If the maximum
    // were 0.1 and timeScale 2, a dt of 0.5 would give a deltaTime of 0.2.
    const float clamped = std::min(dt, Time::maximumDeltaTime);
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = clamped * Time::timeScale;
    Time::unscaledTimeAsDouble += dt;
    Time::timeAsDouble += Time::deltaTime;
    Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
    Time::time = static_cast<float>(Time::timeAsDouble);
    Time::realtimeSinceStartup += dt;

    RunHooks(Phase::Input);
    // Runs after input, so behaviours that a pointer event enabled get their Start before this
    // frame's fixed steps.
    RunStarts();

    // Kept aside because each fixed step overwrites Time::deltaTime and must put it back for
    // Update.
    const float frameDelta = Time::deltaTime;
    fixedAccumulator_ += frameDelta;
    constexpr int kMaxFixedSteps = 4;
    int steps = 0;
    // The small tolerance keeps rounding from delaying a step that is due. With a step of 0.02, an
    // accumulated 0.05 runs two steps and carries 0.01 into the next frame.
    while (fixedAccumulator_ + 1e-7 >= Time::fixedDeltaTime && steps < kMaxFixedSteps) {
        Time::inFixedTimeStep = true;
        Time::deltaTime = Time::fixedDeltaTime;
        RunHooks(Phase::FixedUpdate);
        ForEachLive([](Behaviour& b) { b.FixedUpdate(); });
        RunHooks(Phase::Physics);
        Time::fixedTime += Time::fixedDeltaTime;
        fixedAccumulator_ -= Time::fixedDeltaTime;
        ++steps;
        Time::inFixedTimeStep = false;
        Time::deltaTime = frameDelta;
    }
    // After a long frame the backlog is cut to one step at most, so slow frames don't pile up ever
    // more physics work. With a step of 0.02 and 0.2 accumulated, four steps leave 0.12, which
    // becomes 0.02.
    if (steps == kMaxFixedSteps) fixedAccumulator_ = std::min<double>(fixedAccumulator_, Time::fixedDeltaTime);

    // Catches behaviours enabled during the fixed steps. Those enabled later in the frame wait for
    // the next frame's RunStarts and get no LateUpdate before it.
    RunStarts();
    ForEachLive([](Behaviour& b) { b.Update(); });
    RunHooks(Phase::Update);
    sequences_.Tick();
    ForEachLive([](Behaviour& b) { b.LateUpdate(); });
    RunHooks(Phase::LateUpdate);
    RunHooks(Phase::Render);

    // Destruction comes before the scene change, and CompactLive after both, since each can leave
    // null slots in live_.
    ProcessDestroys();
    SceneManager::ProcessPending();
    RunHooks(Phase::EndOfFrame);
    CompactLive();
    // Single-threaded, the background's work runs here, a few milliseconds a frame: what a frame
    // asked for is ready by a later one, as a thread would have it.
    Background::RunFrameWork();
}

void Engine::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Frame(dt);
}

// With no delay the whole subtree is marked as destroying at once, though its memory stays until
// ProcessDestroys. With a delay the object goes on getting callbacks until its time comes.
void Engine::ScheduleDestroy(Object* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0) {
        // No further callbacks reach it, so an object destroyed in its own Awake stays quiet.
        object->destroying_ = true;
        if (auto* go = dynamic_cast<GameObject*>(object)) {
            std::vector<GameObject*> stack{go};
            while (!stack.empty()) {
                GameObject* g = stack.back();
                stack.pop_back();
                g->destroying_ = true;
                for (Transform* c : g->transform()->children()) stack.push_back(c->gameObject());
            }
        }
    }
    // The deadline is in scaled game time, so a timeScale of zero holds it back.
    pendingDestroy_.push_back({Ref<Object>(object), Time::timeAsDouble + std::max(0.0f, delaySeconds)});
}

// Whatever is still queued after eight rounds stays for the next frame, so callbacks that keep
// scheduling destruction cannot hang this one.
void Engine::ProcessDestroys() {
    // Destroying can schedule more (OnDestroy of a parent destroying others): loop until quiet.
    for (int round = 0; round < 8 && !pendingDestroy_.empty(); ++round) {
        std::vector<Object*> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pendingDestroy_) {
            Object* o = p.object.Get();
            if (!o) continue;
            if (p.at <= Time::timeAsDouble + 1e-9) {
                due.push_back(o);
            } else {
                later.push_back(p);
            }
        }
        // Put back before anything is destroyed, because OnDestroy may add entries to
        // pendingDestroy_.
        pendingDestroy_ = std::move(later);
        if (due.empty()) break;
        // Destroying one object can delete another in the list, and an object scheduled twice
        // appears twice; its Ref is then null, which DestroyImmediate ignores.
        std::vector<Ref<Object>> refs(due.begin(), due.end());
        for (auto& r : refs) DestroyImmediate(r.Get());
    }
}

void Engine::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(c);
    }
}

void Engine::DestroyComponentNow(Component* c) {
    if (dynamic_cast<Transform*>(c)) return;  // a transform goes with its object
    GameObject* go = c->gameObject();
    c->destroying_ = true;
    if (c->IsBehaviour()) {
        auto* b = static_cast<Behaviour*>(c);
        // Sequences and timers stop before the callbacks, so none of them resumes on a component
        // that is going away.
        sequences_.StopAllOf(b);
        sequences_.CancelTimers(b, nullptr);
        if (b->enabledCalled_) {
            b->enabledCalled_ = false;
            BehaviourDisabled(b);
            b->OnDisable();
        }
        if (b->awoken_) b->OnDestroy();
        // The start queue holds raw pointers; without this RunStarts would reach a deleted
        // behaviour.
        if (b->startIndex_ >= 0 && static_cast<size_t>(b->startIndex_) < pendingStart_.size())
            pendingStart_[b->startIndex_] = nullptr;
    }
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // Taken out of the list first, so the destructor runs when the list no longer holds the
        // component.
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

void Engine::DestroyNow(GameObject* root) {
    if (!root) return;
    // Collect the subtree, parents first.
    std::vector<GameObject*> tree{root};
    for (size_t i = 0; i < tree.size(); ++i)
        for (Transform* c : tree[i]->transform()->children()) tree.push_back(c->gameObject());
    std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
    // The whole tree is marked before any callback, so RefreshActive cannot wake part of it again.
    for (GameObject* g : tree) g->destroying_ = true;
    // OnDisable for what was active, then OnDestroy for every behaviour that woke.
    for (auto& r : refs)
        if (GameObject* g = r.Get(); g && g->activeInHierarchy_) {
            g->activeInHierarchy_ = false;
            g->Deactivate();
        }
    for (auto& r : refs) {
        GameObject* g = r.Get();
        if (!g) continue;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            c->destroying_ = true;
            if (!c->IsBehaviour()) continue;
            auto* b = static_cast<Behaviour*>(c);
            sequences_.StopAllOf(b);
            sequences_.CancelTimers(b, nullptr);
            if (b->startIndex_ >= 0 && static_cast<size_t>(b->startIndex_) < pendingStart_.size())
                pendingStart_[b->startIndex_] = nullptr;
            if (b->awoken_) b->OnDestroy();
        }
    }
    // Systems hear of each object while the whole tree is still allocated, so they can look at its
    // components.
    for (auto& r : refs)
        if (GameObject* g = r.Get())
            for (EngineSystem* s : systemOrder_) s->OnObjectDestroyed(*g);
    // Unlink from the parent or the scene.
    if (GameObject* g = refs[0].Get()) {
        // Only the root is unlinked; its descendants are deleted along with it.
        if (Transform* p = g->transform()->parent()) {
            std::erase(p->children_, g->transform());
        } else if (g->scene_) {
            std::erase(g->scene_->roots_, g);
        }
    }
    // Delete, swapping the last object into each freed place.
    for (auto& r : refs) {
        GameObject* g = r.Get();
        if (!g) continue;
        // With five objects, removing index 1 moves the one at 4 into its place and sets its
        // engineIndex_ to 1. The last object needs no move.
        size_t i = g->engineIndex_;
        std::unique_ptr<GameObject> doomed = std::move(objects_[i]);
        if (i + 1 != objects_.size()) {
            objects_[i] = std::move(objects_.back());
            objects_[i]->engineIndex_ = i;
        }
        objects_.pop_back();
        doomed->transform_->children_.clear();
    }
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole tree moves, starting from the topmost parent, even when a child is passed in.
    GameObject* root = object->transform()->root()->gameObject();
    if (root->scene_ == dontDestroy_.get()) return;
    if (root->scene_) std::erase(root->scene_->roots_, root);
    dontDestroy_->roots_.push_back(root);
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->scene_ = dontDestroy_.get();
        for (Transform* c : g->transform()->children()) stack.push_back(c->gameObject());
    }
}

void Engine::DestroyScene(Scene* scene) {
    std::vector<Ref<GameObject>> roots(scene->roots_.begin(), scene->roots_.end());
    for (auto& g : roots) DestroyNow(g.Get());
    for (EngineSystem* s : systemOrder_) s->OnSceneUnloaded(*scene);
    std::erase_if(scenes_, [scene](auto& s) { return s.get() == scene; });
    // With the active scene gone, the one added last takes over, or none if no scene remains.
    if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.back().get();
}

void Engine::SwapInScene(std::unique_ptr<Scene> scene, std::vector<GameObject*> roots) {
    // A copy, because DestroyScene erases from scenes_. The kept scene is not in scenes_, so its
    // objects survive.
    std::vector<Scene*> old;
    for (auto& s : scenes_) old.push_back(s.get());
    for (Scene* s : old) DestroyScene(s);
    // The new scene's objects were built into it already; they wake now, after the old ones went.
    Scene* fresh = scene.get();
    scenes_.push_back(std::move(scene));
    // Set before FinishLoad, so objects created without a parent in an Awake land in the new
    // scene.
    active_ = fresh;
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
        if (GameObject* g = r.Get()) g->FinishLoad();
}

// Unlike ForEachLive, this also reaches enabled behaviours whose Start has not run yet.
void Engine::ApplicationPause(bool paused) {
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = live_[i]; b && !b->IsDestroying()) b->OnApplicationPause(paused);
}

}  // namespace tw
