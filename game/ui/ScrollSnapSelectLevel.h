#pragma once
#include <functional>

#include "game/ui/ScrollSnapBase.h"

namespace tw {

// The page strip of the level map: pages of 20 levels, with arrows either side that lead only
// where there is a page to go to. It opens on the page of the current level and snaps in game time.
class ScrollSnapSelectLevel : public ScrollSnapBase {
public:
    static constexpr int LevelsPerPage = 20;

    // Told whenever the player moves the strip to another page (arrows or a drag), with the page.
    std::function<void(int)> onPageChosen;

    // Snaps to a page chosen elsewhere (the map scrolled past it); onPageChosen is not told.
    void ShowPage(int page);

    bool HandlesPointer() const override { return true; }
    void OnBeginDrag(const PointerEventData&) override { BeginDrag(); }
    void OnDrag(const PointerEventData&) override { Drag(); }
    void OnEndDrag(const PointerEventData&) override { EndDrag(); }
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    static void Reflect(TypeInfo<ScrollSnapSelectLevel>& t);

protected:
    void PageChosen(int step) override;

private:
    void FollowArrows();
};

}  // namespace tw
