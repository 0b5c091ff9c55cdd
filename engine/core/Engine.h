#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/flow/SequenceScheduler.h"

namespace tw {

class Behaviour;
class GameObject;
class Object;

// Points of the frame where engine facilities (physics, tweens, drawing) plug in.
enum class Phase {
    Input,        // pointer events and replays, first in the frame
    FixedUpdate,  // before the behaviours' FixedUpdate of each fixed step (bodies follow transforms)
    Physics,      // after the behaviours' FixedUpdate: the world steps, contacts are delivered
    Update,       // after the behaviours' Update (animation players)
    LateUpdate,   // after the behaviours' LateUpdate (tweens, skeleton poses)
    Render,       // drawing
    EndOfFrame,   // after destruction and scene changes
};

// A facility that lives as long as the engine and hears of destroyed objects and unloaded scenes.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnObjectDestroyed(GameObject& object) { (void)object; }
    virtual void OnSceneUnloaded(Scene& scene) { (void)scene; }
};

// The runtime: every object, the scenes, the frame loop. One exists while the game (or a test) runs.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get() { return *instance_; }
    static bool HasInstance() { return instance_ != nullptr; }

    // One frame of dt real seconds: input, fixed steps, Update, sequences, LateUpdate, drawing,
    // end-of-frame destruction and scene changes.
    void Frame(float dt);
    void RunFrames(int frames, float dt = 1.0f / 60.0f);

    Scene* activeScene() const { return active_; }
    Scene* dontDestroyScene() const { return dontDestroy_.get(); }
    Scene* CreateScene(const std::string& name, int buildIndex);  // becomes the active scene
    SequenceScheduler& sequences() { return sequences_; }

    int AddHook(Phase phase, int order, std::function<void()> hook);
    void RemoveHook(int id);

    // A facility created the first time something asks for it.
    template <class S>
    S& System() {
        auto it = systems_.find(typeid(S));
        if (it != systems_.end()) return static_cast<S&>(*it->second);
        auto s = std::make_unique<S>();
        S& ref = *s;
        systems_.emplace(typeid(S), std::move(s));
        systemOrder_.push_back(&ref);
        return ref;
    }
    template <class S>
    S* FindSystem() const {
        auto it = systems_.find(typeid(S));
        return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    void ScheduleDestroy(Object* object, float delaySeconds);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* object);
    void ApplicationPause(bool paused);  // OnApplicationPause to every active behaviour

    // Replaces every scene but the kept objects' with `scene` (already built, not yet awake).
    void SwapInScene(std::unique_ptr<Scene> scene, std::vector<GameObject*> roots);
    void DestroyScene(Scene* scene);

    // Bookkeeping used by the object model.
    void RegisterObject(std::unique_ptr<GameObject> object);
    void BehaviourEnabled(Behaviour* b);
    void BehaviourDisabled(Behaviour* b);
    size_t ObjectCount() const { return objects_.size(); }
    void ForEachObject(const std::function<void(GameObject&)>& f) const;

private:
    void RunHooks(Phase phase);
    void RunStarts();
    template <class F>
    void ForEachLive(F&& f);
    void ProcessDestroys();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void CompactLive();

    static Engine* instance_;
    struct Hook {
        int id;
        Phase phase;
        int order;
        std::function<void()> fn;
    };
    struct PendingDestroy {
        Ref<Object> object;
        double at;
    };
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> dontDestroy_;
    Scene* active_ = nullptr;
    std::vector<Behaviour*> live_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    bool liveDirty_ = false;
    double fixedAccumulator_ = 0;
    SequenceScheduler sequences_;
    std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemOrder_;
};

}  // namespace tw
