#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace tw {

// Recorded input: pointer events and pause/resume at frame numbers (0 is the first frame after
// the replay starts), positions in screen pixels. The file format is described in README.md.
struct Replay {
    struct Event {
        int frame = 0;
        InputEvent event;
    };
    std::string scene;  // the scene it was recorded on; empty: unknown
    int screenWidth = 1080, screenHeight = 1920;
    float dpi = 0;              // 0: the screen reported none
    int frames = 0;             // length in frames (at least one past the last event)
    std::vector<Event> events;  // in frame order

    // Hours of play; a larger file is refused before it is read.
    static constexpr size_t MaxFileBytes = 16 * 1024 * 1024;

    // False, with the file and the fault in error, when the file cannot be read or is malformed.
    static bool Load(const std::filesystem::path& file, Replay& out, std::string& error);
    static bool Parse(const std::string& text, const std::string& fileName, Replay& out, std::string& error);
    bool Save(const std::filesystem::path& file, std::string& error) const;
    std::string ToJson() const;
    // The frame after the last event, or frames when longer.
    int length() const;
};

// Feeds a replay's events into the input phase at their frames, ahead of routing, so they travel
// the same road as a finger's.
class ReplayPlayer : public EngineSystem {
public:
    ReplayPlayer();
    ~ReplayPlayer() override;
    // Starts at the next frame; the screen takes the replay's size and dpi.
    void Play(Replay replay);
    bool playing() const { return playing_; }
    bool finished() const { return played_ && !playing_; }
    // Frames since the replay started.
    int frame() const { return frame_; }

private:
    void Tick();
    Replay replay_;
    size_t next_ = 0;
    int frame_ = -1;
    bool playing_ = false, played_ = false;
    int hook_ = 0;
};

// Writes down every input event as it is routed, with its frame.
class ReplayRecorder : public EngineSystem {
public:
    ReplayRecorder();
    ~ReplayRecorder() override;
    void Start(const std::string& scene);
    // The replay so far, its length the frames recorded.
    Replay Finish();
    bool recording() const { return recording_; }

private:
    Replay replay_;
    int64_t startFrame_ = 0;
    bool recording_ = false;
    int listener_ = 0;
};

}  // namespace tw
