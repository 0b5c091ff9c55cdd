#pragma once
#include <string>
#include <vector>

namespace tw {

// Opening a web address in the system browser or store. There is no browser here: the address is
// logged and kept, so tests and the command line can see what the game asked for. A setting makes
// the platform refuse, as a phone without a browser or store would.
class OpenUrl {
public:
    // False (and nothing opened) for an empty address or while opening is refused.
    static bool Open(const std::string& address);

    // Every address opened since the last Reset, oldest first.
    static const std::vector<std::string>& Opened();
    static void SetCanOpen(bool canOpen);
    static void Reset();  // forgets the addresses and allows opening again
};

}  // namespace tw
