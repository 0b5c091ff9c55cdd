#pragma once
#include <functional>
#include <string>
#include <vector>

namespace tw::app {

// What one job reported, or why it could not.
struct JobReport {
    bool finished = false;  // the job ran to its end; otherwise failure says what became of it
    std::string output;     // the text the job returned
    std::string failure;    // "crashed (signal 11)", "exited with status 3", ...
};

// Runs jobs 0 to count-1, each in a child process of its own forked from this one, at most `workers`
// at a time. The engine keeps its scenes, caches and instances in globals, so a process per job is
// what lets levels run side by side; a crash in one job costs only that job. Each child sees this
// process's state as it is now (settings read, content folder chosen); its own standard output and
// error go nowhere, so work returns what it has to say. Call only while this process runs no other
// thread. Reports come back in job order.
std::vector<JobReport> RunInChildren(int count, int workers, const std::function<std::string(int job)>& work);

// Worker processes to use: `requested` when above 0, else one per core.
int WorkerCount(int requested);

}  // namespace tw::app
