#pragma once
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>

#include "engine/core/Background.h"

namespace tw::test {

// The two ways the engine does its background work: on threads (native) or on the frame loop (the
// single-threaded mode of the browser build). Tests of the services run in both.
enum class Threading { Threads, FrameLoop };

inline std::string ThreadingName(const ::testing::TestParamInfo<Threading>& info) {
    return info.param == Threading::Threads ? "Threads" : "FrameLoop";
}

// Switches the mode for one test and back; work the frame loop still holds is run first.
class ThreadingScope {
public:
    explicit ThreadingScope(Threading mode) { Background::SetSingleThreaded(mode == Threading::FrameLoop); }
    ~ThreadingScope() {
        while (Background::PendingFrameWork() > 0) Background::RunFrameWork();
        Background::SetSingleThreaded(false);
    }
    ThreadingScope(const ThreadingScope&) = delete;
    ThreadingScope& operator=(const ThreadingScope&) = delete;
};

// A parameterised test run in both modes: TEST_P(MySuite, ...) with
// INSTANTIATE_TEST_SUITE_P(, MySuite, BothThreadingModes(), ThreadingName).
template <class Base = ::testing::TestWithParam<Threading>>
class ThreadingModeTest : public Base {
protected:
    bool SingleThreaded() const { return this->GetParam() == Threading::FrameLoop; }
    ThreadingScope threading_{this->GetParam()};
};

inline auto BothThreadingModes() { return ::testing::Values(Threading::Threads, Threading::FrameLoop); }

// Threads of this process right now, as the kernel counts them.
inline int ProcessThreadCount() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* e = readdir(dir))
            if (e->d_name[0] != '.') ++count;
        closedir(dir);
    }
    return count;
}

}  // namespace tw::test
