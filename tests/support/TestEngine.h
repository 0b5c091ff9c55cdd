#pragma once
#include <string>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace tw::test {

// A fresh engine for one test, with the content root pointed at the test fixtures.
class TestEngine {
public:
    explicit TestEngine(const std::string& contentRoot = TAPWALK_FIXTURE_DIR) {
        previousRoot_ = Content::Root();
        Content::SetRoot(contentRoot);
    }
    ~TestEngine() { Content::SetRoot(previousRoot_); }
    Engine& engine() { return engine_; }
    void Step(int frames = 1, float dt = 1.0f / 60.0f) { engine_.RunFrames(frames, dt); }
    // Steps until `seconds` of frame time have passed at 60 frames per second.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

private:
    std::filesystem::path previousRoot_;
    Engine engine_;
};

}  // namespace tw::test
