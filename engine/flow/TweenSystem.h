#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/flow/Tween.h"

namespace tw {

// Owns and steps every tween, once a frame after the behaviours' LateUpdate. Tweens made during a
// frame take their first step in the next one, so a 0.5 s tween lasts 0.5 s of frames from the frame
// that started it.
class TweenSystem : public EngineSystem {
public:
    static constexpr int kHookOrder = 0;  // LateUpdate: before skeleton poses are read for drawing

    TweenSystem();
    ~TweenSystem() override;

    template <class T>
    T* Adopt(std::unique_ptr<T> tween) {
        T* raw = tween.get();
        Register(std::move(tween));
        return raw;
    }
    Tween* Find(uint32_t slot, uint64_t id) const;

    int Kill(const Object* target, bool complete);
    void KillAll(bool complete);
    bool IsTweening(const Object* target) const;
    int ActiveCount() const;

    void Update();

private:
    friend class Tween;
    friend class TweenSequence;
    void Register(std::unique_ptr<Tween> tween);
    std::unique_ptr<Tween> Detach(Tween* tween);  // a tween moving into a sequence
    void Release(Tween* tween);                   // from the tween's destructor
    static bool Matches(const Tween& t, const Object* target);
    void Sweep();

    std::vector<std::unique_ptr<Tween>> tweens_;  // top level, in creation order; null once moved
    std::vector<Tween*> slots_;                   // handle table; slot 0 stays empty
    std::vector<uint32_t> freeSlots_;
    int hook_ = 0;
    bool clearing_ = false;
};

}  // namespace tw
