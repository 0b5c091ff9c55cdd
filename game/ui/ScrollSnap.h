#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace tw {

class RectTransform;
class ScrollRect;
class Transform;

// The character store's page strip: a horizontal scroll view that snaps to whole pages after a drag
// or an arrow press, with a dot per page. It opens on the worn skin's page and snaps in unscaled
// time, since the store holds the level behind it at time scale 0. Its arrows only ever show: at the
// first or last page they stay and the strip stays where it is.
class ScrollSnap : public Behaviour {
public:
    static constexpr int CardsPerPage = 9;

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

    // Wired to the scroll view's drag events.
    void OnBeginDragStrip();
    void OnDragStrip();
    void OnEndDragStrip();
    void ButtonBackLeft();
    void ButtonBackRight();
    // Every dot off, the dot of PageMoveTo on.
    void RefreshDots();

    void Start() override;
    void Update() override;
    static void Reflect(TypeInfo<ScrollSnap>& t);

private:
    float Position();
    void SetPosition(float position);
    int PageAt(float position) const;
    static void ShowArrow(GameObject* arrow);
};

}  // namespace tw
