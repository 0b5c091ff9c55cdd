/*
 * Awake works out the page length that OnEnable needs to place the strip. From then on each new
 * target, whether from the player or from ShowPage, is followed by FollowArrows. Player moves
 * alone are reported through onPageChosen, so a listener that answers by scrolling the map and
 * calling ShowPage does not set off a loop.
 */
#include "game/ui/ScrollSnapSelectLevel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/SaveLoadData.h"

namespace tw {

void ScrollSnapSelectLevel::Awake() {
    NumOfPage = std::max(NumOfPage, 0);
    // One page has no distance to travel (and nothing to divide by).
    LengOfSroll = NumOfPage > 0 ? 1.0f / static_cast<float>(NumOfPage) : 0.0f;
}

void ScrollSnapSelectLevel::OnEnable() {
    // CurrentLevel 19 opens page 0 and 20 opens page 1.
    JumpTo(SaveLoadData::Data.CurrentLevel / LevelsPerPage);
    // JumpTo leaves IsMoving alone; setting it makes the next Update check the position again and
    // ease back if the scroll view has shifted.
    IsMoving = true;
    // A drag cut off by disabling the strip would otherwise keep SnapStep blocked.
    IsDrawing = false;
    FollowArrows();
}

void ScrollSnapSelectLevel::Update() {
    SnapStep(Time::deltaTime);
}

void ScrollSnapSelectLevel::ShowPage(int page) {
    // The player's drag wins over a page chosen elsewhere; its end picks the page.
    if (IsDrawing) return;
    SnapTo(page);
    FollowArrows();
}

void ScrollSnapSelectLevel::PageChosen(int) {
    FollowArrows();
    // Also runs when the target stays the same, as after a short drag or an arrow press at either
    // end, so listeners must accept a repeated page.
    if (onPageChosen) onPageChosen(PageMoveTo);
}

void ScrollSnapSelectLevel::FollowArrows() {
    // The arrows lead only where there is a page to go to.
    SetArrow(ButtonLeft, PageMoveTo > 0);
    SetArrow(ButtonRight, PageMoveTo < NumOfPage);
}

void ScrollSnapSelectLevel::Reflect(TypeInfo<ScrollSnapSelectLevel>& t) {
    t.Field("Scroll", &ScrollSnapSelectLevel::Scroll)
        .Field("ScrollRectTransform", &ScrollSnapSelectLevel::ScrollRectTransform)
        .Field("NumOfPage", &ScrollSnapSelectLevel::NumOfPage)
        .Field("MoveSpeed", &ScrollSnapSelectLevel::MoveSpeed)
        .Field("PercentOfMoveDistance", &ScrollSnapSelectLevel::PercentOfMoveDistance)
        .Field("ButtonLeft", &ScrollSnapSelectLevel::ButtonLeft)
        .Field("ButtonRight", &ScrollSnapSelectLevel::ButtonRight)
        .Field("GroupIndex", &ScrollSnapSelectLevel::GroupIndex)
        .Field("SpriteOn", &ScrollSnapSelectLevel::SpriteOn)
        .Field("SpriteOff", &ScrollSnapSelectLevel::SpriteOff)
        .Op("ButtonBackLeft", &ScrollSnapSelectLevel::ButtonBackLeft)
        .Op("ButtonBackRight", &ScrollSnapSelectLevel::ButtonBackRight);
}
REGISTER_COMPONENT(ScrollSnapSelectLevel);

}  // namespace tw
