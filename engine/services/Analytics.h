#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/EventTable.h"
#include "engine/services/ServiceTypes.h"

namespace tw {

// Stand-in for the analytics SDK: a dependency check that answers on the main loop with the status
// AdsSettings::analytics chooses, and events with text, integer and double parameters, recorded to the
// event table under the source "analytics". The SDK records what it is given; deciding whether an
// event may be sent is the caller's business.
class Analytics : public EngineSystem {
public:
    static constexpr const char* Source = "analytics";
    static constexpr const char* EventLogin = "login";  // the SDK's predefined login event

    static Analytics& Get() { return Engine::Get().System<Analytics>(); }

    // The continuation runs on the main loop after the check's latency.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    int ChecksMade() const { return checks_; }

    void LogEvent(std::string_view name, std::vector<EventParam> parameters = {});

private:
    int checks_ = 0;
};

}  // namespace tw
