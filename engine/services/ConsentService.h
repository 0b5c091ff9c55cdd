#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace tw {

// Stand-in for the direct network's consent service: a consent-information update, the consent form
// when it is required, and the privacy options form. Forms are full-screen placeholders of the
// overlay. Whether a form is required, and whether the update fails, is set by AdsSettings::consent;
// a consent given stays given for the rest of the run.
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
    DebugGeography debugGeography = DebugGeography::Disabled;  // EEA makes the form required
    std::vector<std::string> testDeviceHashedIds;
};

struct FormError {
    int ErrorCode = 0;
    std::string Message;
};

class ConsentService : public EngineSystem {
public:
    static constexpr const char* Source = "consent";  // its records in the event table
    using Answer = std::function<void(std::optional<FormError>)>;

    ConsentService();
    ~ConsentService() override;
    static ConsentService& Get() { return Engine::Get().System<ConsentService>(); }

    void Update(const ConsentRequestParameters& parameters, Answer answer);
    // Shows the form when consent is required and not yet given; answers when it is closed, or at
    // once when no form is needed.
    void LoadAndShowConsentFormIfRequired(Answer answer);
    void ShowPrivacyOptionsForm(Answer answer);

    ConsentStatus Status() const { return status_; }
    PrivacyOptionsRequirementStatus PrivacyOptionsRequirement() const { return privacy_; }
    bool CanRequestAds() const {
        return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
    }
    int FormsShown() const { return formsShown_; }
    const ConsentRequestParameters& LastRequest() const { return lastRequest_; }

private:
    void ShowForm(const std::string& title, Answer answer, bool grants);
    ConsentStatus status_ = ConsentStatus::Unknown;
    PrivacyOptionsRequirementStatus privacy_ = PrivacyOptionsRequirementStatus::Unknown;
    bool updated_ = false;
    int formsShown_ = 0;
    ConsentRequestParameters lastRequest_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tw
