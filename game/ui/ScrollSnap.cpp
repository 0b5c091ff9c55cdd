/*
 * Start places the strip at once, then Update eases it towards whatever page the inherited drag
 * and arrow handlers have set as the target. After each such choice the base class calls
 * PageChosen, which here does no more than switch arrows on. Reflect exposes the drag and arrow
 * handlers by name.
 */
#include "game/ui/ScrollSnap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/SaveLoadData.h"

namespace tw {

void ScrollSnap::Start() {
    // The division drops the remainder: skin 8 opens page 0 and skin 9 page 1. JumpTo clamps the
    // result, so a high id stops at the last page.
    JumpTo(SaveLoadData::Data.IdSkinCharacter / CardsPerPage);
}

void ScrollSnap::Update() {
    SnapStep(Time::unscaledDeltaTime);
}

void ScrollSnap::PageChosen(int step) {
    // Moving on below the last page shows the way back, moving back above the first the way on,
    // and a drag that stays on a middle page shows both; nothing here hides an arrow.
    const bool back = PageMoveTo > 0;
    // PageMoveTo is already the new, clamped target. With NumOfPage 2, a step on to page 1 shows
    // the left arrow, while a step on to page 2 changes neither.
    const bool onward = PageMoveTo < NumOfPage;
    if ((step > 0 && onward) || (step == 0 && back && onward)) SetArrow(ButtonLeft, true);
    if ((step < 0 && back) || (step == 0 && back && onward)) SetArrow(ButtonRight, true);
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
