#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace tw {

class RectTransform;
class ScrollRect;

// The page strip of the level map: horizontal pages of 20 levels that snap into place after a drag,
// with arrows either side and one dot per page. It opens on the page of the current level.
class ScrollSnapSelectLevel : public Behaviour {
public:
    static constexpr int LevelsPerPage = 20;

    Ref<ScrollRect> Scroll;
    Ref<RectTransform> ScrollRectTransform;
    int NumOfPage = 0;  // index of the last page
    int CurPage = 0;
    int OldPage = 0;
    int PageMoveTo = 0;
    float MoveSpeed = 8;
    float LengOfSroll = 1;  // normalised scroll distance of one page
    float PercentOfMoveDistance = 0.05f;
    bool IsDrawing = false;  // a drag is in progress
    bool IsMoving = false;   // snapping towards PageMoveTo
    Ref<GameObject> ButtonLeft;
    Ref<GameObject> ButtonRight;
    Ref<Transform> GroupIndex;
    std::string SpriteOn;
    std::string SpriteOff;

    // Told whenever the player moves the strip to another page (arrows or a drag), with the page.
    std::function<void(int)> onPageChosen;

    void ButtonBackLeft();
    void ButtonBackRight();
    // Snaps to a page chosen elsewhere (the map scrolled past it); onPageChosen is not told.
    void ShowPage(int page);

    // The normalised position of a page; 0 for every page when there is only one.
    float PagePosition(int page) const { return NumOfPage > 0 ? LengOfSroll * page : 0.0f; }
    // The page a normalised position is nearest to, halves to the even neighbour.
    int PageAt(float position) const;

    bool HandlesPointer() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    static void Reflect(TypeInfo<ScrollSnapSelectLevel>& t);

private:
    float Position();
    void SetPosition(float value);
    void SetArrows(bool left, bool right);
    void RefreshDots();
    void Chosen();
};

}  // namespace tw
