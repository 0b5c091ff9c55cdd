#include "game/services/LoadingGameStarter.h"

#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeInfo.h"
#include "game/services/API.h"
#include "game/services/AdmobManager.h"
#include "game/services/AppsFlyerManager.h"
#include "game/services/MaxManager.h"

namespace tw {

void LoadingGameStarter::Start() { StartSequence(StartServicesThenLoad()); }

Sequence LoadingGameStarter::StartServicesThenLoad() {
    co_await NextFrame();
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
