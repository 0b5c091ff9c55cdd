/*
 * Start clamps the set time to zero or more, and each Update takes the frame's time off it. While
 * time is left, Show refreshes the text; at zero, Stop hides the label before the event goes out.
 */
#include "game/mechanisms/LevelCountdown.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/WorldText.h"

namespace tw {

void LevelCountdown::Start() {
    if (!label) label = GetComponent<WorldText>();
    remaining_ = std::max(0.0f, seconds);
    running_ = true;
    Show();
}

void LevelCountdown::Update() {
    if (!running_) return;
    remaining_ = std::max(0.0f, remaining_ - Time::deltaTime);
    if (remaining_ > 0) {
        Show();
        return;
    }
    // Stop comes first, so listeners already find the count ended and the label hidden.
    Stop();
    onElapsed.Invoke(true);
}

void LevelCountdown::Stop() {
    running_ = false;
    if (WorldText* text = label.Get()) text->gameObject()->SetActive(false);
}

void LevelCountdown::Show() {
    // Rounding up keeps 1 on display until time runs out: 4.2 shows 5, and 0.3 shows 1.
    const int whole = static_cast<int>(std::ceil(remaining_));
    if (whole == shown_) return;
    shown_ = whole;
    WorldText* text = label.Get();
    if (!text) return;
    std::string line = caption;
    if (const size_t at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, std::to_string(whole));
    text->text = line;
}

void LevelCountdown::Reflect(TypeInfo<LevelCountdown>& t) {
    t.Field("seconds", &LevelCountdown::seconds)
        .Field("caption", &LevelCountdown::caption)
        .Field("label", &LevelCountdown::label)
        .Field("onElapsed", &LevelCountdown::onElapsed)
        .Op("Stop", &LevelCountdown::Stop);
}

REGISTER_COMPONENT(LevelCountdown);

}  // namespace tw
