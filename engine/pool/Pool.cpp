/*
 * Hands out game objects by template key and takes them back for reuse. The static Pool calls turn
 * a prefab or a live object into a key and a build function, and PoolSystem does the work on three
 * shared stores: a record per instance id, a free list of ids per key, and a list of delayed
 * returns. A spawn tries the free list before it builds. A return deactivates the object and lists
 * its id. The per-frame Tick carries out delayed returns, using a life counter to ignore stale
 * ones.
 */
#include "engine/pool/Pool.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/reflect/ContentLoader.h"

namespace tw {
namespace {

PoolSystem& System() {
    return Engine::Get().System<PoolSystem>();
}

// Id 42 with generation 3 gives "object:42:3". With the generation in the key, two templates that
// share an id but differ in generation never share a free list.
std::string KeyOf(const GameObject* original) {
    return "object:" + std::to_string(original->GetInstanceID()) + ":" +
           std::to_string(original->Generation());
}

}  // namespace

GameObject* Pool::Spawn(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    return System().Spawn(
        "prefab:" + prefab.path, [&] { return Instantiate(prefab, position, rotation, parent); }, false,
        position, rotation, parent);
}

GameObject* Pool::Spawn(const Prefab& prefab, Transform* parent) {
    return System().Spawn(
        "prefab:" + prefab.path, [&] { return Instantiate(prefab, parent); }, true, {}, {}, parent);
}

GameObject* Pool::Spawn(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!original) {
        Log::Error("Pool::Spawn: no template object");
        return nullptr;
    }
    return System().Spawn(
        KeyOf(original), [&] { return Instantiate(original, position, rotation, parent); }, false, position,
        rotation, parent);
}

void Pool::Despawn(GameObject* instance, float delaySeconds) {
    if (instance) System().Despawn(instance, delaySeconds);
}

// The two queries go through HasInstance and FindSystem, so they answer false or 0 when there is
// no engine or no pool.
bool Pool::IsSpawned(const GameObject* instance) {
    if (!Engine::HasInstance()) return false;
    auto* s = Engine::Get().FindSystem<PoolSystem>();
    return s && s->IsSpawned(instance);
}

int Pool::PooledCount(const Prefab& prefab) {
    if (!Engine::HasInstance()) return 0;
    auto* s = Engine::Get().FindSystem<PoolSystem>();
    return s ? s->PooledCount("prefab:" + prefab.path) : 0;
}

PoolSystem::PoolSystem() {
    // Before the tweens and poses of the frame, after the behaviours' Update.
    hook_ = Engine::Get().AddHook(Phase::Update, 50, [this] { Tick(); });
}

// The hook captures this, so it must be gone before the pool is. If the engine no longer exists
// there is nothing to unhook from.
PoolSystem::~PoolSystem() {
    if (Engine::HasInstance()) Engine::Get().RemoveHook(hook_);
}

PoolSystem::Instance* PoolSystem::Find(const GameObject* g) {
    if (!g) return nullptr;
    auto it = instances_.find(g->GetInstanceID());
    // The id alone is not enough: the record must still refer to this very object, or it counts as
    // unknown to the pool.
    if (it == instances_.end() || it->second.object.Get() != g) return nullptr;
    return &it->second;
}

const PoolSystem::Instance* PoolSystem::Find(const GameObject* g) const {
    return const_cast<PoolSystem*>(this)->Find(g);
}

GameObject* PoolSystem::Spawn(const std::string& key, const std::function<GameObject*()>& make,
                              bool keepLocalPose, Vector3 position, Quaternion rotation, Transform* parent) {
    auto& list = free_[key];
    Scene* active = Engine::Get().activeScene();
    // Walking from the back hands out the latest return first and lets entries be erased without
    // skipping any.
    for (size_t i = list.size(); i-- > 0;) {
        auto it = instances_.find(list[i]);
        GameObject* g = it == instances_.end() ? nullptr : it->second.object.Get();
        // Gone with its scene or its parent, or taken back into use by hand: not reusable.
        if (!g || g->IsDestroying() || g->activeSelf() || it->second.inUse) {
            if (it != instances_.end() && !g) instances_.erase(it);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A spawn without a parent belongs to the active scene; one kept across scenes waits for a
        // spawn under a parent instead.
        if (!parent && g->scene() != active) continue;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        Instance& inst = it->second;
        Transform* t = g->transform();
        // The parent is set first because the pose that follows is applied relative to it, and
        // activation comes last so that OnEnable sees the final pose.
        t->SetParent(parent, false);
        t->SetLocalScale(inst.localScale);
        if (keepLocalPose) {
            t->SetLocalPosition(inst.localPosition);
            t->SetLocalEulerAngles(inst.localEuler);
        } else {
            t->SetPosition(position);
            t->SetRotation(rotation);
        }
        inst.inUse = true;
        ++inst.life;
        g->SetActive(true);
        return g;
    }
    GameObject* g = make();
    if (!g) return nullptr;  // the loader has logged why
    Instance inst;
    inst.object = g;
    inst.key = key;
    inst.localPosition = g->transform()->localPosition();
    inst.localEuler = g->transform()->localEulerAngles();
    inst.localScale = g->transform()->localScale();
    inst.inUse = true;
    inst.life = 1;
    instances_[g->GetInstanceID()] = std::move(inst);
    g->SetActive(true);  // a template saved inactive still spawns active
    return g;
}

// The instance must not be null, since its name is read when no record is found. Pool::Despawn
// filters null, and Tick passes only objects that Find has matched.
void PoolSystem::Despawn(GameObject* instance, float delaySeconds) {
    Instance* inst = Find(instance);
    if (!inst) {
        Log::Warning("Pool::Despawn: \"" + instance->name() +
                     "\" was not spawned by the pool; destroying it");
        Object::Destroy(instance, std::max(0.0f, delaySeconds));
        return;
    }
    if (delaySeconds > 0) {
        // The current life is stored with the due time. Spawned with life 1 and given a delayed
        // return, then returned early (2) and spawned again (3), the object no longer matches the
        // stored 1 when the delay runs out, so the new use goes on.
        pending_.push_back({Ref<GameObject>(instance), inst->life, Time::timeAsDouble + delaySeconds});
        return;
    }
    // A second return of the same use ends here, which keeps the id from being listed twice.
    if (!inst->inUse) return;
    inst->inUse = false;
    ++inst->life;  // any delayed return still waiting belongs to the use that just ended
    // OnDisable may call back into the pool. The record is already marked as returned, so a nested
    // Despawn does nothing, and the id is not listed yet, so a nested Spawn cannot pick this
    // object.
    instance->SetActive(false);
    free_[inst->key].push_back(instance->GetInstanceID());
}

bool PoolSystem::IsSpawned(const GameObject* instance) const {
    const Instance* inst = Find(instance);
    return inst && inst->inUse;
}

int PoolSystem::PooledCount(const std::string& key) const {
    auto it = free_.find(key);
    if (it == free_.end()) return 0;
    int n = 0;
    for (uint32_t id : it->second) {
        auto i = instances_.find(id);
        // Ids of destroyed objects can linger in the list until a prune or spawn, so they are left
        // out of the count here.
        if (i != instances_.end() && i->second.object && !i->second.inUse) ++n;
    }
    return n;
}

void PoolSystem::Tick() {
    if (pending_.empty()) return;
    std::vector<Pending> due;
    std::erase_if(pending_, [&](const Pending& p) {
        if (!p.object) return true;
        // The tiny tolerance lets a return count as due despite rounding in the sum of time and
        // delay.
        if (p.at > Time::timeAsDouble + 1e-9) return false;
        due.push_back(p);
        return true;
    });
    // Despawning runs OnDisable, which may spawn or despawn more: work from the copy.
    for (const Pending& p : due) {
        GameObject* g = p.object.Get();
        Instance* inst = Find(g);
        // Looked up afresh for each entry, because an earlier return in this loop may have ended
        // or restarted this use.
        if (inst && inst->life == p.life) Despawn(g, 0);
    }
}

void PoolSystem::Prune() {
    // Dead records go first, because the free lists are then filtered by which ids still have one.
    std::erase_if(instances_, [](const auto& kv) { return !kv.second.object; });
    for (auto& [key, list] : free_)
        std::erase_if(list, [this](uint32_t id) { return !instances_.contains(id); });
    std::erase_if(pending_, [](const Pending& p) { return !p.object; });
}

void PoolSystem::OnObjectDestroyed(GameObject& object) {
    // Its free-list entry is dropped on the next prune or spawn.
    if (Find(&object)) instances_.erase(object.GetInstanceID());
}

void PoolSystem::OnSceneUnloaded(Scene& scene) {
    (void)scene;
    Prune();
}

}  // namespace tw
