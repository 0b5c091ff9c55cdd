#pragma once
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/services/ConsentService.h"

namespace tw {

class LoadingScence;

// Asks for advertising consent before anything else, then starts the attribution SDK and both ad
// networks, then the loading. Runs once per launch: a copy in a loading scene entered again removes
// itself, and that scene's loading starts on its own (LoadingScence::Start).
class UMPManager : public Behaviour {
public:
    static constexpr int kAgeOfConsent = 16;  // years; younger players are tagged under age

    static inline UMPManager* Instance = nullptr;
    bool TestUMP = false;  // consent in test mode: debug geography in the EEA, the test device
    Ref<tw::LoadingScence> LoadingScence;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnConsentInfoUpdated(std::optional<FormError> consentError);
    void InitAds();
    // The SDKs have been started this launch.
    bool AdsStarted() const { return adsStarted_; }

    // What the age gate recorded: the stored birth year is under the age of consent this year.
    static bool RecordedUnderAge();

    static void Reflect(TypeInfo<UMPManager>& t);

private:
    Sequence InitAdsNextFrame();
    bool adsStarted_ = false;
};

}  // namespace tw
