#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/WiredEvent.h"

namespace tw {

class WorldText;

// A danger that comes by itself, on a timer the player can read: a label in the level counts the
// whole seconds down ("Lava in 5") and the event fires when it reaches zero. Level time, so a paused
// level holds the count. Stop (a player's action that set the danger off early) ends it silently.
class LevelCountdown : public Behaviour {
public:
    float seconds = 10;            // from the level's first frame
    std::string caption = "{0}";   // "{0}" becomes the seconds left
    Ref<WorldText> label;          // this object's text when not set
    WiredEvent<bool> onElapsed;    // raised once, with true

    void Start() override;
    void Update() override;
    void Stop();
    float remaining() const { return remaining_; }
    bool running() const { return running_; }

    static void Reflect(TypeInfo<LevelCountdown>& t);

private:
    void Show();
    float remaining_ = 0;
    int shown_ = -1;
    bool running_ = false;
};

}  // namespace tw
