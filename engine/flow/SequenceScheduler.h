#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/flow/Sequence.h"

namespace tw {

class Behaviour;

// One running root sequence and what it waits for.
struct SequenceTask {
    uint64_t id = 0;
    Ref<Behaviour> owner;
    bool hasOwner = false;
    Sequence::Handle root;
    co::coroutine_handle<> resumePoint;  // the innermost frame to resume
    WaitAwaiter::Kind kind = WaitAwaiter::Kind::Frame;
    double readyAt = 0;                   // scaled or real time, by kind
    int64_t frameStarted = 0;
    const std::function<bool()>* condition = nullptr;  // owned by the suspended frame
    uint64_t waitingFor = 0;              // another sequence's id
    bool finished = false;
    bool stopRequested = false;
};

// Runs the sequences and repeating timers of every behaviour, once a frame after Update.
class SequenceScheduler {
public:
    uint64_t Start(Behaviour* owner, Sequence sequence);
    void Stop(uint64_t id);
    void StopAllOf(const Behaviour* owner);
    bool IsRunning(uint64_t id) const;
    void Tick();  // resume every sequence whose wait is over
    void Clear();

    void AddTimer(Behaviour* owner, const std::string& op, float delay, float period);
    void CancelTimers(const Behaviour* owner, const std::string* op);
    bool HasTimer(const Behaviour* owner, const std::string* op) const;

    static SequenceScheduler* current;  // the engine's scheduler while a sequence runs
    void Suspend(co::coroutine_handle<Sequence::promise_type> at, const WaitAwaiter& wait);
    void SuspendOn(co::coroutine_handle<Sequence::promise_type> at, uint64_t otherId);

private:
    void Resume(SequenceTask& task);
    bool Ready(const SequenceTask& task) const;
    void Destroy(SequenceTask& task);
    void RunTimers();

    struct Timer {
        Ref<Behaviour> owner;
        std::string op;
        double nextAt;
        float period;  // 0: once
        bool cancelled = false;
    };
    std::vector<std::unique_ptr<SequenceTask>> tasks_;
    std::vector<Timer> timers_;
    uint64_t nextId_ = 1;
    SequenceTask* running_ = nullptr;
};

}  // namespace tw
