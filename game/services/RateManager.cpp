/*
 * Runs a star-rating popup from its creation to the win popup that follows it. Create clones the
 * template and shows it, while Start already asks for a review ticket in the background. A star
 * click leads either to the feedback panel or to the review flow, and the backdrop, the submit
 * button and five stars all end in HidePopup. shown_ marks the time between ShowPopup and
 * HidePopup, sequence1 carries the panel's slide in either direction, and sequence2 carries the
 * opening of the feedback panel.
 */
#include "game/services/RateManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/flow/Tweens.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/services/OpenUrl.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PanelWin.h"
#include "game/ui/ScreenActions.h"
#include "game/ui/UiManager.h"

namespace tw {

namespace {
void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* go = object.Get()) go->SetActive(active);
}

// The setter reads x again at each step, so only y is driven and a change to x made meanwhile
// survives. The lambdas keep a raw pointer, as those in Fade do, so the tween has to end before
// its target goes.
Tween* SlideY(RectTransform* rect, float y, float duration) {
    return Tweens::ToFloat(
        rect, [rect] { return rect->anchoredPosition().y; },
        [rect](float v) {
            rect->SetAnchoredPosition({rect->anchoredPosition().x, v});
        },
        y, duration);
}

Tween* Fade(CanvasGroup* group, float alpha, float duration) {
    return Tweens::ToFloat(
        group, [group] { return group->alpha; }, [group](float v) { group->alpha = v; }, alpha, duration);
}
}  // namespace

RateManager* RateManager::Create(const Prefab& popupTemplate, Transform* parent) {
    if (popupTemplate.empty()) {
        Log::Error("Rating popup: no template is set");
        return nullptr;
    }
    GameObject* go = Instantiate(popupTemplate, parent);
    if (!go) return nullptr;
    auto* rate = go->GetComponent<RateManager>();
    if (!rate) {
        Log::Error("Rating popup: template \"" + popupTemplate.path + "\" has no RateManager on its root");
        // Without this the clone would stay under the parent with nothing to show or close it.
        Object::Destroy(go);
        return nullptr;
    }
    // Showing asks only this newest instance, so each successful Create replaces the one it
    // reports on.
    last_ = rate;
    rate->ShowPopup();
    return rate;
}

RateManager* RateManager::Showing() {
    RateManager* rate = last_.Get();
    // shown_ turns false when the slide out begins, so a popup still visibly leaving already
    // counts as gone.
    return rate && rate->shown_ ? rate : nullptr;
}

RateManager* RateManager::ShowFromUiManager() {
    UiManager* ui = UiManager::Instance;
    if (!ui) return nullptr;
    Transform* parent = ui->canvasTrans ? ui->canvasTrans.Get() : ui->transform();
    return Create(ui->ratingPopupTemplate, parent);
}

void RateManager::Awake() {
    // The anchored position is the layout's own, right even before the canvas lays the popup out.
    if (RectTransform* row = starRow.Get()) starRowStart_ = row->anchoredPosition();
}

void RateManager::Start() {
    // The handle is kept so that LaunchReview can stop this wait and make a request of its own.
    initReview_ = StartSequence(InitReview(false));
}

void RateManager::OnDestroy() {
    // The running tweens write to the panel, the group and the star row through plain pointers, so
    // they must not outlive the popup.
    sequence1.Kill();
    sequence2.Kill();
}

void RateManager::ShowPopup() {
    SetActive(objSubmitGray, true);
    SetActive(objSubmitGreen, false);
    for (auto& star : starsOn) SetActive(star, false);
    showFB = false;
    stars_ = 0;
    shown_ = true;
    // A second showing starts from the first look.
    SetActive(titleObject, true);
    // Zero width and height keep the feedback panel out of sight until ShowFeedback scales it up
    // to 1.
    if (GameObject* feedback = feedbackObj.Get()) feedback->transform()->SetLocalScale({0, 0, 1});
    if (RectTransform* row = starRow.Get()) row->SetAnchoredPosition(starRowStart_);
    if (Canvas* c = canvas.Get()) c->SetEnabled(true);
    CanvasGroup* group = canvasGroup.Get();
    if (group) {
        group->alpha = 0;
        // Restores what the end of HidePopup switched off; without it a second showing would take
        // no taps.
        group->blocksRaycasts = true;
    }
    RectTransform* panel = container.Get();
    // The slide starts one panel height below its resting place: with the defaults, y runs from
    // -852 to 0 in 0.2 seconds.
    if (panel) panel->SetAnchoredPosition({0, -panelHeight});

    // A slide out that is still running would pull the same panel and alpha the other way.
    sequence1.Kill();
    TweenSequence* s = Tweens::CreateSequence();
    if (group) s->Join(Fade(group, 1, effectTime)->SetEase(Ease::Linear));
    if (panel) s->Join(SlideY(panel, 0, effectTime)->SetEase(Ease::Linear));
    Ref<RateManager> self(this);
    s->SetTarget(this)->SetUpdate(true)->OnComplete([self] {
        RateManager* rate = self.Get();
        if (!rate || !rate->btnBackdrop) return;
        // The listener is added only when the slide in completes, so a tap during it can't close
        // the popup. Both callbacks go through a Ref and do nothing once the popup is gone.
        rate->btnBackdrop->onClick.AddListener([self] {
            if (RateManager* r = self.Get()) r->HidePopup();
        });
    });
    sequence1 = s;
}

void RateManager::HidePopup() {
    if (!shown_) return;  // hidden or hiding: the win popup follows once
    // Cleared before the tween starts, so a second call during the slide returns at once and the
    // win popup isn't opened twice.
    shown_ = false;
    if (Button* backdrop = btnBackdrop.Get()) backdrop->onClick.RemoveAllListeners();
    sequence1.Kill();
    TweenSequence* s = Tweens::CreateSequence();
    if (RectTransform* panel = container.Get())
        s->Join(SlideY(panel, -panelHeight, effectTime)->SetEase(Ease::Linear));
    CanvasGroup* group = canvasGroup.Get();
    if (group) s->Join(Fade(group, 0, effectTime)->SetEase(Ease::Linear));
    Ref<RateManager> self(this);
    s->SetTarget(this)->SetUpdate(true)->OnComplete([self] {
        RateManager* rate = self.Get();
        if (!rate) return;
        if (Canvas* c = rate->canvas.Get()) c->SetEnabled(false);
        // Its branch would otherwise draw and take taps with the main canvas.
        if (CanvasGroup* g = rate->canvasGroup.Get()) g->blocksRaycasts = false;
        // Opened only after the panel has slid out, so the two popups don't overlap. With no
        // UiManager nothing follows.
        if (UiManager* ui = UiManager::Instance) ui->ShowPopup<PanelWin>();
    });
    sequence1 = s;
}

void RateManager::OnStarClick(int value) {
    if (value < 0 || value > 4) return;
    ScreenActions::Click(true);
    // value counts from 0 and stars_ from 1: a click with value 2 stores 3, lights pictures 0, 1
    // and 2 and opens the feedback panel, while value 4 stores 5 and starts the review.
    stars_ = value + 1;
    SetActive(objSubmitGray, false);
    SetActive(objSubmitGreen, true);
    // The loop visits every picture, so choosing fewer stars after more puts the extra ones out
    // again.
    for (size_t i = 0; i < starsOn.size(); ++i) SetActive(starsOn[i], static_cast<int>(i) <= value);
    if (value < 4) {
        ShowFeedback();
    } else {
        RateAndReview();
    }
}

void RateManager::ShowFeedback() {
    // Changing between one and four stars calls this again; the flag keeps the panel from closing
    // and growing anew each time. ShowPopup clears it.
    if (showFB) return;
    showFB = true;
    GameObject* feedback = feedbackObj.Get();
    if (feedback) {
        feedback->SetActive(true);
        feedback->transform()->SetLocalScale({0, 0, 1});
    }
    SetActive(titleObject, false);
    sequence2.Kill();
    TweenSequence* s = Tweens::CreateSequence();
    // The row moves to topPoint's world position, which holds whatever parents the two have.
    // ShowPopup later puts it back by the anchored position saved in Awake.
    if (RectTransform* row = starRow.Get(); row && topPoint)
        s->Join(Tweens::Move(row->transform(), topPoint->transform()->position(), effectTime)
                    ->SetEase(Ease::Linear));
    if (feedback) s->Join(Tweens::Scale(feedback->transform(), 1, effectTime)->SetEase(Ease::Linear));
    sequence2 = s->SetTarget(this)->SetUpdate(true);
}

void RateManager::RateAndReview() {
    // The review runs beside the closing: HidePopup doesn't wait for it, and the win popup may
    // open before the flow has ended.
    StartSequence(LaunchReview());
    HidePopup();
}

void RateManager::ButtonSubmit() {
    if (stars_ == 0) return;  // the grey look: nothing chosen yet
    ScreenActions::Click(true);
    Log::Info("Rating: feedback sent with " + std::to_string(stars_) + " stars");
    HidePopup();
}

Sequence RateManager::InitReview(bool force) {
    if (!_reviewManager) _reviewManager = std::make_unique<ReviewManager>();
    struct Answer {
        bool done = false;
        std::optional<ReviewInfo> ticket;
    };
    // The callback and this sequence share the answer, because LaunchReview may stop the sequence
    // while the service still has to reply; the late reply then writes to memory that is still
    // alive.
    auto answer = std::make_shared<Answer>();
    _reviewManager->RequestReviewFlow([answer](std::optional<ReviewInfo> ticket, ReviewError) {
        answer->done = true;
        answer->ticket = ticket;
    });
    Until answered([answer] { return answer->done; });
    co_await answered;
    // A failed background request passes silently, as LaunchReview will ask again. Only a forced
    // request, made after the player chose five stars, falls back to the store page.
    if (answer->ticket) {
        _playReviewInfo = answer->ticket;
    } else if (force) {
        DirectlyOpen();
    }
}

Sequence RateManager::LaunchReview() {
    if (!_playReviewInfo) {
        // No ticket means the first request is still waiting or came back empty. Stopping it
        // leaves one sequence waiting for an answer before the forced request starts.
        StopSequence(initReview_);
        co_await InitReview(true);
        // The store page has opened already; launching without a ticket would only open it again.
        if (!_playReviewInfo) co_return;
    }
    if (!_reviewManager) _reviewManager = std::make_unique<ReviewManager>();
    // The optional stays empty until the callback comes, which tells "no answer yet" apart from
    // ReviewError::None.
    auto done = std::make_shared<std::optional<ReviewError>>();
    _reviewManager->LaunchReviewFlow(_playReviewInfo, [done](ReviewError error) { *done = error; });
    Until finished([done] { return done->has_value(); });
    co_await finished;
    // A ticket serves one launch; clearing it makes a later launch request a fresh one.
    _playReviewInfo.reset();
    // Reading through both the pointer and the optional is valid only after the wait above has
    // seen a value.
    if (**done != ReviewError::None) DirectlyOpen();
}

void RateManager::DirectlyOpen() {
    OpenUrl::Open(ScreenActions::StorePageAddress());
}

// The tween handles, the ticket and showFB are not listed, since they are set while the popup
// runs.
void RateManager::Reflect(TypeInfo<RateManager>& t) {
    t.Field("starsOn", &RateManager::starsOn)
        .Field("starRow", &RateManager::starRow)
        .Field("feedbackObj", &RateManager::feedbackObj)
        .Field("titleObject", &RateManager::titleObject)
        .Field("container", &RateManager::container)
        .Field("topPoint", &RateManager::topPoint)
        .Field("canvas", &RateManager::canvas)
        .Field("canvasGroup", &RateManager::canvasGroup)
        .Field("btnBackdrop", &RateManager::btnBackdrop)
        .Field("objSubmitGray", &RateManager::objSubmitGray)
        .Field("objSubmitGreen", &RateManager::objSubmitGreen)
        .Field("effectTime", &RateManager::effectTime)
        .Field("panelHeight", &RateManager::panelHeight)
        .Op("ShowPopup", &RateManager::ShowPopup)
        .Op("HidePopup", &RateManager::HidePopup)
        .Op("OnStarClick", &RateManager::OnStarClick)
        .Op("ShowFeedback", &RateManager::ShowFeedback)
        .Op("RateAndReview", &RateManager::RateAndReview)
        .Op("ButtonSubmit", &RateManager::ButtonSubmit)
        .Op("DirectlyOpen", &RateManager::DirectlyOpen);
}
REGISTER_COMPONENT(RateManager);

// Without a canvas of its own to use, the popup goes under this object. A failed Create has
// already written its reason to the log.
void TLRate::CallRatePopup() {
    RateManager::Create(ratePopup, canvasTrans ? canvasTrans.Get() : transform());
}

void TLRate::Reflect(TypeInfo<TLRate>& t) {
    t.Field("ratePopup", &TLRate::ratePopup)
        .Field("canvasTrans", &TLRate::canvasTrans)
        .Op("CallRatePopup", &TLRate::CallRatePopup);
}
REGISTER_COMPONENT(TLRate);

}  // namespace tw
