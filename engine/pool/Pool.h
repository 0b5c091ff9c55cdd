#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/reflect/Prefab.h"

namespace tw {

class GameObject;
class Transform;

// Reuses effect and projectile objects instead of building them again. A spawned instance is active;
// a despawned one is deactivated and kept for the next spawn of the same template, which runs its
// OnEnable again.
//
// Scenes: an instance lives where it was spawned: a root of the active scene, or under the parent
// given. When a scene is replaced its objects go with it, pooled or not, and the pool forgets them;
// nothing of an old scene is handed out again. Instances under objects kept across scene changes stay
// pooled.
class Pool {
public:
    // At a world pose, under parent if given (the instance's world pose is still the one given).
    static GameObject* Spawn(const Prefab& prefab, Vector3 position,
                             Quaternion rotation = Quaternion::identity(), Transform* parent = nullptr);
    // Under parent with the template's own local pose.
    static GameObject* Spawn(const Prefab& prefab, Transform* parent);
    // From a live object used as the template.
    static GameObject* Spawn(GameObject* original, Vector3 position,
                             Quaternion rotation = Quaternion::identity(), Transform* parent = nullptr);

    // Returns the instance now, or after `delaySeconds` of scaled time. The delay is kept by the pool,
    // so it holds when whoever spawned the instance is gone. Spawning or despawning it again in the
    // meantime cancels the delayed return. An object the pool did not make is destroyed instead.
    static void Despawn(GameObject* instance, float delaySeconds = 0);

    static bool IsSpawned(const GameObject* instance);  // made by the pool and out in use
    static int PooledCount(const Prefab& prefab);       // waiting for reuse
};

// The pool's state, an engine facility: its delayed returns run every frame.
class PoolSystem : public EngineSystem {
public:
    PoolSystem();
    ~PoolSystem() override;

    GameObject* Spawn(const std::string& key, const std::function<GameObject*()>& make, bool keepLocalPose,
                      Vector3 position, Quaternion rotation, Transform* parent);
    void Despawn(GameObject* instance, float delaySeconds);
    bool IsSpawned(const GameObject* instance) const;
    int PooledCount(const std::string& key) const;

    void OnObjectDestroyed(GameObject& object) override;
    void OnSceneUnloaded(Scene& scene) override;

private:
    struct Instance {
        Ref<GameObject> object;
        std::string key;
        Vector3 localPosition, localEuler, localScale;  // the template's, restored on reuse
        uint64_t life = 0;                              // counts spawns, so a stale delayed return is ignored
        bool inUse = false;
    };
    struct Pending {
        Ref<GameObject> object;
        uint64_t life;
        double at;
    };
    void Tick();
    void Prune();
    Instance* Find(const GameObject* g);
    const Instance* Find(const GameObject* g) const;

    std::unordered_map<uint32_t, Instance> instances_;  // by instance id
    std::unordered_map<std::string, std::vector<uint32_t>> free_;
    std::vector<Pending> pending_;
    int hook_ = 0;
};

}  // namespace tw
