#pragma once
#include <any>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace tw {

class Animator;
class RectTransform;

// Base of every screen: a popup on the persistent interface canvas, shown and closed through one
// shared stack (entry 0 is the top). Show and hide clips play on its animator in unscaled time.
// The canvas covers only the safe area (engine/ui/SafeArea.h): while a banner or a medium rectangle
// is shown it shrinks clear of it, so a screen anchored to its canvas's edges never has a control
// under an ad. A new screen needs nothing more; SafeArea::Current() tells the bands if it must know.
class GamePopup : public Behaviour {
public:
    std::array<float, 4> Margin{};  // offered to the overlay; the overlay does not use it
    Ref<Animator> animatorController;
    std::string animationShow = "Show";
    std::string animationHide = "Hide";
    static inline std::vector<Ref<GamePopup>> currentPopups;  // the open popups, top first
    std::function<void()> closeCallback;  // called when this popup is hidden while on top
    bool isShowSuperImage = false;
    bool isHideLastPopup = false;
    std::function<void()> EventEndPopup;  // called at the end of the hide clip

    RectTransform* rectTransform();

    virtual void Show(GamePopup* popup, bool isHideLastPopup, const std::any& data,
                      std::function<void()> closeCallback, bool isShowSuperImage);
    virtual void Hide(bool isStopCurrentSound = false);
    virtual void OnVudaduKeyClicked();

    // The normal close: the hide clip when there is an animator (its events finish the close), else
    // Hide at once.
    void DefaultClosePopup(std::function<void()> eventAnimEnd = {});
    // Called by the hide clip's end event.
    void AnimationCall_Hide();
    // Deactivates every stacked popup and empties the stack.
    void ClearAllPopup();

    static int NumberPopupShow() { return static_cast<int>(currentPopups.size()); }
    static bool IsHavePopupOpen() { return !currentPopups.empty(); }
    static GamePopup* CurrentPopup() { return currentPopups.empty() ? nullptr : currentPopups.front().Get(); }

    // Clip events: the hide clip ends with AnimationCall_Hide, then HidePopup.
    void HidePopup() { Hide(false); }
    void ButtonClose() { DefaultClosePopup(); }

    static void Reflect(TypeInfo<GamePopup>& t);

protected:
    static void PlayClip(GamePopup* on, const std::string& clip);

private:
    Ref<RectTransform> rectTransform_;
};

}  // namespace tw
