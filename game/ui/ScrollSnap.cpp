#include "game/ui/ScrollSnap.h"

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

namespace {
constexpr float kSnapped = 0.0005f;

// Nearest whole number, halves to the even neighbour.
int RoundHalfEven(float value) {
    const float floor = std::floor(value);
    const float rest = value - floor;
    int n = static_cast<int>(floor);
    if (rest > 0.5f || (rest == 0.5f && n % 2 != 0)) ++n;
    return n;
}
}  // namespace

void ScrollSnap::Start() {
    PageMoveTo = std::clamp(SaveLoadData::Data.IdSkinCharacter / CardsPerPage, 0, NumOfPage);
    SetPosition(LengOfSroll * static_cast<float>(PageMoveTo));
    RefreshDots();
}

void ScrollSnap::Update() {
    if (IsDrawing || !IsMoving) return;
    const float target = LengOfSroll * static_cast<float>(PageMoveTo);
    float position = Position();
    position += (target - position) * std::clamp(MoveSpeed * Time::unscaledDeltaTime, 0.0f, 1.0f);
    SetPosition(position);
    if (std::fabs(position - target) <= kSnapped) IsMoving = false;
}

void ScrollSnap::OnBeginDragStrip() {
    IsDrawing = true;
    OldPage = PageAt(Position());
}

void ScrollSnap::OnDragStrip() {
    CurPage = PageAt(Position());
}

void ScrollSnap::OnEndDragStrip() {
    IsDrawing = false;
    IsMoving = true;
    const float position = Position();
    const float threshold = LengOfSroll * PercentOfMoveDistance;
    if (position > LengOfSroll * static_cast<float>(OldPage) + threshold) {
        PageMoveTo = CurPage + 1;
        if (PageMoveTo >= NumOfPage) PageMoveTo = NumOfPage;
        else ShowArrow(ButtonLeft.Get());
    } else if (position < LengOfSroll * static_cast<float>(OldPage) - threshold) {
        PageMoveTo = CurPage - 1;
        if (CurPage >= 2) ShowArrow(ButtonRight.Get());
        else PageMoveTo = 0;
    } else {
        PageMoveTo = CurPage;
        if (CurPage >= NumOfPage) {
            PageMoveTo = NumOfPage;
        } else if (CurPage > 0) {
            ShowArrow(ButtonLeft.Get());
            ShowArrow(ButtonRight.Get());
        } else {
            PageMoveTo = 0;
        }
    }
    RefreshDots();
}

void ScrollSnap::ButtonBackLeft() {
    ScreenActions::Click();
    IsDrawing = false;
    IsMoving = true;
    if (--PageMoveTo <= 0) PageMoveTo = 0;
    else ShowArrow(ButtonRight.Get());
    RefreshDots();
}

void ScrollSnap::ButtonBackRight() {
    ScreenActions::Click();
    IsDrawing = false;
    IsMoving = true;
    if (++PageMoveTo >= NumOfPage) PageMoveTo = NumOfPage;
    else ShowArrow(ButtonLeft.Get());
    RefreshDots();
}

void ScrollSnap::RefreshDots() {
    Transform* group = GroupIndex.Get();
    if (!group) return;
    for (int i = 0; i < group->childCount(); ++i) {
        if (auto* dot = group->GetChild(i)->gameObject()->GetComponent<Image>())
            dot->SetSprite(i == PageMoveTo ? SpriteOn : SpriteOff);
    }
}

float ScrollSnap::Position() {
    ScrollRect* scroll = Scroll.Get();
    return scroll ? scroll->horizontalNormalizedPosition() : 0.0f;
}

void ScrollSnap::SetPosition(float position) {
    if (ScrollRect* scroll = Scroll.Get()) scroll->SetHorizontalNormalizedPosition(position);
}

int ScrollSnap::PageAt(float position) const {
    return LengOfSroll > 0 ? RoundHalfEven(position / LengOfSroll) : 0;
}

void ScrollSnap::ShowArrow(GameObject* arrow) {
    if (arrow) arrow->SetActive(true);
}

void ScrollSnap::Reflect(TypeInfo<ScrollSnap>& t) {
    t.Field("Scroll", &ScrollSnap::Scroll)
        .Field("ScrollRectTransform", &ScrollSnap::ScrollRectTransform)
        .Field("NumOfPage", &ScrollSnap::NumOfPage)
        .Field("CurPage", &ScrollSnap::CurPage)
        .Field("OldPage", &ScrollSnap::OldPage)
        .Field("PageMoveTo", &ScrollSnap::PageMoveTo)
        .Field("MoveSpeed", &ScrollSnap::MoveSpeed)
        .Field("LengOfSroll", &ScrollSnap::LengOfSroll)
        .Field("PercentOfMoveDistance", &ScrollSnap::PercentOfMoveDistance)
        .Field("IsDrawing", &ScrollSnap::IsDrawing)
        .Field("IsMoving", &ScrollSnap::IsMoving)
        .Field("ButtonLeft", &ScrollSnap::ButtonLeft)
        .Field("ButtonRight", &ScrollSnap::ButtonRight)
        .Field("GroupIndex", &ScrollSnap::GroupIndex)
        .Field("SpriteOn", &ScrollSnap::SpriteOn)
        .Field("SpriteOff", &ScrollSnap::SpriteOff)
        .Op("OnBeginDragStrip", &ScrollSnap::OnBeginDragStrip)
        .Op("OnDragStrip", &ScrollSnap::OnDragStrip)
        .Op("OnEndDragStrip", &ScrollSnap::OnEndDragStrip)
        .Op("ButtonBackLeft", &ScrollSnap::ButtonBackLeft)
        .Op("ButtonBackRight", &ScrollSnap::ButtonBackRight);
}
REGISTER_COMPONENT(ScrollSnap);

}  // namespace tw
