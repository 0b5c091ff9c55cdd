#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

class AsyncOperation;
class Text;

// The loading scene's controller: loads the main scene in the background with its activation held
// back while the loading bar and status texts run, shows the age gate in the middle of the very first
// start, and lets the main scene open only after the second network's interstitial or app-open ad
// has been shown or skipped.
class LoadingScence : public Behaviour {
public:
    static constexpr const char* kCountOpenKey = "CountOpen";      // starts of the loading sequence
    static constexpr const char* kConfirmYearKey = "ConfirmYear";  // 1 once the age gate was reached
    static constexpr const char* kThanksText = "Thanks for watching video ...!";
    static constexpr float kStepSeconds = 1.0f;    // each status text
    static constexpr float kAfterGateSeconds = 3.0f;
    static constexpr float kNoGateSeconds = 4.0f;  // the path without the age gate

    // Tools that play a level straight away (`tapwalk play`, tests, benchmarks): consent and the SDKs
    // start as always, then the main scene opens as soon as it has loaded, without status texts, age
    // gate or end ad.
    static inline bool SkipToMain = false;

    std::shared_ptr<AsyncOperation> async;
    bool ShowPanelYearOld = true;
    Ref<GameObject> PanelChooseYear;
    Ref<GameObject> LoadingBar;
    Ref<Text> TxtInitData;
    Ref<GameObject> TxtLoading1, TxtLoading2, TxtLoading3;
    std::vector<std::string> StringInitData{"", "", "", ""};

    void Awake() override;
    void Start() override;

    // Called by the consent manager once the SDKs are started; runs once per loading scene.
    void InitLoading();
    // Called by the age gate: the loading goes on (again, if it already did).
    void ContinueLoadGame();

    Sequence LoadScene();
    Sequence LoadGame();
    Sequence OpenAppLoading();
    Sequence LoadSceneNotShowYearOld();

    // The main scene opens as soon as it has loaded.
    void ActivateMainScene();
    bool Started() const { return started_; }

    static void Reflect(TypeInfo<LoadingScence>& t);

private:
    void LoadStraightToMain();
    void BeginLoad();
    void AddCountOpen();
    void RestartLoadingBar();
    void ShowStatus(int index);
    void ShowCaption(int caption);  // 1, 2 or 3; 0 hides all three
    // The end of every path: the second network's interstitial, else its app-open ad.
    void EndAd();
    void AppOpenThenActivate();
    void RefreshRemoteConfig();

    SequenceHandle loadGame_;
    bool started_ = false;
};

}  // namespace tw
