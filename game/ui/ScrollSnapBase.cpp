/*
 * Turns drags and arrow presses into a target page and eases the scroll view towards it. A drag
 * runs through BeginDrag, Drag and EndDrag; an arrow enters at PressArrow, and both meet in
 * Choose. The subclass must call SnapStep each frame, or a chosen page is never reached.
 */
#include "game/ui/ScrollSnapBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/ScreenActions.h"

namespace tw {

namespace {
constexpr float kSnapped = 0.0005f;  // close enough to the page to stop easing
}  // namespace

float ScrollSnapBase::PagePosition(int page) const {
    return NumOfPage > 0 ? LengOfSroll * static_cast<float>(page) : 0.0f;
}

int ScrollSnapBase::PageAt(float position) const {
    // One page has no distance to travel (and nothing to divide by).
    if (NumOfPage <= 0 || LengOfSroll <= 0) return 0;
    // With LengOfSroll 0.25, position 0.3 gives 1.2 and so page 1, while 0.375 gives 1.5 and so
    // page 2.
    return static_cast<int>(std::nearbyint(position / LengOfSroll));  // halves to the even neighbour
}

void ScrollSnapBase::RefreshDots() {
    Transform* group = GroupIndex.Get();
    if (!group) return;
    for (int i = 0; i < group->childCount(); ++i)
        if (auto* dot = group->GetChild(i)->gameObject()->GetComponent<Image>())
            dot->SetSprite(i == PageMoveTo ? SpriteOn : SpriteOff);
}

void ScrollSnapBase::JumpTo(int page) {
    // NumOfPage is itself a valid page, so it is the upper bound. The inner max keeps that bound
    // from falling below 0, where std::clamp would be undefined.
    PageMoveTo = std::clamp(page, 0, std::max(NumOfPage, 0));
    SetPosition(PagePosition(PageMoveTo));
    RefreshDots();
}

void ScrollSnapBase::SnapTo(int page) {
    PageMoveTo = std::clamp(page, 0, std::max(NumOfPage, 0));
    IsMoving = true;
    RefreshDots();
}

void ScrollSnapBase::SnapStep(float frameTime) {
    if (IsDrawing || !IsMoving) return;
    const float target = PagePosition(PageMoveTo);
    const float position = Position();
    // Each step covers a share of the remaining distance: speed 8 at 0.016 s moves 12.8% of it.
    // The clamp to 1 keeps a long frame from overshooting.
    SetPosition(position + (target - position) * std::clamp(MoveSpeed * frameTime, 0.0f, 1.0f));
    // Easing by shares slows down near the target, so the last bit is closed by setting the exact
    // position.
    if (std::fabs(Position() - target) <= kSnapped) {
        SetPosition(target);
        IsMoving = false;
    }
}

void ScrollSnapBase::BeginDrag() {
    IsDrawing = true;
    OldPage = PageAt(Position());
}

void ScrollSnapBase::Drag() {
    CurPage = PageAt(Position());
}

void ScrollSnapBase::EndDrag() {
    // A drag further than a share of a page from where it began turns one page that way.
    const float position = Position();
    const float from = LengOfSroll * static_cast<float>(OldPage);
    // With LengOfSroll 0.25 and a share of 0.05 the threshold is 0.0125: from page 1, a release at
    // 0.27 gives step 1, one at 0.26 gives 0.
    const float threshold = LengOfSroll * PercentOfMoveDistance;
    int step = 0;
    if (position > from + threshold) step = 1;
    else if (position < from - threshold) step = -1;
    Choose(CurPage + step, step);
}

void ScrollSnapBase::PressArrow(int step) {
    ScreenActions::Click();
    // Counts from the target, not the current position, so two quick presses on from page 0 lead
    // to page 2.
    Choose(PageMoveTo + step, step);
}

void ScrollSnapBase::Choose(int page, int step) {
    // SnapStep does nothing while IsDrawing is set, so it is cleared first. SnapTo precedes
    // PageChosen so that the subclass reads the clamped target.
    IsDrawing = false;
    SnapTo(page);
    PageChosen(step);
}

void ScrollSnapBase::SetArrow(const Ref<GameObject>& arrow, bool shown) {
    if (GameObject* go = arrow.Get()) go->SetActive(shown);
}

float ScrollSnapBase::Position() {
    ScrollRect* scroll = Scroll.Get();
    return scroll ? scroll->horizontalNormalizedPosition() : 0.0f;
}

void ScrollSnapBase::SetPosition(float position) {
    if (ScrollRect* scroll = Scroll.Get()) scroll->SetHorizontalNormalizedPosition(position);
}

}  // namespace tw
