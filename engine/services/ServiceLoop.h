#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Background.h"
#include "engine/core/Engine.h"

namespace tw {

// Brings the services' answers back to the main loop. Stand-in SDKs do their work wherever they like
// (the service worker, a timer) and post the callback here; the callbacks run in one engine hook at the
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
    // Main thread only: `work` runs on the service worker (a thread, or the frame loop when the engine
    // is single-threaded); `done` runs on the main loop at the first drain at least `seconds` from now
    // and after `work` has finished (a drain waits for late work, which keeps delivery repeatable).
    void RunAsync(std::function<void()> work, double seconds, std::function<void()> done);

    // Runs every callback that is due (the engine hook calls it each frame).
    void Drain();
    size_t PendingCount() const;

private:
    struct Entry {
        double due = 0;
        uint64_t seq = 0;
        std::function<void()> callback;
        BackgroundTaskPtr job;  // set for RunAsync: wait for it before the callback
    };
    void Add(Entry entry);

    mutable std::mutex mutex_;
    std::vector<Entry> incoming_;  // posted from other threads, not yet seen by the main loop
    std::vector<Entry> waiting_;   // seen by the main loop
    uint64_t nextSeq_ = 1;
    int hook_ = 0;
    std::thread::id mainThread_;
    BackgroundQueue worker_;  // last: it finishes its work before the rest goes
};

}  // namespace tw
