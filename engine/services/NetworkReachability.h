#pragma once

namespace tw {

// Whether the device can reach the network. There is no radio here: a setting (or a test) says so.
class NetworkReachability {
public:
    static bool IsReachable() { return reachable_; }
    static void SetReachable(bool reachable) { reachable_ = reachable; }

private:
    static inline bool reachable_ = true;
};

}  // namespace tw
