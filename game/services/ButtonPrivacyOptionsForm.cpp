#include "game/services/ButtonPrivacyOptionsForm.h"

#include "engine/core/Log.h"
#include "engine/services/ConsentService.h"

namespace tw {

REGISTER_COMPONENT(ButtonPrivacyOptionsForm);

namespace {
bool PrivacyOptionsRequired() {
    return ConsentService::Get().PrivacyOptionsRequirement() == PrivacyOptionsRequirementStatus::Required;
}
}  // namespace

void ButtonPrivacyOptionsForm::Start() {
    const bool required = PrivacyOptionsRequired();
    // Hiding this object's own button would stop this component's callbacks too, which is what a
    // hidden button should do.
    Button()->SetActive(required);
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
        b->interactable_ = PrivacyOptionsRequired();
    });
}

}  // namespace tw
