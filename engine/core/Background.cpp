/*
 * Runs work on threads, or from the frame loop through RunFrameWork when the single-threaded mode
 * is on. BackgroundTask is the shared unit: whoever first sets its started_ flag runs or cancels
 * it, and others wait for done_. A queue runs tasks in order on one thread, a ticker repeats its
 * work, and a job gives one task a thread of its own. Tickers and jobs read the mode when they are
 * made and a queue at each Post, so choose it before creating them.
 */
#include "engine/core/Background.h"

#include <algorithm>
#include <vector>

namespace tw {
namespace {

std::atomic<bool> g_singleThreaded{false};
std::atomic<uint64_t> g_threadsStarted{0};

// The single-threaded mode's work, run by the frame loop. Only the main thread touches it then; the
// lock is for a mode switched between runs in one process (tests).
struct FrameWork {
    std::mutex mutex;
    std::deque<BackgroundTaskPtr> tasks;
    std::vector<BackgroundTicker*> tickers;
};

FrameWork& Frames() {
    static FrameWork* work = new FrameWork;  // outlives every static destructor that may post
    return *work;
}

template <class F>
std::thread StartThread(F&& f) {
    ++g_threadsStarted;
    return std::thread(std::forward<F>(f));
}

}  // namespace

void Background::SetSingleThreaded(bool on) { g_singleThreaded = on; }
bool Background::SingleThreaded() { return g_singleThreaded; }
uint64_t Background::ThreadsStarted() { return g_threadsStarted; }

// Returns once the work has finished in either mode. On the thread an exception must not leave
// `work`, as that would end the program.
void Background::RunAside(const std::function<void()>& work) {
    if (SingleThreaded()) {
        work();
        return;
    }
    StartThread(work).join();
}

void Background::RunFrameWork(double budgetSeconds) {
    FrameWork& frames = Frames();
    std::vector<BackgroundTicker*> tickers;
    {
        std::lock_guard lock(frames.mutex);
        // Copied so that the lock is free while tickers work; their work may queue tasks, which
        // takes the same lock.
        tickers = frames.tickers;
    }
    for (BackgroundTicker* t : tickers) t->work_();

    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(budgetSeconds));
    for (;;) {
        BackgroundTaskPtr task;
        {
            std::lock_guard lock(frames.mutex);
            if (frames.tasks.empty()) return;
            task = std::move(frames.tasks.front());
            frames.tasks.pop_front();
        }
        if (task->started_.load(std::memory_order_acquire)) continue;  // already waited for, or cancelled
        task->Run();
        // The time is checked after a task, so even a budget of 0 runs one waiting task, and a
        // long task can overrun.
        if (Clock::now() >= until) return;
    }
}

size_t Background::PendingFrameWork() {
    FrameWork& frames = Frames();
    std::lock_guard lock(frames.mutex);
    // Tasks already run by Wait, or cancelled, stay in the deque until RunFrameWork reaches them,
    // so its size would count too many.
    return static_cast<size_t>(std::count_if(frames.tasks.begin(), frames.tasks.end(), [](const auto& t) {
        return !t->started_.load(std::memory_order_acquire);
    }));
}

void Background::QueueForFrames(BackgroundTaskPtr task) {
    task->inline_ = true;
    FrameWork& frames = Frames();
    std::lock_guard lock(frames.mutex);
    frames.tasks.push_back(std::move(task));
}

// --- BackgroundTask ---

void BackgroundTask::Run() {
    // The exchange lets one caller through, so a task that is both queued and waited for runs
    // once.
    if (started_.exchange(true, std::memory_order_acq_rel)) return;
    try {
        if (work_) work_();
    } catch (const std::exception& e) {
        error_ = e.what();
    } catch (...) {
        error_ = "unknown exception";
    }
    // Frees what the closure captured before anyone is told the task is done.
    work_ = nullptr;
    before_.reset();
    {
        // Setting done_ under the lock keeps a waiter from missing the notification between its
        // check and its sleep.
        std::lock_guard lock(mutex_);
        done_.store(true, std::memory_order_release);
    }
    finished_.notify_all();
}

void BackgroundTask::Cancel() {
    // Work that has begun is left to finish. Otherwise the flag makes a later Run return at once,
    // and done_ stays unset.
    if (started_.exchange(true, std::memory_order_acq_rel)) return;
    work_ = nullptr;
    before_.reset();
}

void BackgroundTask::Wait() {
    if (Done()) return;
    if (inline_) {
        // Nobody else will run it: do it now, in the order its queue would have.
        if (before_) before_->Wait();
        Run();
        return;
    }
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return done_.load(std::memory_order_acquire); });
}

// --- BackgroundQueue ---

BackgroundTaskPtr BackgroundQueue::Post(std::function<void()> work) {
    auto task = std::make_shared<BackgroundTask>(std::move(work));
    std::lock_guard lock(mutex_);
    if (Background::SingleThreaded()) {
        // Links only to an unfinished task, so finished ones are not kept alive by the chain.
        if (last_ && !last_->Done()) task->before_ = last_;
        last_ = task;
        Background::QueueForFrames(task);
        return task;
    }
    // The thread starts with the first Post, and again with the first one after a Finish, which
    // has joined the old thread.
    if (!thread_.joinable()) {
        stopping_ = false;
        thread_ = StartThread([this] { WorkerMain(); });
    }
    tasks_.push_back(task);
    ready_.notify_one();
    return task;
}

void BackgroundQueue::Finish() {
    BackgroundTaskPtr last;
    {
        std::lock_guard lock(mutex_);
        // The lock is let go before the join, because the worker needs it to take its remaining
        // tasks. In single-threaded mode, waiting for the last task runs the ones before it.
        last = std::move(last_);
        stopping_ = true;
    }
    ready_.notify_all();
    if (thread_.joinable()) thread_.join();  // the thread runs what is left before it stops
    if (last) last->Wait();
}

void BackgroundQueue::WorkerMain() {
    for (;;) {
        BackgroundTaskPtr task;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty()) return;  // stopping, nothing left
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Runs outside the lock, so Post is not held up by a long task.
        task->Run();
    }
}

// --- BackgroundTicker ---

BackgroundTicker::BackgroundTicker(std::function<void()> work, std::chrono::milliseconds interval)
    : work_(std::move(work)), interval_(interval), inline_(Background::SingleThreaded()) {
    if (inline_) {
        FrameWork& frames = Frames();
        std::lock_guard lock(frames.mutex);
        // Registers its own address, so the ticker must stay in place until its destructor takes
        // it off the list.
        frames.tickers.push_back(this);
        return;
    }
    thread_ = StartThread([this] {
        for (;;) {
            work_();
            std::unique_lock lock(mutex_);
            // Checked before sleeping too, as a stop requested during work_ has already sent its
            // notification.
            if (stopping_) return;
            // Wake ends the sleep early; a spurious wake-up merely runs the work once more.
            wake_.wait_for(lock, interval_);
            if (stopping_) return;
        }
    });
}

BackgroundTicker::~BackgroundTicker() {
    if (inline_) {
        FrameWork& frames = Frames();
        std::lock_guard lock(frames.mutex);
        std::erase(frames.tickers, this);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void BackgroundTicker::Wake() { wake_.notify_all(); }

// --- BackgroundJob ---

BackgroundJob::BackgroundJob(std::function<void()> work) : task_(std::make_shared<BackgroundTask>(std::move(work))) {
    // The thread's closure holds the task itself and not the job, so the job can be moved while it
    // runs.
    if (Background::SingleThreaded())
        Background::QueueForFrames(task_);
    else
        thread_ = StartThread([task = task_] { task->Run(); });
}

BackgroundJob& BackgroundJob::operator=(BackgroundJob&& other) noexcept {
    if (this != &other) {
        // The old thread must be joined first: assigning over a joinable std::thread ends the
        // program.
        Release();
        task_ = std::move(other.task_);
        thread_ = std::move(other.thread_);
    }
    return *this;
}

void BackgroundJob::Wait() {
    if (task_) task_->Wait();
}

void BackgroundJob::Release() {
    // A job with a thread is joined and so completes; one still queued for the frame loop is
    // cancelled and later skipped there.
    if (thread_.joinable()) thread_.join();
    if (task_) task_->Cancel();
    task_.reset();
}

}  // namespace tw
