/*
 * Takes a launch from the consent request to the running SDKs. Start sends the request, its
 * callback has the form shown if one is required, and a frame later InitAds starts attribution,
 * the two ad networks and the waiting LoadingScence. Consent errors are logged and do not break
 * the chain, since the first loading hangs on its end. The instance outlives scene changes.
 */
#include "game/startup/UMPManager.h"

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/DirectAds.h"
#include "engine/services/ServiceKeys.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/API.h"
#include "game/services/AdmobManager.h"
#include "game/services/AppsFlyerManager.h"
#include "game/services/MaxManager.h"
#include "game/startup/ChooseYear.h"
#include "game/startup/LoadingScence.h"

namespace tw {

void UMPManager::Reflect(TypeInfo<UMPManager>& t) {
    t.Field("TestUMP", &UMPManager::TestUMP)
        .Field("LoadingScence", &UMPManager::LoadingScence)
        .Op("InitAds", &UMPManager::InitAds);
}
REGISTER_COMPONENT(UMPManager);

void UMPManager::Awake() {
    if (Instance && Instance != this) {
        // Consent is not asked again; a loading still waiting for it goes on with this scene's.
        if (!Instance->adsStarted_ && LoadingScence) Instance->LoadingScence = LoadingScence;
        Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    Engine::Get().DontDestroyOnLoad(gameObject());
}

void UMPManager::OnDestroy() {
    // A destroyed copy must not clear the surviving manager's pointer.
    if (Instance == this) Instance = nullptr;
}

bool UMPManager::RecordedUnderAge() {
    const KeyValueStore& store = KeyValueStore::Current();
    if (!store.HasKey(ChooseYear::kYearKey)) return false;  // never asked: nothing to report
    // Compares calendar years, not birthdays: in 2025, a stored 2010 gives 15 and is tagged, while
    // 2009 gives 16 and is not.
    return Clock::Now().year - store.GetInt(ChooseYear::kYearKey) < kAgeOfConsent;
}

void UMPManager::Start() {
    // A copy that Awake has marked for destruction must not send a second request.
    if (Instance != this) return;
    DirectAds::Get().SetRaiseAdEventsOnMainThread(true);
    ConsentRequestParameters request;
    request.TagForUnderAgeOfConsent = RecordedUnderAge();
    if (TestUMP) {
        request.debugGeography = DebugGeography::EEA;
        request.testDeviceHashedIds.push_back(ServiceKeys::Current().consentTestDeviceId);
    }
    Ref<UMPManager> self(this);
    ConsentService::Get().Update(request, [self](std::optional<FormError> error) {
        if (UMPManager* m = self.Get()) m->OnConsentInfoUpdated(std::move(error));
    });
}

void UMPManager::OnConsentInfoUpdated(std::optional<FormError> consentError) {
    if (consentError) {
        Log::Warning("Consent: " + consentError->Message);
        StartSequence(InitAdsNextFrame());
        return;
    }
    Ref<UMPManager> self(this);
    ConsentService::Get().LoadAndShowConsentFormIfRequired([self](std::optional<FormError> formError) {
        UMPManager* m = self.Get();
        if (!m) return;
        if (formError) Log::Warning("Consent form: " + formError->Message);
        m->StartSequence(m->InitAdsNextFrame());
    });
}

Sequence UMPManager::InitAdsNextFrame() {
    co_await NextFrame();
    InitAds();
}

void UMPManager::InitAds() {
    if (adsStarted_) return;
    // Set first so that a second call does nothing; LoadingScence::Start also reads it to learn
    // that a later loading scene may begin by itself.
    adsStarted_ = true;
    if (API* api = API::Instance) {
        if (tw::AppsFlyerManager* attribution = api->AppsFlyerManager.Get()) attribution->InitAppsFlyer();
        if (AdmobManager* admob = api->AdmobManager.Get()) admob->InitAdMob();
        if (MaxManager* max = api->Max.Get()) max->InitMax();
    }
    // Comes last, so that the SDK starts have been called before the loading reaches for banners
    // and ads.
    if (tw::LoadingScence* loading = LoadingScence.Get()) loading->InitLoading();
}

}  // namespace tw
