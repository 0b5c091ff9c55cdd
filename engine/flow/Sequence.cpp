/*
 * Links coroutine frames to each other and to the scheduler. Awaiting a nested Sequence makes the
 * child the task's resumePoint, and its end hands that back to the parent. Timed waits and handle
 * waits pass the suspended frame to the current scheduler.
 */
#include "engine/flow/Sequence.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/flow/SequenceScheduler.h"

namespace tw {

co::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    co::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.task) p.task->resumePoint = p.continuation;
        // Returning the handle resumes the parent directly, without nesting another resume call on
        // the stack.
        return p.continuation;
    }
    return co::noop_coroutine();
}

// The exception is logged and goes no further, so a parent awaiting this sequence carries on as if
// it had finished.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("sequence stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("sequence stopped by an exception");
    }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

co::coroutine_handle<> Sequence::await_suspend(co::coroutine_handle<promise_type> parent) noexcept {
    auto& child = handle_.promise();
    child.task = parent.promise().task;
    child.continuation = parent;
    if (child.task) child.task->resumePoint = handle_;
    // The child starts at once, within the same resume.
    return handle_;
}

bool SequenceHandle::IsRunning() const {
    // Id 0 belongs to a default handle and never counts as running.
    return id_ != 0 && Engine::HasInstance() && Engine::Get().sequences().IsRunning(id_);
}

void SequenceHandle::await_suspend(co::coroutine_handle<Sequence::promise_type> h) noexcept {
    if (SequenceScheduler::current) SequenceScheduler::current->SuspendOn(h, id_);
}

void WaitAwaiter::await_suspend(co::coroutine_handle<Sequence::promise_type> h) noexcept {
    if (SequenceScheduler::current) SequenceScheduler::current->Suspend(h, *this);
}

}  // namespace tw
