#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace tw {

class Behaviour;
struct SequenceTask;

// A timed sequence: a C++20 coroutine run by the main loop, owned by a behaviour.
//   Sequence Blink() { co_await Wait(0.5f); ...; co_await NextFrame(); }
// Awaiting another Sequence runs it inline and resumes when it finishes.
class Sequence {
public:
    struct promise_type {
        SequenceTask* task = nullptr;              // the root task this frame runs under
        co::coroutine_handle<> continuation;       // parent awaiting this one, if nested

        Sequence get_return_object() { return Sequence(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = co::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    ~Sequence();

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a nested sequence.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() noexcept {}

private:
    Handle handle_;
};

// Identifies a running sequence; stays valid (reading "not running") after the sequence ends.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(uint64_t id) : id_(id) {}
    bool IsRunning() const;
    uint64_t Id() const { return id_; }
    explicit operator bool() const { return IsRunning(); }

    // Awaiting a handle waits until that sequence has ended.
    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(co::coroutine_handle<Sequence::promise_type> h) noexcept;
    void await_resume() noexcept {}

private:
    uint64_t id_ = 0;
};

// What a sequence can wait for. A wait owns nothing, so it is safe as a temporary inside co_await.
struct WaitAwaiter {
    enum class Kind { Scaled, Real, Frame, Condition } kind;
    float seconds = 0;
    const std::function<bool()>* condition = nullptr;  // Condition: lives in the awaiting frame
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<Sequence::promise_type> h) noexcept;
    void await_resume() noexcept {}
};

// Seconds of scaled time (stands still at time scale 0).
inline WaitAwaiter Wait(float seconds) { return {WaitAwaiter::Kind::Scaled, seconds}; }
// Seconds of real time (runs on at time scale 0).
inline WaitAwaiter WaitReal(float seconds) { return {WaitAwaiter::Kind::Real, seconds}; }
inline WaitAwaiter NextFrame() { return {WaitAwaiter::Kind::Frame, 0}; }

// A condition checked once a frame from the next frame on. It owns its callable, so it is
// awaited only as a named local:
//   Until arrived([count, landed] { return *landed >= count; });
//   co_await arrived;
// g++ 12 destroys a temporary holding captures twice when it is part of a co_await expression
// (a lambda, or a struct with a shared_ptr), so `co_await Until(...)` does not compile.
class Until {
public:
    explicit Until(std::function<bool()> condition) : condition_(std::move(condition)) {}
    Until(const Until&) = delete;
    Until& operator=(const Until&) = delete;

    WaitAwaiter operator co_await() & noexcept { return {WaitAwaiter::Kind::Condition, 0, &condition_}; }
    WaitAwaiter operator co_await() && = delete;  // name it first: see above

private:
    std::function<bool()> condition_;
};

}  // namespace tw
