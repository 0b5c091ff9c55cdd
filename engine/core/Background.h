#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace tw {

// Work done away from the frame: the services' worker, the events writer, background scene loads,
// music rendering and streaming. Natively it runs on threads. In the single-threaded mode (the
// browser build, where no thread can be started) the same work runs on the frame loop instead: after
// each frame for a few milliseconds (RunFrameWork), or at once when somebody waits for it. Seen from
// the game nothing changes: answers still arrive on later frames, a waiter still gets its result.
class Background {
public:
    // Chosen at start, before anything starts background work; the same for the whole process.
    static void SetSingleThreaded(bool on);
    static bool SingleThreaded();

    // Runs `work` on a thread of its own and waits for it; inline when single-threaded. For
    // notifications that, as on a phone, come from outside the main loop.
    static void RunAside(const std::function<void()>& work);

    // Single-threaded mode: every ticker once, then queued work until `budgetSeconds` have passed
    // (at least one piece when any waits). Natively there is nothing to run. The engine calls it
    // after every frame.
    static void RunFrameWork(double budgetSeconds = kFrameBudget);
    static constexpr double kFrameBudget = 0.004;
    // Pieces waiting for the frame loop (single-threaded mode).
    static size_t PendingFrameWork();
    // Threads this facility has started since the process began.
    static uint64_t ThreadsStarted();

private:
    friend class BackgroundQueue;
    friend class BackgroundJob;
    static void QueueForFrames(std::shared_ptr<class BackgroundTask> task);
};

// One piece of background work, shared by whoever waits for it.
class BackgroundTask {
public:
    explicit BackgroundTask(std::function<void()> work) : work_(std::move(work)) {}
    bool Done() const { return done_.load(std::memory_order_acquire); }
    // Returns once the work has run. Natively it blocks; single-threaded it runs the work now, after
    // whatever its queue holds before it.
    void Wait();
    // What the work threw, if it did; empty otherwise. Valid once Done().
    const std::string& Error() const { return error_; }

private:
    friend class BackgroundQueue;
    friend class BackgroundJob;
    friend class Background;
    void Run();     // at most once; later calls return at once
    void Cancel();  // single-threaded: never runs

    std::function<void()> work_;
    std::shared_ptr<BackgroundTask> before_;  // single-threaded: posted before it on the same queue
    bool inline_ = false;                     // posted in the single-threaded mode
    std::string error_;
    std::atomic<bool> started_{false};
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    std::condition_variable finished_;
};
using BackgroundTaskPtr = std::shared_ptr<BackgroundTask>;

// Work run one piece at a time in the order posted: natively on a thread of its own, started with
// the first piece; single-threaded on the frame loop.
class BackgroundQueue {
public:
    BackgroundQueue() = default;
    ~BackgroundQueue() { Finish(); }
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    BackgroundTaskPtr Post(std::function<void()> work);
    // Runs everything posted so far, then stops the thread (a later Post starts it again).
    void Finish();

private:
    void WorkerMain();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<BackgroundTaskPtr> tasks_;  // natively: waiting for the thread
    BackgroundTaskPtr last_;               // single-threaded: the newest piece
    bool stopping_ = false;
    std::thread thread_;
};

// `work` again and again: natively on a thread of its own every `interval` (sooner when woken),
// single-threaded once after every frame. Stops when it goes.
class BackgroundTicker {
public:
    BackgroundTicker(std::function<void()> work, std::chrono::milliseconds interval);
    ~BackgroundTicker();
    BackgroundTicker(const BackgroundTicker&) = delete;
    BackgroundTicker& operator=(const BackgroundTicker&) = delete;
    void Wake();

private:
    friend class Background;
    std::function<void()> work_;
    std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool inline_ = false;
    std::thread thread_;
};

// One piece of work started at once, like std::async: natively on a thread of its own. The handle
// waits for the work when it goes; single-threaded, work that has not run by then never runs.
class BackgroundJob {
public:
    BackgroundJob() = default;
    explicit BackgroundJob(std::function<void()> work);
    BackgroundJob(BackgroundJob&&) noexcept = default;
    BackgroundJob& operator=(BackgroundJob&& other) noexcept;
    ~BackgroundJob() { Release(); }

    bool Valid() const { return task_ != nullptr; }
    bool Done() const { return task_ && task_->Done(); }
    void Wait();

private:
    void Release();
    BackgroundTaskPtr task_;
    std::thread thread_;
};

}  // namespace tw
