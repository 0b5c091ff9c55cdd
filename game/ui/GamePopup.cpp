/*
 * Runs the popups through one shared list whose front is the popup on top: opening inserts there,
 * closing removes from there and brings the next one back. Hide and DefaultClosePopup act on that
 * front entry, which need not be the object they are called on. An animated close takes two steps:
 * DefaultClosePopup starts the hide clip, then the clip's events call AnimationCall_Hide and
 * HidePopup, which does the removal.
 */
#include "game/ui/GamePopup.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UiManager.h"

namespace tw {

RectTransform* GamePopup::rectTransform() {
    if (!rectTransform_) rectTransform_ = GetComponent<RectTransform>();
    return rectTransform_.Get();
}

void GamePopup::PlayClip(GamePopup* on, const std::string& clip) {
    if (on && on->animatorController) on->animatorController->Play(clip);
}

void GamePopup::Show(GamePopup* popup, bool hideLast, const std::any& data, std::function<void()> callback,
                     bool showSuperImage) {
    (void)data;
    if (!currentPopups.empty()) {
        // A destroyed popup leaves an empty Ref behind; it is dropped here, and the entry below it
        // is left as it is.
        if (!currentPopups.front()) {
            currentPopups.erase(currentPopups.begin());
        } else {
            currentPopups.front()->gameObject()->SetActive(!hideLast);
        }
    }
    if (popup) {
        popup->gameObject()->SetActive(true);
        popup->isShowSuperImage = showSuperImage;
        popup->isHideLastPopup = hideLast;
        if (popup->animatorController) PlayClip(popup, popup->animationShow);
        if (UiManager* ui = UiManager::Instance) {
            if (showSuperImage) {
                ui->ShowSuperImage();
            } else {
                ui->HideSuperImage();
            }
        }
        currentPopups.insert(currentPopups.begin(), Ref<GamePopup>(popup));
    }
    closeCallback = std::move(callback);
}

void GamePopup::Hide(bool isStopCurrentSound) {
    (void)isStopCurrentSound;
    UiManager* ui = UiManager::Instance;
    if (!currentPopups.empty()) {
        GamePopup* top = currentPopups.front().Get();
        if (top) top->gameObject()->SetActive(false);
        if (ui) ui->HideSuperImage();
        currentPopups.erase(currentPopups.begin());
        if (top == this && closeCallback) {
            // Called through a copy, because the callback may call Show and so replace
            // closeCallback while it runs. The entry is already off the list, so a popup opened by
            // the callback becomes the front one handled below.
            auto callback = closeCallback;
            callback();
        }
    }
    if (!currentPopups.empty()) {
        GamePopup* top = currentPopups.front().Get();
        if (!top) return;
        top->gameObject()->SetActive(true);
        if (animatorController && top->animatorController) top->animatorController->Play(animationShow);
        if (top->isShowSuperImage && ui) {
            ui->BringOverlayUnder(top);
            ui->ShowSuperImage();
        }
    }
}

void GamePopup::DefaultClosePopup(std::function<void()> eventAnimEnd) {
    GamePopup* top = CurrentPopup();
    if (!top || !top->animatorController) {
        Hide(false);
        return;
    }
    top->animatorController->Play(animationHide);
    if (eventAnimEnd) EventEndPopup = std::move(eventAnimEnd);
}

void GamePopup::AnimationCall_Hide() {
    if (EventEndPopup) {
        // A copy again, so the function can set a new EventEndPopup while it runs.
        auto end = EventEndPopup;
        end();
    }
}

void GamePopup::OnVudaduKeyClicked() {
    GamePopup* top = CurrentPopup();
    // The last open popup leaves with its clip; with two or more open, the top one goes at once
    // and the one below returns. An empty stack also ends in Hide, which then does nothing.
    if (NumberPopupShow() == 1 && top && top->animatorController) {
        top->animatorController->Play(animationHide);
    } else {
        Hide(false);
    }
}

// Unlike Hide, this runs no closeCallback and leaves the super image as it was.
void GamePopup::ClearAllPopup() {
    for (auto& p : currentPopups)
        if (GamePopup* popup = p.Get()) popup->gameObject()->SetActive(false);
    currentPopups.clear();
}

void GamePopup::Reflect(TypeInfo<GamePopup>& t) {
    t.Field("Margin", &GamePopup::Margin)
        .Field("animatorController", &GamePopup::animatorController)
        .Field("animationShow", &GamePopup::animationShow)
        .Field("animationHide", &GamePopup::animationHide)
        .Op("AnimationCall_Hide", &GamePopup::AnimationCall_Hide)
        .Op("HidePopup", &GamePopup::HidePopup)
        .Op("ButtonClose", &GamePopup::ButtonClose)
        .Op("OnVudaduKeyClicked", &GamePopup::OnVudaduKeyClicked);
}

REGISTER_COMPONENT(GamePopup);

}  // namespace tw
