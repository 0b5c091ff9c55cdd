#include "engine/services/Analytics.h"

#include <memory>

#include "engine/services/AdsSettings.h"
#include "engine/services/ServiceLoop.h"

namespace tw {

void Analytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    const AnalyticsBehaviour& a = AdsSettings::Current().analytics;
    const int number = ++checks_;
    // The check itself runs on the service worker, as the SDK's does; its answer comes back to the loop.
    auto status = std::make_shared<DependencyStatus>(DependencyStatus::UnavailableOther);
    ServiceLoop::Get().RunAsync(
        [status, a, number] {
            *status = a.available && number >= a.availableAfterChecks ? DependencyStatus::Available
                                                                      : a.unavailableStatus;
        },
        a.latency,
        [status, continuation] {
            if (continuation) continuation(*status);
        });
}

void Analytics::LogEvent(std::string_view name, std::vector<EventParam> parameters) {
    EventTable::Get().Record(Source, name, std::move(parameters));
}

}  // namespace tw
