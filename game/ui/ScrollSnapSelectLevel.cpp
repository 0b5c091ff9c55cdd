#include "game/ui/ScrollSnapSelectLevel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/SaveLoadData.h"
#include "game/ui/ScreenActions.h"

namespace tw {

void ScrollSnapSelectLevel::Awake() {
    NumOfPage = std::max(NumOfPage, 0);
    // One page has no distance to travel (and nothing to divide by).
    LengOfSroll = NumOfPage > 0 ? 1.0f / static_cast<float>(NumOfPage) : 0.0f;
}

float ScrollSnapSelectLevel::Position() {
    ScrollRect* scroll = Scroll.Get();
    return scroll ? scroll->horizontalNormalizedPosition() : 0.0f;
}

void ScrollSnapSelectLevel::SetPosition(float value) {
    if (ScrollRect* scroll = Scroll.Get()) scroll->SetHorizontalNormalizedPosition(value);
}

int ScrollSnapSelectLevel::PageAt(float position) const {
    if (NumOfPage <= 0 || LengOfSroll <= 0) return 0;
    return static_cast<int>(std::nearbyint(position / LengOfSroll));  // halves to the even neighbour
}

void ScrollSnapSelectLevel::SetArrows(bool left, bool right) {
    if (GameObject* b = ButtonLeft.Get()) b->SetActive(left);
    if (GameObject* b = ButtonRight.Get()) b->SetActive(right);
}

void ScrollSnapSelectLevel::RefreshDots() {
    Transform* group = GroupIndex.Get();
    if (!group) return;
    PageMoveTo = std::clamp(PageMoveTo, 0, NumOfPage);
    // The arrows lead only where there is a page to go to.
    SetArrows(PageMoveTo > 0, PageMoveTo < NumOfPage);
    for (int i = 0; i < group->childCount(); ++i)
        if (auto* dot = group->GetChild(i)->gameObject()->GetComponent<Image>())
            dot->SetSprite(i == PageMoveTo ? SpriteOn : SpriteOff);
}

void ScrollSnapSelectLevel::Chosen() {
    RefreshDots();
    if (onPageChosen) onPageChosen(PageMoveTo);
}

void ScrollSnapSelectLevel::OnEnable() {
    PageMoveTo = SaveLoadData::Data.CurrentLevel / LevelsPerPage;
    SetPosition(PagePosition(PageMoveTo));
    IsMoving = true;
    IsDrawing = false;
    RefreshDots();  // keeps the page inside the strip
}

void ScrollSnapSelectLevel::Update() {
    if (IsDrawing || !IsMoving) return;
    const float target = PagePosition(PageMoveTo);
    float position = Position();
    position += (target - position) * std::clamp(MoveSpeed * Time::deltaTime, 0.0f, 1.0f);
    SetPosition(position);
    if (std::abs(Position() - target) <= 0.0005f) {
        SetPosition(target);
        IsMoving = false;
    }
}

void ScrollSnapSelectLevel::OnBeginDrag(const PointerEventData&) {
    IsDrawing = true;
    OldPage = PageAt(Position());
}

void ScrollSnapSelectLevel::OnDrag(const PointerEventData&) {
    CurPage = PageAt(Position());
}

void ScrollSnapSelectLevel::OnEndDrag(const PointerEventData&) {
    IsDrawing = false;
    IsMoving = true;
    const float position = Position();
    const float d = LengOfSroll * PercentOfMoveDistance;
    if (position > LengOfSroll * OldPage + d) {
        PageMoveTo = CurPage + 1;
    } else if (position < LengOfSroll * OldPage - d) {
        PageMoveTo = CurPage - 1;
    } else {
        PageMoveTo = CurPage;
    }
    Chosen();
}

void ScrollSnapSelectLevel::ButtonBackLeft() {
    ScreenActions::Click();
    IsDrawing = false;
    IsMoving = true;
    PageMoveTo -= 1;
    Chosen();
}

void ScrollSnapSelectLevel::ButtonBackRight() {
    ScreenActions::Click();
    IsDrawing = false;
    IsMoving = true;
    PageMoveTo += 1;
    Chosen();
}

void ScrollSnapSelectLevel::ShowPage(int page) {
    if (IsDrawing) return;
    PageMoveTo = page;
    IsMoving = true;
    RefreshDots();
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
