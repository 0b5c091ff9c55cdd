/*
 * Tracks consent as a status that an update sets to required or not required, and that closing a
 * form turns into obtained. Update has to succeed before the consent form can be asked for, and it
 * also decides whether the privacy options form is available. Answers come back through the
 * service loop, even for immediate refusals, so a caller is not re-entered from inside its own
 * call. Queued work checks a weak reference to alive_ before touching the service.
 */
#include "engine/services/ConsentService.h"

#include "engine/services/AdOverlay.h"
#include "engine/services/AdsSettings.h"
#include "engine/services/EventTable.h"
#include "engine/services/ServiceLoop.h"

namespace tw {

ConsentService::ConsentService() = default;
ConsentService::~ConsentService() {
    *alive_ = false;
}

void ConsentService::Update(const ConsentRequestParameters& parameters, Answer answer) {
    lastRequest_ = parameters;
    const ConsentBehaviour& c = AdsSettings::Current().consent;
    std::weak_ptr<bool> alive = alive_;
    // Either source is enough: the setting, or a request whose debug geography is EEA.
    const bool inEea = c.formRequired || parameters.debugGeography == DebugGeography::EEA;
    ServiceLoop::Get().PostAfter(
        c.latency, [this, alive, answer, inEea, underAge = parameters.TagForUnderAgeOfConsent, error = c.updateError, privacy = c.privacyOptionsRequired] {
            if (alive.expired()) return;
            // A failed update leaves updated_, status_ and privacy_ as they were.
            if (!error.empty()) {
                EventTable::Get().Record(Source, "info_update_failed");
                if (answer) answer(FormError{1, error});
                return;
            }
            updated_ = true;
            // Consent already obtained survives a later update; the form_required value recorded
            // below is then 0.
            if (status_ != ConsentStatus::Obtained)
                status_ = inEea ? ConsentStatus::Required : ConsentStatus::NotRequired;
            EventTable::Get().Record(Source, "info_updated",
                                     {{"form_required", status_ == ConsentStatus::Required ? 1 : 0},
                                      {"under_age", underAge ? 1 : 0}});
            privacy_ = privacy ? PrivacyOptionsRequirementStatus::Required
                               : PrivacyOptionsRequirementStatus::NotRequired;
            if (answer) answer(std::nullopt);
        });
}

void ConsentService::ShowForm(const std::string& title, Answer answer, bool grants) {
    std::weak_ptr<bool> alive = alive_;
    AdOverlay::Presentation p;
    p.title = title;
    p.network = "consent";
    p.countdown = 1.0f;
    p.closableEarly = true;
    p.form = true;
    // The flag passed on closing is ignored, so closing the form early grants consent as well.
    p.onClose = [this, alive, answer, grants](bool) {
        ServiceLoop::Get().Post([this, alive, answer, grants] {
            if (alive.expired()) return;
            if (grants) status_ = ConsentStatus::Obtained;
            EventTable::Get().Record(Source, "form_closed");
            if (answer) answer(std::nullopt);
        });
    };
    // Present returns 0 when it cannot show the form; formsShown_ then stays unchanged and the
    // caller gets error 2.
    if (AdOverlay::Get().Present(std::move(p)) == 0) {
        ServiceLoop::Get().Post([alive, answer] {
            if (!alive.expired() && answer) answer(FormError{2, "another form or ad is on screen"});
        });
        return;
    }
    ++formsShown_;
}

void ConsentService::LoadAndShowConsentFormIfRequired(Answer answer) {
    std::weak_ptr<bool> alive = alive_;
    if (!updated_) {
        ServiceLoop::Get().Post([alive, answer] {
            if (!alive.expired() && answer) answer(FormError{3, "consent information was not updated first"});
        });
        return;
    }
    // Obtained and not required both succeed without a form.
    if (status_ != ConsentStatus::Required) {
        ServiceLoop::Get().Post([alive, answer] {
            if (!alive.expired() && answer) answer(std::nullopt);
        });
        return;
    }
    ShowForm("Consent form", std::move(answer), true);
}

void ConsentService::ShowPrivacyOptionsForm(Answer answer) {
    if (privacy_ != PrivacyOptionsRequirementStatus::Required) {
        std::weak_ptr<bool> alive = alive_;
        ServiceLoop::Get().Post([alive, answer] {
            if (!alive.expired() && answer) answer(FormError{4, "privacy options are not required"});
        });
        return;
    }
    // Closing this form also sets the status to obtained.
    ShowForm("Privacy options", std::move(answer), true);
}

}  // namespace tw
