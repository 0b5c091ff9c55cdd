#pragma once
#include <functional>
#include <string>

namespace tw {

struct Replay;

// Plays a level as the player reaches it and tells how it ended, for replays run from the command
// line and from tests. The start scene comes first (the ad, analytics and attribution services),
// then the main scene (the save, the managers and popups) until the analytics have started, then the
// loading overlay loads "Level N"; frame 0 of a replay is the first frame of the level scene.
class LevelRun {
public:
    enum class Outcome { Running, Win, Lose };

    // The start and main scenes, then level `level` through the loading overlay. False, with the
    // fault in error, when a scene does not open.
    static bool Start(int level, std::string& error);
    // Win once the victory sequence has opened the popup that follows it (the win popup, the rating
    // popup, the skin offer or the updating screen); lose once the lose popup is open.
    static Outcome Current();
    struct Played {
        Outcome outcome = Outcome::Running;
        int frames = 0;  // frames run, up to and including the one the level ended on
    };
    // Plays the replay on the level Start opened, one 1/60 s frame at a time, until the level ends
    // or maxFrames have run (below 0: the replay's length). afterFrame, when set, runs after each
    // frame with its number. Stopped early, the replay goes on with the frames run after this.
    static Played Play(const Replay& replay, int maxFrames = -1,
                       const std::function<void(int frame)>& afterFrame = {});
    // Play one frame at a time, for a loop that hands control back between frames (the browser).
    class Playback {
    public:
        // Starts the replay on the level Start opened; maxFrames as for Play.
        explicit Playback(const Replay& replay, int maxFrames = -1);
        // Runs the next 1/60 s frame. False, running nothing, once the level has ended or the
        // frames are over.
        bool Step();
        bool Over() const { return played_.outcome != Outcome::Running || played_.frames >= length_; }
        const Played& played() const { return played_; }

    private:
        int length_ = 0;
        Played played_;
    };
    // Closes every screen open over the scene (the popups, the rating popup) without what closing
    // them would lead to, for a level loaded again while it is being edited.
    static void CloseScreens();
    // "win", "lose" or "still running".
    static const char* Name(Outcome outcome);
    // The hero's state and flags, for a one-line report.
    static std::string HeroSummary();
};

}  // namespace tw
