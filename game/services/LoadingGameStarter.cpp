#include "game/services/LoadingGameStarter.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/services/ConsentService.h"
#include "engine/reflect/TypeInfo.h"
#include "game/services/API.h"
#include "game/services/AdmobManager.h"
#include "game/services/AppsFlyerManager.h"
#include "game/services/MaxManager.h"

namespace tw {

void LoadingGameStarter::Start() { StartSequence(StartServicesThenLoad()); }

Sequence LoadingGameStarter::StartServicesThenLoad() {
    co_await NextFrame();
    // The consent answer comes first: it says, among other things, whether the settings must offer
    // the privacy options. A failed update starts the services all the same.
    auto answered = std::make_shared<bool>(false);
    ConsentService::Get().Update({}, [answered](std::optional<FormError> error) {
        if (error) {
            Log::Warning("Consent information update: " + error->Message);
            *answered = true;
            return;
        }
        ConsentService::Get().LoadAndShowConsentFormIfRequired([answered](std::optional<FormError>) { *answered = true; });
    });
    while (!*answered) co_await NextFrame();
    if (API* api = API::Instance) {
        if (AppsFlyerManager* attribution = api->AppsFlyerManager.Get()) attribution->InitAppsFlyer();
        if (AdmobManager* admob = api->AdmobManager.Get()) admob->InitAdMob();
        if (MaxManager* max = api->Max.Get()) max->InitMax();
    }
    loading_ = SceneManager::LoadSceneAsync(1);
}

void LoadingGameStarter::Reflect(TypeInfo<LoadingGameStarter>& t) { (void)t; }

REGISTER_COMPONENT(LoadingGameStarter);

}  // namespace tw
