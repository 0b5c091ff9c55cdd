#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

// The ad formats both stand-in networks offer.
enum class AdKind { Interstitial, Rewarded, Banner, CollapsibleBanner, MRec, AppOpen };
inline constexpr int kAdKindCount = 6;
// "interstitial", "rewarded", "banner", "collapsibleBanner", "mrec", "appOpen": settings keys.
std::string_view AdKindKey(AdKind kind);
// What the placeholder says on screen and what revenue reports as the format ("INTER", "REWARDED", ...).
std::string_view AdKindFormat(AdKind kind);
bool IsFullScreen(AdKind kind);

// Where a banner or medium rectangle sits on the screen.
enum class AdPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

// A load or display failure as a network reports it.
struct AdError {
    int code = 0;
    std::string message;
};

// What a network tells about a loaded or shown ad. adUnitName is the unit's name in the service
// settings ("interstitial"), safe to report; adUnitIdentifier is the identifier itself and must
// never reach a log or an event.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adUnitName;
    std::string adFormat;
    std::string networkName;       // the ad source that filled the request
    std::string networkPlacement;  // the source's own placement label
    std::string placement;
    double revenue = 0;  // currency units, for this impression
    std::string currency = "USD";
};

struct Reward {
    std::string label = "coins";
    int amount = 1;
};

// Revenue as the direct network reports it: millionths of the currency unit.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode = "USD";
};

// Outcome of the analytics SDK's dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus status);
bool ParseDependencyStatus(std::string_view name, DependencyStatus& out);

// A listener list for SDK events. Listeners are called in the order they were added; one may remove
// itself or others while being called.
template <class... Args>
class ServiceEvent {
public:
    int Add(std::function<void(Args...)> fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void Remove(int id) {
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    }
    void Clear() { listeners_.clear(); }
    bool Empty() const { return listeners_.empty(); }
    void Raise(Args... args) const {
        auto copy = listeners_;
        for (auto& l : copy) l.fn(args...);
    }

private:
    struct Listener {
        int id;
        std::function<void(Args...)> fn;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

}  // namespace tw
