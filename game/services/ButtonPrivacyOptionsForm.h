#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

// The settings button that reopens the consent service's privacy options. It is shown only when the
// consent service says privacy options are required, and pressable again after the form closes only
// while they still are. A press arrives as a pointer click on this object or through the
// "ShowPrivacyOptionsForm" operation wired to a button.
class ButtonPrivacyOptionsForm : public Behaviour {
public:
    Ref<GameObject> _privacyButton;  // the button object; this object when not set

    void Start() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerClick(const PointerEventData& e) override;

    void ShowPrivacyOptionsForm();
    bool interactable() const { return interactable_; }

    static void Reflect(TypeInfo<ButtonPrivacyOptionsForm>& t) {
        t.Field("_privacyButton", &ButtonPrivacyOptionsForm::_privacyButton)
            .Op("ShowPrivacyOptionsForm", &ButtonPrivacyOptionsForm::ShowPrivacyOptionsForm);
    }

private:
    GameObject* Button() const { return _privacyButton ? _privacyButton.Get() : gameObject(); }
    bool interactable_ = true;
    bool formOpen_ = false;
};

}  // namespace tw
