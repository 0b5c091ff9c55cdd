/*
 * Runs coroutine sequences, and operations on a delay or a period, frame by frame. Start takes
 * over a sequence's coroutine frame and Resume runs it until it suspends, with Suspend or
 * SuspendOn recording the wait in its task; Tick later asks Ready and resumes it. Stopping a task
 * destroys its frame at once, except for the one now running, which is marked and destroyed when
 * control returns to Resume. Tick erases finished tasks only after its loop, so sequences may
 * start and stop others during it.
 */
#include "engine/flow/SequenceScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"

namespace tw {

SequenceScheduler* SequenceScheduler::current = nullptr;

uint64_t SequenceScheduler::Start(Behaviour* owner, Sequence sequence) {
    // Ids begin at 1, so 0 can mean "not started" here and "waiting for no one" in waitingFor.
    if (!sequence.Valid()) return 0;
    auto task = std::make_unique<SequenceTask>();
    task->id = nextId_++;
    task->owner = owner;
    // Kept apart from the reference so that Tick can tell a task that never had an owner from one
    // whose owner is gone.
    task->hasOwner = owner != nullptr;
    task->root = sequence.Release();
    task->root.promise().task = task.get();
    task->resumePoint = task->root;
    SequenceTask* t = task.get();
    tasks_.push_back(std::move(task));
    Resume(*t);  // runs synchronously up to its first wait, as callers expect
    // A sequence that has already run to its end is only marked finished, so its task can still be
    // read here.
    return t->id;
}

// Saves and restores running_ and current, because a sequence may start another one, which nests a
// second Resume inside this one.
void SequenceScheduler::Resume(SequenceTask& task) {
    SequenceTask* outer = running_;
    SequenceScheduler* outerCurrent = current;
    running_ = &task;
    current = this;
    task.kind = WaitAwaiter::Kind::Frame;
    task.waitingFor = 0;
    // The condition lives in the suspended frame, so the pointer must not outlast the resume.
    task.condition = nullptr;
    task.resumePoint.resume();
    running_ = outer;
    current = outerCurrent;
    // running_ no longer names this task, so Destroy frees the frame instead of just setting the
    // stop flag.
    if (task.root && task.root.done()) Destroy(task);
    if (task.stopRequested) Destroy(task);
}

void SequenceScheduler::Suspend(co::coroutine_handle<Sequence::promise_type> at, const WaitAwaiter& wait) {
    SequenceTask* task = at.promise().task;
    if (!task) return;
    task->resumePoint = at;
    task->kind = wait.kind;
    task->frameStarted = Time::frameCount;
    task->condition = wait.condition;
    task->waitingFor = 0;
    if (wait.kind == WaitAwaiter::Kind::Scaled) task->readyAt = Time::timeAsDouble + wait.seconds;
    if (wait.kind == WaitAwaiter::Kind::Real) task->readyAt = Time::unscaledTimeAsDouble + wait.seconds;
}

void SequenceScheduler::SuspendOn(co::coroutine_handle<Sequence::promise_type> at, uint64_t otherId) {
    Suspend(at, NextFrame());
    // Must come after Suspend, which clears waitingFor.
    if (SequenceTask* task = at.promise().task) task->waitingFor = otherId;
}

bool SequenceScheduler::Ready(const SequenceTask& task) const {
    // A wait lasts at least until the next frame, even one of zero seconds. This also holds back a
    // sequence started during Tick, which the same loop still reaches.
    if (task.frameStarted >= Time::frameCount) return false;
    // An id that is finished, stopped or unknown counts as not running, so the waiter goes on.
    if (task.waitingFor) return !IsRunning(task.waitingFor);
    switch (task.kind) {
        case WaitAwaiter::Kind::Frame: return true;
        case WaitAwaiter::Kind::Scaled: return Time::timeAsDouble + 1e-9 >= task.readyAt;
        case WaitAwaiter::Kind::Real: return Time::unscaledTimeAsDouble + 1e-9 >= task.readyAt;
        case WaitAwaiter::Kind::Condition: return !task.condition || (*task.condition)();
    }
    return true;
}

void SequenceScheduler::Destroy(SequenceTask& task) {
    // A coroutine frame must not be destroyed while it executes; Resume does it once the sequence
    // has suspended or ended.
    if (&task == running_) {
        task.stopRequested = true;
        return;
    }
    if (task.root) task.root.destroy();
    // The emptied handle keeps Clear from destroying the frame a second time.
    task.root = {};
    task.finished = true;
    task.stopRequested = false;
}

void SequenceScheduler::Stop(uint64_t id) {
    for (auto& t : tasks_)
        if (t->id == id && !t->finished) {
            if (t.get() == running_) {
                t->stopRequested = true;
            } else {
                Destroy(*t);
            }
        }
}

void SequenceScheduler::StopAllOf(const Behaviour* owner) {
    for (auto& t : tasks_)
        if (!t->finished && t->hasOwner && t->owner.Get() == owner) Stop(t->id);
}

bool SequenceScheduler::IsRunning(uint64_t id) const {
    for (const auto& t : tasks_)
        if (t->id == id) return !t->finished && !t->stopRequested;
    return false;
}

void SequenceScheduler::Tick() {
    SequenceScheduler* outer = current;
    current = this;
    // Goes by index because a resumed sequence can append to tasks_. The tasks are held by
    // pointer, so the reference below stays good when the vector grows.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        SequenceTask& task = *tasks_[i];
        if (task.finished) continue;
        if (task.hasOwner) {
            Behaviour* owner = task.owner.Get();
            // Deactivating the owner's object ends its sequences for good; they do not pick up
            // again on activation.
            if (!owner || owner->IsDestroying() || !owner->gameObject()->activeInHierarchy()) {
                Destroy(task);
                continue;
            }
        }
        if (Ready(task)) Resume(task);
    }
    std::erase_if(tasks_, [](const auto& t) { return t->finished; });
    RunTimers();
    current = outer;
}

void SequenceScheduler::Clear() {
    for (auto& t : tasks_)
        if (t->root) t->root.destroy();
    tasks_.clear();
    timers_.clear();
}

void SequenceScheduler::AddTimer(Behaviour* owner, const std::string& op, float delay, float period) {
    timers_.push_back({owner, op, Time::timeAsDouble + std::max(0.0f, delay), std::max(0.0f, period)});
}

// A null op matches every timer of the owner. Timers are only marked here, so an operation may
// cancel timers while RunTimers is looping.
void SequenceScheduler::CancelTimers(const Behaviour* owner, const std::string* op) {
    for (auto& t : timers_)
        if (t.owner.Get() == owner && (!op || t.op == *op)) t.cancelled = true;
}

bool SequenceScheduler::HasTimer(const Behaviour* owner, const std::string* op) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return !t.cancelled && t.owner.Get() == owner && (!op || t.op == *op);
    });
}

void SequenceScheduler::RunTimers() {
    for (size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].cancelled) continue;
        Behaviour* owner = timers_[i].owner.Get();
        if (!owner || owner->IsDestroying()) {
            timers_[i].cancelled = true;
            continue;
        }
        if (Time::timeAsDouble + 1e-9 < timers_[i].nextAt) continue;
        // Copied, and the timer updated, before the call: the operation may add timers and so move
        // the vector's elements.
        std::string op = timers_[i].op;
        if (timers_[i].period > 0) {
            // Counts from the due time, not from now, so late frames cause no drift: due at 1.0
            // with period 0.5 and fired at 1.02, it is next due at 1.5.
            timers_[i].nextAt += timers_[i].period;
        } else {
            timers_[i].cancelled = true;
        }
        // An inactive owner misses the call but the timer has moved on: a one-shot that falls due
        // meanwhile is used up.
        if (owner->gameObject()->activeInHierarchy()) InvokeOperation(owner, op, {});
    }
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

}  // namespace tw
