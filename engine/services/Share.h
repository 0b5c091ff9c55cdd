#pragma once
#include <string>
#include <vector>

namespace tw {

// The device's share sheet. There is no sheet here: the text and the link go to the clipboard (the
// window's clipboard when a window is open, a stored text otherwise) and the share is logged and
// kept, so a player can paste it and tests can read it.
class Share {
public:
    struct Shared {
        std::string text, title, link;
    };
    // Opens the sheet with the content; false when there is nothing to share.
    static bool ShareText(const std::string& text, const std::string& title, const std::string& link);

    // What the last share put on the clipboard: the text and the link on one line.
    static std::string Clipboard();
    // Every share since the last Reset, oldest first.
    static const std::vector<Shared>& History();
    static void Reset();
};

}  // namespace tw
