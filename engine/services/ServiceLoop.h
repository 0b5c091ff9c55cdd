#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"

namespace tw {

// Brings the services' answers back to the main loop. Stand-in SDKs do their work wherever they like
// (a worker thread, a timer) and post the callback here; the callbacks run in one engine hook at the
// start of each frame, in the order they became due, so no game state is ever touched off the main
// thread. Latencies count engine real time (unscaled), so a headless run at a fixed frame time
// repeats exactly.
class ServiceLoop : public EngineSystem {
public:
    ServiceLoop();
    ~ServiceLoop() override;

    static ServiceLoop& Get() { return Engine::Get().System<ServiceLoop>(); }

    // From any thread: runs at the next drain.
    void Post(std::function<void()> callback);
    // Main thread only: runs at the first drain at least `seconds` of real time from now.
    void PostAfter(double seconds, std::function<void()> callback);
    // Main thread only: `work` runs on the service worker thread; `done` runs on the main loop at the
    // first drain at least `seconds` from now and after `work` has finished (a drain waits for late
    // work, which keeps delivery repeatable).
    void RunAsync(std::function<void()> work, double seconds, std::function<void()> done);

    // Runs every callback that is due (the engine hook calls it each frame).
    void Drain();
    size_t PendingCount() const;

private:
    struct JobState {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        void Wait();
    };
    struct Entry {
        double due = 0;
        uint64_t seq = 0;
        std::function<void()> callback;
        std::shared_ptr<JobState> job;  // set for RunAsync: wait for it before the callback
    };
    struct Job {
        std::function<void()> work;
        std::shared_ptr<JobState> state;
    };
    void Add(Entry entry);
    void WorkerMain();

    mutable std::mutex mutex_;
    std::vector<Entry> incoming_;  // posted from other threads, not yet seen by the main loop
    std::vector<Entry> waiting_;   // seen by the main loop
    uint64_t nextSeq_ = 1;
    int hook_ = 0;
    std::thread::id mainThread_;

    std::mutex workMutex_;
    std::condition_variable workReady_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace tw
