/*
 * Keeps one process-wide list of accepted addresses and a switch that makes opening fail; Open
 * consults the switch before it records an address.
 */
#include "engine/services/OpenUrl.h"

#include "engine/core/Log.h"

namespace tw {
namespace {
struct OpenUrlState {
    std::vector<std::string> opened;
    bool canOpen = true;
};
OpenUrlState& State() {
    static OpenUrlState state;
    return state;
}
}  // namespace

bool OpenUrl::Open(const std::string& address) {
    if (address.empty()) {
        Log::Warning("Open address: no address given");
        return false;
    }
    if (!State().canOpen) {
        Log::Warning("Open address: the platform cannot open " + address);
        return false;
    }
    State().opened.push_back(address);
    Log::Info("Open address: " + address);
    return true;
}

// The reference is to the live list: later Open calls grow it and Reset empties it, so copy it to
// compare before and after.
const std::vector<std::string>& OpenUrl::Opened() {
    return State().opened;
}

void OpenUrl::SetCanOpen(bool canOpen) {
    State().canOpen = canOpen;
}

void OpenUrl::Reset() {
    State() = OpenUrlState{};
}

}  // namespace tw
