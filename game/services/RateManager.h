#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/flow/Tween.h"
#include "engine/reflect/Prefab.h"
#include "engine/services/Review.h"

namespace tw {

class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class RectTransform;
class Transform;

// The rating popup, shown once after the rating level is won in place of the win popup: five stars;
// five start the platform's review flow, fewer open a feedback panel. However it closes, the win
// popup follows. The review ticket is asked for as soon as the popup exists, so five stars can
// launch the flow at once; when the service fails, the store page opens instead.
class RateManager : public Behaviour {
public:
    std::vector<Ref<GameObject>> starsOn;  // lit picture of star 0 … 4
    Ref<RectTransform> starRow;
    Ref<GameObject> feedbackObj;
    Ref<GameObject> titleObject;
    Ref<RectTransform> container;  // the sliding panel
    Ref<GameObject> topPoint;      // where the star row goes when the feedback panel opens
    Ref<Canvas> canvas;            // the popup's own canvas, enabled while shown
    Ref<CanvasGroup> canvasGroup;
    Ref<Button> btnBackdrop;  // closes the popup once it is fully shown
    Ref<GameObject> objSubmitGray, objSubmitGreen;
    float effectTime = 0.2f;  // seconds of every tween of the popup
    TweenHandle sequence1, sequence2;
    bool showFB = false;
    float panelHeight = 852;  // how far the panel slides, canvas units
    std::unique_ptr<ReviewManager> _reviewManager;
    std::optional<ReviewInfo> _playReviewInfo;

    // Creates the popup from a template under `parent` and shows it; null when the template is
    // missing or has no RateManager.
    static RateManager* Create(const Prefab& popupTemplate, Transform* parent);
    // The victory sequence's way in: the popup framework's template and parent.
    static RateManager* ShowFromUiManager();
    // The rating popup on screen now (shown and not sliding away), or null.
    static RateManager* Showing();

    void ShowPopup();
    void HidePopup();
    void OnStarClick(int value);  // 0 … 4
    void ShowFeedback();
    void RateAndReview();
    // The submit button of the feedback panel: sends the feedback once stars are chosen.
    void ButtonSubmit();
    Sequence InitReview(bool force);
    Sequence LaunchReview();
    void DirectlyOpen();

    int chosenStars() const { return stars_; }  // 1 … 5, 0 before a choice
    bool isShown() const { return shown_; }     // shown and not hiding

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(TypeInfo<RateManager>& t);

private:
    SequenceHandle initReview_;
    Vector2 starRowStart_{};
    int stars_ = 0;
    bool shown_ = false;
    static inline Ref<RateManager> last_;  // the latest instance: one trigger, one popup
};

// Opens the rating popup from a template of its own (for screens outside the victory sequence).
class TLRate : public Behaviour {
public:
    Prefab ratePopup;
    Ref<Transform> canvasTrans;

    void CallRatePopup();
    static void Reflect(TypeInfo<TLRate>& t);
};

}  // namespace tw
