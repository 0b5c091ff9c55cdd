#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace tw {

class RectTransform;
class ScrollRect;
class Transform;

// What the page strips of the screens share: horizontal pages of one scroll view that snap to the
// nearest whole page after a drag or an arrow press, with one dot per page and the dot of the page
// the strip moves to lit. Each strip decides how it opens, which clock it snaps on and what its
// arrows do once the player has chosen a page.
class ScrollSnapBase : public Behaviour {
public:
    Ref<ScrollRect> Scroll;
    Ref<RectTransform> ScrollRectTransform;
    int NumOfPage = 0;  // index of the last page (the page count - 1)
    int CurPage = 0;
    int OldPage = 0;
    int PageMoveTo = 0;
    float MoveSpeed = 8;
    float LengOfSroll = 1;  // normalised scroll distance of one page: 1 / NumOfPage
    float PercentOfMoveDistance = 0.05f;
    bool IsDrawing = false;  // a drag is in progress
    bool IsMoving = false;   // snapping towards PageMoveTo
    Ref<GameObject> ButtonLeft;
    Ref<GameObject> ButtonRight;
    Ref<Transform> GroupIndex;  // parent of the page dots
    std::string SpriteOn;
    std::string SpriteOff;

    // The arrows: one page back or on, no further than the first or the last.
    void ButtonBackLeft() { PressArrow(-1); }
    void ButtonBackRight() { PressArrow(+1); }

    // The normalised position of a page; 0 for every page when there is only one.
    float PagePosition(int page) const;
    // The page a normalised position is nearest to, halves to the even neighbour; 0 with one page.
    int PageAt(float position) const;
    // Every dot off, the dot of PageMoveTo on.
    void RefreshDots();

protected:
    // Told after the player moved the strip (an arrow or a drag), with the step taken: -1 back,
    // +1 on, 0 when the drag stayed on its page. PageMoveTo is already inside the strip.
    virtual void PageChosen(int step) = 0;

    // Puts the strip on a page at once (kept inside the strip) and lights its dot.
    void JumpTo(int page);
    // Starts snapping towards a page (kept inside the strip) and lights its dot.
    void SnapTo(int page);
    // One step of the snap, eased by MoveSpeed over the given frame time.
    void SnapStep(float frameTime);
    void BeginDrag();
    void Drag();
    void EndDrag();
    static void SetArrow(const Ref<GameObject>& arrow, bool shown);

private:
    float Position();
    void SetPosition(float position);
    void PressArrow(int step);
    void Choose(int page, int step);
};

}  // namespace tw
