/*
 * Fixed texts for ad kinds and dependency statuses, and the split between full-screen kinds and
 * the rest. The ad texts come from switches; the status texts come from one table read in both
 * directions, so a listed status turned into text and parsed again comes back the same. Nothing
 * here keeps state, and the returned views point at string literals, so they stay valid for the
 * whole run.
 */
#include "engine/services/ServiceTypes.h"

namespace tw {

std::string_view AdKindKey(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::Banner:
            return "banner";
        case AdKind::CollapsibleBanner:
            return "collapsibleBanner";
        case AdKind::MRec:
            return "mrec";
        case AdKind::AppOpen:
            return "appOpen";
    }
    return "";
}

std::string_view AdKindFormat(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "INTER";
        case AdKind::Rewarded:
            return "REWARDED";
        case AdKind::Banner:
            return "BANNER";
        // Shares the banner's text, so a format cannot be turned back into a kind; AdKindKey keeps
        // the two apart.
        case AdKind::CollapsibleBanner:
            return "BANNER";
        case AdKind::MRec:
            return "MREC";
        case AdKind::AppOpen:
            return "APPOPEN";
    }
    return "";
}

bool IsFullScreen(AdKind kind) {
    return kind == AdKind::Interstitial || kind == AdKind::Rewarded || kind == AdKind::AppOpen;
}

namespace {
constexpr std::pair<DependencyStatus, std::string_view> kStatusNames[] = {
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
};
}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    for (auto& [s, name] : kStatusNames)
        if (s == status) return name;
    // Only a value outside the table gets here, such as a number cast to the enum.
    return "UnavailableOther";
}

// The match is exact, case included: "available" is not found, and out then keeps its value.
bool ParseDependencyStatus(std::string_view name, DependencyStatus& out) {
    for (auto& [s, n] : kStatusNames)
        if (n == name) {
            out = s;
            return true;
        }
    return false;
}

}  // namespace tw
