#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

// Reports level progress to analytics. Lives from start-up to the end of the run (the facade adds one
// when the scene has none); events go out only while the facade's analytics is usable.
class LogEventTolvan : public Behaviour {
public:
    static inline LogEventTolvan* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // "LevelStart": "level" = lv, "current_gold" = coin, both as decimal text.
    void LogEvent_LevelStart(int lv, int coin);
    // "LevelPassed": "level" = lv, "timeplayed" = timeplayed as decimal text.
    void LogEvent_LevelPassed(int lv, float timeplayed);
    // "LevelFailed": "level" = lv, "failcount" = failcount.
    void LogEvent_LevelFailed(int lv, int failcount);
    // "checkpoint_<lv>" without parameters, for lv up to 20.
    void LogEvent_checkpoint(int lv);
    // "earn_virtual_currency": "virtual_currency_name" = "coin", "value", "source".
    void LogEvent_earn_virtual_currency(int value, const std::string& source);

    static void Reflect(TypeInfo<LogEventTolvan>& t) {
        t.Op("LogEvent_LevelStart", &LogEventTolvan::LogEvent_LevelStart)
            .Op("LogEvent_LevelPassed", &LogEventTolvan::LogEvent_LevelPassed)
            .Op("LogEvent_LevelFailed", &LogEventTolvan::LogEvent_LevelFailed)
            .Op("LogEvent_checkpoint", &LogEventTolvan::LogEvent_checkpoint);
    }
};

}  // namespace tw
