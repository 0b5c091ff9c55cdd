#pragma once
#include <functional>

#include "engine/core/Math.h"

namespace tw {

// The part of the screen the interface may use: the screen less the bands that something else
// covers at its top and bottom edges, as a phone's notch or a banner ad does. Every root canvas lays
// itself out inside it (Canvas::LayOut), so a screen or popup built on a canvas needs nothing of
// its own to keep its controls clear of an ad: anchor them to the canvas's edges, as usual.
// Whatever covers an edge (the ad overlay) adds a source; the deepest band at each edge counts.
class SafeArea {
public:
    struct Insets {
        float top = 0, bottom = 0;  // screen pixels covered at each edge
        bool any() const { return top > 0 || bottom > 0; }
    };
    using Source = std::function<Insets()>;

    static int AddSource(Source source);  // returns the id for RemoveSource
    static void RemoveSource(int id);
    static Insets Current();
    // The usable part of a screen of this size, in screen pixels (origin bottom-left, y up).
    static Rect In(Vector2 screen);
};

}  // namespace tw
