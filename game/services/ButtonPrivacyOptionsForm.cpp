#include "game/services/ButtonPrivacyOptionsForm.h"

#include "engine/core/Log.h"
#include "engine/services/ConsentService.h"
#include "engine/ui/Button.h"

namespace tw {

REGISTER_COMPONENT(ButtonPrivacyOptionsForm);

namespace {
bool PrivacyOptionsRequired() {
    return ConsentService::Get().PrivacyOptionsRequirement() == PrivacyOptionsRequirementStatus::Required;
}
}  // namespace

void ButtonPrivacyOptionsForm::Start() { Refresh(); }
// Not at once: showing or hiding the button while its screen is being switched on would change the
// very branch being switched on. The next frame is soon enough.
void ButtonPrivacyOptionsForm::OnEnable() { refreshPending_ = true; }
void ButtonPrivacyOptionsForm::Update() {
    if (refreshPending_) Refresh();
}

void ButtonPrivacyOptionsForm::Refresh() {
    refreshPending_ = false;
    const bool required = PrivacyOptionsRequired();
    interactable_ = required;
    GameObject* button = Button();
    if (auto* control = button->GetComponent<tw::Button>()) control->SetInteractable(required);
    // Hiding this object's own button would stop this component's callbacks too, which is what a
    // hidden button should do.
    button->SetActive(required);
}

void ButtonPrivacyOptionsForm::OnPointerClick(const PointerEventData& e) {
    (void)e;
    ShowPrivacyOptionsForm();
}

void ButtonPrivacyOptionsForm::ShowPrivacyOptionsForm() {
    if (!interactable_ || formOpen_) return;
    formOpen_ = true;
    Ref<ButtonPrivacyOptionsForm> self(this);
    ConsentService::Get().ShowPrivacyOptionsForm([self](std::optional<FormError> error) {
        ButtonPrivacyOptionsForm* b = self.Get();
        if (!b) return;
        b->formOpen_ = false;
        if (error) Log::Warning("Privacy options form: " + error->Message);
        b->Refresh();
    });
}

}  // namespace tw
