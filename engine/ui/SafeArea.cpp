/*
 * Keeps one shared list of callbacks that report covered bands and folds them into a single inset
 * per edge, from which In works out the usable rectangle. The sources are asked anew at each call,
 * so no result goes stale.
 */
#include "engine/ui/SafeArea.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tw {
namespace {
struct Sources {
    int nextId = 1;
    std::vector<std::pair<int, SafeArea::Source>> list;
};
Sources& All() {
    static Sources s;
    return s;
}
}  // namespace

int SafeArea::AddSource(Source source) {
    Sources& s = All();
    s.list.emplace_back(s.nextId, std::move(source));
    // Ids count up and are not reused, so a stale id removes nothing.
    return s.nextId++;
}

void SafeArea::RemoveSource(int id) {
    auto& list = All().list;
    std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
}

SafeArea::Insets SafeArea::Current() {
    Insets out;
    for (const auto& [id, source] : All().list) {
        if (!source) continue;
        const Insets in = source();
        out.top = std::max(out.top, in.top);
        out.bottom = std::max(out.bottom, in.bottom);
    }
    return out;
}

Rect SafeArea::In(Vector2 screen) {
    const Insets in = Current();
    const float bottom = std::clamp(in.bottom, 0.0f, screen.y);
    // Top gets only what bottom leaves: on a screen 100 high, insets of bottom 70 and top 50
    // become 70 and 30, and the height is then held at 1.
    const float top = std::clamp(in.top, 0.0f, screen.y - bottom);
    return {0, bottom, screen.x, std::max(1.0f, screen.y - top - bottom)};
}

}  // namespace tw
