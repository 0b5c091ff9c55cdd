/*
 * Shares a text by joining it with its link, storing the result, adding the share to a history and
 * trying SDL's clipboard. All of it works on one process-wide ShareState without a lock, so the
 * calls belong on one thread.
 */
#include "engine/services/Share.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace tw {
namespace {
struct ShareState {
    std::vector<Share::Shared> history;
    std::string clipboard;
};
ShareState& State() {
    static ShareState state;
    return state;
}
}  // namespace

bool Share::ShareText(const std::string& text, const std::string& title, const std::string& link) {
    if (text.empty() && link.empty()) {
        Log::Warning("Share sheet: nothing to share");
        return false;
    }
    std::string copied = text;
    // "Hi" with link "L" gives "Hi L"; a link alone gets no leading space.
    if (!link.empty()) copied += (copied.empty() ? "" : " ") + link;
    State().clipboard = copied;
    State().history.push_back({text, title, link});
    // With a window open the player can paste it elsewhere; headless runs keep the stored text only.
    bool onWindow = SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(copied.c_str()) == 0;
    Log::Info("Share sheet \"" + title + "\": copied \"" + copied + "\" to the " +
              (onWindow ? "clipboard" : "stored clipboard"));
    // Still true when SDL refuses the text, because the stored clipboard has it.
    return true;
}

std::string Share::Clipboard() {
    return State().clipboard;
}

const std::vector<Share::Shared>& Share::History() {
    return State().history;
}

void Share::Reset() {
    State() = ShareState{};
}

}  // namespace tw
