#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

// The settings button that reopens the consent service's privacy options. It is shown, and
// pressable, only while the consent service says privacy options are required: looked at each time
// its screen opens and again when the form closes. A press arrives as a pointer click on this object
// or through the "ShowPrivacyOptionsForm" operation wired to a button. With the button on a child
// (_privacyButton) this object stays active and can show the button again on a later opening.
class ButtonPrivacyOptionsForm : public Behaviour {
public:
    Ref<GameObject> _privacyButton;  // the button object; this object when not set

    void Start() override;
    void OnEnable() override;
    void Update() override;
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
    void Refresh();  // shown and pressable exactly while privacy options are required
    bool interactable_ = true;
    bool formOpen_ = false;
    bool refreshPending_ = false;
};

}  // namespace tw
