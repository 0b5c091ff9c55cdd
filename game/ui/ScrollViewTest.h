#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace tw {

class RectTransform;

// Development aid of the bottom bar: a scrolling grid of every level; a tap loads that level.
// Never reachable in the game (the bar's DevTools switch is off there).
class ScrollViewTest : public Behaviour {
public:
    Ref<RectTransform> content;  // the scroll view's content, filled with one button per level
    int columns = 5;
    float cell = 180;  // canvas units per button, spacing included

    void Show();
    void Hide();
    void LoadLevel(int level);
    static void Reflect(TypeInfo<ScrollViewTest>& t);

private:
    void Fill();
    bool filled_ = false;
};

}  // namespace tw
