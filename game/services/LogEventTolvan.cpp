/*
 * Turns level and coin events into named analytics events whose numbers travel as text. The
 * LogEvent methods go through Send, which checks the facade first. Awake keeps one reporter across
 * scene loads, and callers reach it through the static instance, which is null before Awake and
 * after the reporter is destroyed.
 */
#include "game/services/LogEventTolvan.h"

#include "engine/core/FloatText.h"
#include "engine/core/GameObject.h"
#include "engine/services/Analytics.h"
#include "game/services/API.h"

namespace tw {

REGISTER_COMPONENT(LogEventTolvan);

namespace {
void Send(std::string_view name, std::vector<EventParam> params = {}) {
    if (!API::AnalyticsReady()) return;  // dropped, not queued
    Analytics::Get().LogEvent(name, std::move(params));
}
}  // namespace

void LogEventTolvan::Awake() {
    if (instance && instance != this) {
        // One reporter per run; a copy brought by a reloaded scene goes.
        Object::Destroy(this);
        // Without this return the copy would take over instance just before it goes.
        return;
    }
    instance = this;
    Engine::Get().DontDestroyOnLoad(gameObject());
}

void LogEventTolvan::OnDestroy() {
    // A destroyed copy must not clear the pointer to the reporter that stays.
    if (instance == this) instance = nullptr;
}

void LogEventTolvan::LogEvent_LevelStart(int lv, int coin) {
    Send("LevelStart", {{"level", std::to_string(lv)}, {"current_gold", std::to_string(coin)}});
}

void LogEventTolvan::LogEvent_LevelPassed(int lv, float timeplayed) {
    Send("LevelPassed", {{"level", std::to_string(lv)}, {"timeplayed", DecimalText(timeplayed)}});
}

void LogEventTolvan::LogEvent_LevelFailed(int lv, int failcount) {
    Send("LevelFailed", {{"level", std::to_string(lv)}, {"failcount", std::to_string(failcount)}});
}

void LogEventTolvan::LogEvent_checkpoint(int lv) {
    // Level 20 still sends "checkpoint_20"; level 21 sends nothing.
    if (lv > 20) return;
    Send("checkpoint_" + std::to_string(lv));
}

void LogEventTolvan::LogEvent_earn_virtual_currency(int value, const std::string& source) {
    Send("earn_virtual_currency",
         {{"virtual_currency_name", "coin"}, {"value", std::to_string(value)}, {"source", source}});
}

}  // namespace tw
