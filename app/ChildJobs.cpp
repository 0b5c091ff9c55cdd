/*
 * Runs a batch of jobs in forked processes and gathers the text each one returns. The parent keeps
 * a list of running children, tops it up to the worker limit, then polls their pipes and appends
 * whatever has arrived. End of file on a pipe means that child has no more to say, so it is
 * reaped, its report is filled in and its place goes to the next job. Reports are indexed by job
 * number, so the order in which children finish does not matter.
 */
#include "app/ChildJobs.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <thread>

namespace tw::app {
namespace {

struct Child {
    int job = -1;
    pid_t pid = -1;
    int fd = -1;  // read end of the pipe the child writes its report to
    std::string output;
};

[[noreturn]] void RunChild(int job, int fd, const std::function<std::string(int)>& work) {
    // The parent's output is its own; the job says what it has to say through its report.
    if (int null = open("/dev/null", O_WRONLY); null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        close(null);
    }
    std::string report;
    int status = 0;
    try {
        report = work(job);
    } catch (const std::exception& e) {
        report = std::string("uncaught exception: ") + e.what();
        status = 3;
    }
    // A write may take only part of a long report, so the loop carries on from where it stopped.
    for (size_t sent = 0; sent < report.size();) {
        const ssize_t n = write(fd, report.data() + sent, report.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    close(fd);
    // No destructors, no exit handlers: they belong to the parent.
    _exit(status);
}

std::string DescribeStatus(int status) {
    if (WIFSIGNALED(status)) return "crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
    if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
    return "ended oddly";
}

}  // namespace

int WorkerCount(int requested) {
    if (requested > 0) return requested;
    // hardware_concurrency may return 0 when the number of cores is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

std::vector<JobReport> RunInChildren(int count, int workers, const std::function<std::string(int job)>& work) {
    std::vector<JobReport> reports(static_cast<size_t>(std::max(count, 0)));
    std::vector<Child> running;
    int next = 0;
    // fork copies unwritten buffers, so they are emptied first and no child starts with the
    // parent's pending text.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    while (next < count || !running.empty()) {
        while (next < count && static_cast<int>(running.size()) < std::max(1, workers)) {
            const int job = next++;
            int fds[2];
            if (pipe(fds) != 0) {
                reports[job].failure = "cannot start: no pipe";
                continue;
            }
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                for (const Child& c : running) close(c.fd);
                RunChild(job, fds[1], work);
            }
            // The parent must give up its write end: while any copy stays open, read never reports
            // the end of the file and the child would never be reaped. It also keeps later
            // children from inheriting it.
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                reports[job].failure = "cannot start: no process";
                continue;
            }
            running.push_back({job, pid, fds[0], {}});
        }
        std::vector<pollfd> polls;
        for (const Child& c : running) polls.push_back({c.fd, POLLIN, 0});
        // An interrupted poll leaves revents at the 0 set above, so the pass below reads nothing
        // and the outer loop polls again.
        if (poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
        for (size_t i = 0; i < polls.size(); ++i) {
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Child& c = running[i];
            char buffer[4096];
            const ssize_t n = read(c.fd, buffer, sizeof buffer);
            if (n > 0) {
                c.output.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // End of the report: the child is done or gone.
            close(c.fd);
            // Only marks the entry; erasing it inside the loop would shift running out of step
            // with polls.
            c.fd = -1;
            int status = 0;
            while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
            }
            JobReport& r = reports[c.job];
            r.output = std::move(c.output);
            // A job that threw exits with status 3, so it counts as unfinished although output
            // then holds the exception's text.
            r.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (!r.finished) r.failure = DescribeStatus(status);
        }
        std::erase_if(running, [](const Child& c) { return c.fd < 0; });
    }
    return reports;
}

}  // namespace tw::app
