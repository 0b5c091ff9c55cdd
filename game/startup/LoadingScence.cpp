/*
 * Carries the player from consent to the main scene. InitLoading picks one of three paths:
 * straight to the main scene, a timed wait without the age gate, or four one-second status steps
 * that lead to the gate while ConfirmYear is 0 and to the ads afterwards. The main scene loads
 * with its activation held, so each path has to reach ActivateMainScene, directly or through an ad
 * callback. After the gate, ContinueLoadGame takes the sequence up again.
 */
#include "game/startup/LoadingScence.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/services/DirectAds.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/services/API.h"
#include "game/services/AdmobManager.h"
#include "game/services/FireBaseRemoteConfig.h"
#include "game/startup/UMPManager.h"

namespace tw {

void LoadingScence::Reflect(TypeInfo<LoadingScence>& t) {
    t.Field("ShowPanelYearOld", &LoadingScence::ShowPanelYearOld)
        .Field("PanelChooseYear", &LoadingScence::PanelChooseYear)
        .Field("LoadingBar", &LoadingScence::LoadingBar)
        .Field("TxtInitData", &LoadingScence::TxtInitData)
        .Field("TxtLoading1", &LoadingScence::TxtLoading1)
        .Field("TxtLoading2", &LoadingScence::TxtLoading2)
        .Field("TxtLoading3", &LoadingScence::TxtLoading3)
        .Field("StringInitData", &LoadingScence::StringInitData)
        .Op("InitLoading", &LoadingScence::InitLoading)
        .Op("ContinueLoadGame", &LoadingScence::ContinueLoadGame)
        .Op("LoadScene", &LoadingScence::LoadScene)
        .Op("LoadGame", &LoadingScence::LoadGame)
        .Op("OpenAppLoading", &LoadingScence::OpenAppLoading)
        .Op("LoadSceneNotShowYearOld", &LoadingScence::LoadSceneNotShowYearOld);
}
REGISTER_COMPONENT(LoadingScence);

namespace {
KeyValueStore& Store() {
    return KeyValueStore::Current();
}
}  // namespace

void LoadingScence::Awake() {
    Time::targetFrameRate = 60;
    // Pads or cuts the list to four entries, one for each status step of LoadScene; added ones are
    // blank.
    StringInitData.resize(4);
}

void LoadingScence::Start() {
    // Entered again (the updating or quit screen): consent and the SDKs ran at the launch, so nothing
    // else would start this scene's loading.
    if (UMPManager::Instance && UMPManager::Instance->AdsStarted()) InitLoading();
}

void LoadingScence::InitLoading() {
    if (started_) return;
    // Set before any path starts, because both Start and UMPManager::InitAds may call this; a
    // second run would load the main scene twice and count the open twice.
    started_ = true;
    if (SkipToMain) {
        LoadStraightToMain();
        return;
    }
    if (!ShowPanelYearOld) {
        StartSequence(LoadSceneNotShowYearOld());
        return;
    }
    StartSequence(LoadScene());
    // Caption 1 stays up until LoadScene reaches its second status step, or until the gate hides
    // it.
    ShowCaption(1);
    if (API* api = API::Instance) api->HideBanner();
    if (PanelChooseYear) PanelChooseYear->SetActive(false);
}

void LoadingScence::BeginLoad() {
    async = SceneManager::LoadSceneAsync(1);
    // Holds the loaded scene back until ActivateMainScene; without this it could open in the
    // middle of the status texts or the gate.
    if (async) async->allowSceneActivation = false;
}

void LoadingScence::AddCountOpen() {
    Store().SetInt(kCountOpenKey, Store().GetInt(kCountOpenKey, 0) + 1);
    Store().Save();
}

void LoadingScence::RestartLoadingBar() {
    if (GameObject* bar = LoadingBar.Get()) {
        // Switching off and on makes LoadingBarFill run OnEnable again, which empties the fill.
        bar->SetActive(false);
        bar->SetActive(true);
    }
}

void LoadingScence::ShowStatus(int index) {
    if (Text* text = TxtInitData.Get())
        text->SetText(index < static_cast<int>(StringInitData.size()) ? StringInitData[index] : std::string());
}

void LoadingScence::ShowCaption(int caption) {
    const Ref<GameObject>* captions[] = {&TxtLoading1, &TxtLoading2, &TxtLoading3};
    // Captions count from 1: for 2, the object at index 1 is shown and the other two are hidden; 0
    // matches none of them.
    for (int i = 0; i < 3; ++i)
        if (GameObject* go = captions[i]->Get()) go->SetActive(caption == i + 1);
}

void LoadingScence::RefreshRemoteConfig() {
    if (API* api = API::Instance)
        if (FireBaseRemoteConfig* remote = api->FireBaseRemoteConfig.Get()) remote->RefreshProperties();
}

void LoadingScence::ActivateMainScene() {
    if (async) async->allowSceneActivation = true;
}

// The waits run on real time: a loading scene entered from a paused level still moves on.
Sequence LoadingScence::LoadScene() {
    BeginLoad();
    AddCountOpen();
    const int confirmYear = Store().GetInt(kConfirmYearKey, 0);
    RestartLoadingBar();
    if (confirmYear == 0) {
        // Stored before the gate shows, so that it is shown at most once per installation.
        Store().SetInt(kConfirmYearKey, 1);
        Store().Save();
        for (int i = 0; i < 4; ++i) {
            ShowStatus(i);
            co_await WaitReal(kStepSeconds);
        }
        RefreshRemoteConfig();
        if (PanelChooseYear) PanelChooseYear->SetActive(true);
        ShowCaption(0);
        co_return;  // the age gate goes on with ContinueLoadGame
    }
    for (int i = 0; i < 4; ++i) {
        ShowStatus(i);
        if (i == 1) ShowCaption(2);
        if (i == 3) ShowCaption(3);
        co_await WaitReal(kStepSeconds);
    }
    RefreshRemoteConfig();
    EndAd();
}

void LoadingScence::ContinueLoadGame() {
    // A call during the wait drops the running sequence and starts its three seconds over, so that
    // EndAd is not reached twice.
    StopSequence(loadGame_);
    loadGame_ = StartSequence(LoadGame());
}

Sequence LoadingScence::LoadGame() {
    RestartLoadingBar();
    if (Text* text = TxtInitData.Get()) text->SetText(kThanksText);
    ShowCaption(2);
    if (API* api = API::Instance) api->ShowBannerMax();
    co_await WaitReal(kAfterGateSeconds);
    EndAd();
}

void LoadingScence::EndAd() {
    AdmobManager* admob = API::Instance ? API::Instance->AdmobManager.Get() : nullptr;
    if (admob && admob->Interstitial && admob->Interstitial->CanShowAd()) {
        // The callback holds a Ref and looks the controller up again, since the ad may close after
        // this scene has gone.
        Ref<LoadingScence> self(this);
        admob->ShowFull([self] {
            if (LoadingScence* l = self.Get()) l->StartSequence(l->OpenAppLoading());
        });
        return;
    }
    AppOpenThenActivate();
}

void LoadingScence::AppOpenThenActivate() {
    Ref<LoadingScence> self(this);
    auto activate = [self] {
        // The banner is asked for even if this controller is gone; only the activation needs it.
        if (API* api = API::Instance) api->ShowBannerMax();
        if (LoadingScence* l = self.Get()) l->ActivateMainScene();
    };
    AdmobManager* admob = API::Instance ? API::Instance->AdmobManager.Get() : nullptr;
    if (!admob) {
        // Without the ad manager nothing would call back, so the main scene is let in here.
        activate();
        return;
    }
    admob->IsShowOpenApp = true;
    admob->ShowAppOpenAd(activate);
}

Sequence LoadingScence::OpenAppLoading() {
    RestartLoadingBar();
    ShowCaption(3);
    co_await WaitReal(kAfterGateSeconds);
    AppOpenThenActivate();
}

Sequence LoadingScence::LoadSceneNotShowYearOld() {
    AddCountOpen();
    BeginLoad();
    co_await WaitReal(kNoGateSeconds);
    RefreshRemoteConfig();
    // AddCountOpen has already counted this start: the first reads 1 and skips the ad, the second
    // reads 2 and gets to it.
    if (Store().GetInt(kCountOpenKey, 0) > 1) {
        AppOpenThenActivate();
        co_return;
    }
    if (API* api = API::Instance) api->ShowBannerMax();
    ActivateMainScene();
}

void LoadingScence::LoadStraightToMain() {
    AddCountOpen();
    // The load has to begin before ActivateMainScene, which does nothing while async is empty.
    BeginLoad();
    RefreshRemoteConfig();
    ActivateMainScene();
}

}  // namespace tw
