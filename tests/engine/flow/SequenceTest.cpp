/*
 * Checks coroutine sequences and named timers that run on a component and move on as the
 * TestEngine steps. Small sequences write to logs and counters owned by the test, which then looks
 * at how far each one got. The cases cover scaled and real waits, nesting, waiting on a handle,
 * stopping, and how many owners a captured value has. The logs and counters are passed by
 * reference, so they have to outlive the sequences using them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Time.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

namespace tw::test {
namespace {

// The size of the log tells the state: one entry means still waiting or stopped, two mean
// finished.
Sequence Record(std::vector<std::string>& log, bool real, float seconds) {
    log.push_back("begin");
    if (real) {
        co_await WaitReal(seconds);
    } else {
        co_await Wait(seconds);
    }
    log.push_back("end");
}

Sequence Outer(std::vector<std::string>& log) {
    log.push_back("outer");
    // The outer sequence goes on only once the nested one has ended, which puts "end" before
    // "outer-end".
    co_await Record(log, false, 0.1f);
    co_await NextFrame();
    log.push_back("outer-end");
}

TEST(Sequence, ScaledWaitsStandStillAtTimeScaleZeroAndRealOnesRunOn) {
    TestEngine t;
    auto* p = GameObject::Create("A")->AddComponent<Probe>();
    std::vector<std::string> scaled, real;
    p->StartSequence(Record(scaled, false, 0.5f));
    p->StartSequence(Record(real, true, 0.5f));
    EXPECT_EQ(scaled, (std::vector<std::string>{"begin"}));  // runs at once up to its first wait
    Time::timeScale = 0;
    t.StepSeconds(1.0f);
    EXPECT_EQ(scaled.size(), 1u);
    EXPECT_EQ(real.size(), 2u);
    // The full second at scale zero used up none of the scaled wait. 0.45 s is still short of its
    // 0.5 s, and another 0.1 s takes it past.
    Time::timeScale = 1;
    t.StepSeconds(0.45f);
    EXPECT_EQ(scaled.size(), 1u);
    t.StepSeconds(0.1f);
    EXPECT_EQ(scaled.size(), 2u);
}

TEST(Sequence, NestedSequencesAndWaitingForAnother) {
    TestEngine t;
    auto* p = GameObject::Create("A")->AddComponent<Probe>();
    std::vector<std::string> log;
    SequenceHandle h = p->StartSequence(Outer(log));
    EXPECT_TRUE(h.IsRunning());
    bool after = false;
    // The lambda captures nothing and takes parameters, because a coroutine's frame keeps its
    // parameters but not the captures of the lambda object, which would have to outlive it.
    auto waiter = [](SequenceHandle other, bool& flag) -> Sequence {
        co_await other;
        flag = true;
    };
    p->StartSequence(waiter(h, after));
    t.StepSeconds(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "begin", "end", "outer-end"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(after);
}

TEST(Sequence, StopsOnDeactivationAndDestructionAndRestartIsStopThenStart) {
    TestEngine t;
    GameObject* go = GameObject::Create("A");
    auto* p = go->AddComponent<Probe>();
    std::vector<std::string> log;
    SequenceHandle h = p->StartSequence(Record(log, false, 0.2f));
    // Deactivation ends the sequence for good. Switching the object back on does not resume it, so
    // "end" never comes.
    go->SetActive(false);
    go->SetActive(true);
    t.StepSeconds(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    EXPECT_FALSE(h.IsRunning());

    log.clear();
    h = p->StartSequence(Record(log, false, 0.2f));
    // The stopped run leaves just its "begin"; the new one adds a second "begin" and the only
    // "end".
    p->StopSequence(h);
    h = p->StartSequence(Record(log, false, 0.2f));
    t.StepSeconds(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "begin", "end"}));

    log.clear();
    p->StartSequence(Record(log, false, 0.2f));
    Object::Destroy(go);
    t.StepSeconds(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
}

TEST(Sequence, SequenceByOperationName) {
    TestEngine t;
    auto* p = GameObject::Create("A")->AddComponent<Probe>();
    SequenceHandle h = p->StartSequence("Blink");
    EXPECT_TRUE(h.IsRunning());
    t.StepSeconds(0.6f);
    EXPECT_EQ(p->calls, (std::vector<std::string>{"Blink:start", "Blink:end"}));
}

// g++ 12 destroys a temporary that holds captures twice when it is part of a co_await expression,
// which frees what the captures share. A condition is therefore awaited only by name, and a nested
// sequence's arguments live in its own frame; the counts below (and AddressSanitizer) catch a slip.
template <class T>
concept AwaitableAsIs = requires(T&& t) { std::forward<T>(t).operator co_await(); };
// forward keeps the value category, so Until& tests a named condition and plain Until tests a
// temporary.
static_assert(AwaitableAsIs<Until&>);
static_assert(!AwaitableAsIs<Until>, "co_await Until(...) must not compile: name the condition first");

// The flag comes by value so that this frame holds its own share. The count is taken a frame
// later, when temporaries of the call are gone.
Sequence CountWhileNested(std::shared_ptr<bool> flag, long& count) {
    co_await NextFrame();
    count = flag.use_count();
}

Sequence WaitForFlag(std::shared_ptr<bool> flag, long& nested, long& waiting) {
    co_await CountWhileNested(flag, nested);
    // The condition is a named local, so its captured share lives in this frame until the sequence
    // ends. The nested frame is gone by now, and its share with it.
    Until raised([flag] { return *flag; });
    co_await NextFrame();
    waiting = flag.use_count();
    co_await raised;
}

TEST(Sequence, ConditionsAndNestedSequencesOwnTheirCapturesOnce) {
    TestEngine t;
    auto* p = GameObject::Create("A")->AddComponent<Probe>();
    auto flag = std::make_shared<bool>(false);
    long nested = 0, waiting = 0;
    SequenceHandle h = p->StartSequence(WaitForFlag(flag, nested, waiting));
    // Enough frames to pass both NextFrame waits and stop at the condition, which holds while the
    // flag is false.
    t.Step(4);
    EXPECT_EQ(nested, 3);   // here, the outer frame, the nested frame
    EXPECT_EQ(waiting, 3);  // here, the outer frame, the condition
    EXPECT_TRUE(h.IsRunning());
    *flag = true;
    t.Step(2);
    EXPECT_FALSE(h.IsRunning());
    // Only the test's own share is left. A share released twice would make the count too low, one
    // never released too high.
    EXPECT_EQ(flag.use_count(), 1);
}

TEST(Timers, RepeatingTimerCallsByNameWhileActive) {
    TestEngine t;
    GameObject* go = GameObject::Create("A");
    auto* p = go->AddComponent<Probe>();
    p->InvokeRepeating("Ping", 0.5f, 0.25f);
    p->Invoke("Blink", 0.1f);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    // The extra 0.01 s keeps the call due at 1.0 from being lost to rounding.
    t.StepSeconds(1.01f);  // 0.5, 0.75, 1.0
    EXPECT_EQ(std::count(p->calls.begin(), p->calls.end(), "Ping"), 3);
    EXPECT_EQ(std::count(p->calls.begin(), p->calls.end(), "Blink:start"), 1);
    // Two more calls would fall due in the next 0.5 s if the timer ran on an inactive object.
    go->SetActive(false);
    t.StepSeconds(0.5f);
    EXPECT_EQ(std::count(p->calls.begin(), p->calls.end(), "Ping"), 3);
    go->SetActive(true);
    p->CancelInvoke("Ping");
    t.StepSeconds(0.5f);
    EXPECT_EQ(std::count(p->calls.begin(), p->calls.end(), "Ping"), 3);
    // Without a name this asks about every timer; Blink has fired and Ping is cancelled.
    EXPECT_FALSE(p->IsInvoking());
}

}  // namespace
}  // namespace tw::test
