#pragma once
#include "game/ui/ScrollSnapBase.h"

namespace tw {

// The character store's page strip. It opens on the worn skin's page and snaps in unscaled time,
// since the store holds the level behind it at time scale 0. Its arrows only ever show: at the
// first or last page they stay and the strip stays where it is.
class ScrollSnap : public ScrollSnapBase {
public:
    static constexpr int CardsPerPage = 9;

    // Wired to the scroll view's drag events.
    void OnBeginDragStrip() { BeginDrag(); }
    void OnDragStrip() { Drag(); }
    void OnEndDragStrip() { EndDrag(); }

    void Start() override;
    void Update() override;
    static void Reflect(TypeInfo<ScrollSnap>& t);

protected:
    void PageChosen(int step) override;
};

}  // namespace tw
