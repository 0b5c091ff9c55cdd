#include "engine/services/ServiceLoop.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace tw {

namespace {
constexpr int kDrainOrder = -1000;  // before every other input hook: answers arrive first in the frame
}

ServiceLoop::ServiceLoop() : mainThread_(std::this_thread::get_id()) {
    hook_ = Engine::Get().AddHook(Phase::Input, kDrainOrder, [this] { Drain(); });
}

ServiceLoop::~ServiceLoop() {
    worker_.Finish();
    if (Engine::HasInstance()) Engine::Get().RemoveHook(hook_);
}

void ServiceLoop::Add(Entry entry) {
    std::lock_guard lock(mutex_);
    entry.seq = nextSeq_++;
    if (std::this_thread::get_id() == mainThread_)
        waiting_.push_back(std::move(entry));
    else
        incoming_.push_back(std::move(entry));
}

void ServiceLoop::Post(std::function<void()> callback) {
    // A callback from another thread is due at once; the main thread's clock stamps it when seen.
    Add({std::this_thread::get_id() == mainThread_ ? Time::unscaledTimeAsDouble : -1.0,
         0,
         std::move(callback),
         {}});
}

void ServiceLoop::PostAfter(double seconds, std::function<void()> callback) {
    assert(std::this_thread::get_id() == mainThread_);
    Add({Time::unscaledTimeAsDouble + std::max(0.0, seconds), 0, std::move(callback), {}});
}

void ServiceLoop::RunAsync(std::function<void()> work, double seconds, std::function<void()> done) {
    assert(std::this_thread::get_id() == mainThread_);
    BackgroundTaskPtr job = worker_.Post(std::move(work));
    Add({Time::unscaledTimeAsDouble + std::max(0.0, seconds), 0, std::move(done), std::move(job)});
}

void ServiceLoop::Drain() {
    const double now = Time::unscaledTimeAsDouble;
    std::vector<Entry> due;
    {
        std::lock_guard lock(mutex_);
        for (auto& e : incoming_) {
            if (e.due < 0) e.due = now;
            waiting_.push_back(std::move(e));
        }
        incoming_.clear();
        // Only what is due now: callbacks posted while draining wait for the next frame.
        auto split = std::stable_partition(waiting_.begin(), waiting_.end(),
                                           [now](const Entry& e) { return e.due > now + 1e-9; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(waiting_.end()));
        waiting_.erase(split, waiting_.end());
    }
    std::sort(due.begin(), due.end(),
              [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& e : due) {
        if (e.job) {
            e.job->Wait();
            // A stand-in's work must not take the game down; its callback still follows.
            if (!e.job->Error().empty()) Log::Error("service worker: " + e.job->Error());
        }
        if (e.callback) e.callback();
    }
}

size_t ServiceLoop::PendingCount() const {
    std::lock_guard lock(mutex_);
    return incoming_.size() + waiting_.size();
}

}  // namespace tw
