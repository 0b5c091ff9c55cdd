#include "engine/services/ServiceLoop.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace tw {

namespace {
constexpr int kDrainOrder = -1000;  // before every other input hook: answers arrive first in the frame
}

void ServiceLoop::JobState::Wait() {
    std::unique_lock lock(mutex);
    finished.wait(lock, [this] { return done; });
}

ServiceLoop::ServiceLoop() : mainThread_(std::this_thread::get_id()) {
    hook_ = Engine::Get().AddHook(Phase::Input, kDrainOrder, [this] { Drain(); });
    worker_ = std::thread([this] { WorkerMain(); });
}

ServiceLoop::~ServiceLoop() {
    {
        std::lock_guard lock(workMutex_);
        stopping_ = true;
    }
    workReady_.notify_all();
    worker_.join();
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
    auto state = std::make_shared<JobState>();
    {
        std::lock_guard lock(workMutex_);
        jobs_.push_back({std::move(work), state});
    }
    workReady_.notify_one();
    Add({Time::unscaledTimeAsDouble + std::max(0.0, seconds), 0, std::move(done), state});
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
        if (e.job) e.job->Wait();
        if (e.callback) e.callback();
    }
}

size_t ServiceLoop::PendingCount() const {
    std::lock_guard lock(mutex_);
    return incoming_.size() + waiting_.size();
}

void ServiceLoop::WorkerMain() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(workMutex_);
            workReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, nothing left
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            if (job.work) job.work();
        } catch (const std::exception& e) {
            // A stand-in's work must not take the game down; its callback still follows.
            Post([what = std::string(e.what())] { Log::Error("service worker: " + what); });
        }
        {
            std::lock_guard lock(job.state->mutex);
            job.state->done = true;
        }
        job.state->finished.notify_all();
    }
}

}  // namespace tw
