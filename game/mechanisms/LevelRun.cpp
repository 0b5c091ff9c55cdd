#include "game/mechanisms/LevelRun.h"

#include <algorithm>

#include "game/services/API.h"
#include "game/services/RateManager.h"

#include "engine/core/GameObject.h"
#include "game/startup/LoadingScence.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Replay.h"
#include "game/core/GameConfig.h"
#include "game/core/SaveLoadData.h"
#include "game/hero/HeroController.h"
#include "game/ui/PanelLoading.h"
#include "game/ui/PopupTypes.h"
#include "game/ui/UiManager.h"

namespace tw {
namespace {

constexpr int kMaxLoadFrames = 600;
constexpr int kMaxServiceFrames = 300;
constexpr float kFrame = 1.0f / 60.0f;

bool RunUntilActive(const std::string& scene, std::string& error) {
    for (int frame = 0; frame < kMaxLoadFrames; ++frame) {
        if (SceneManager::GetActiveScene() && SceneManager::GetActiveScene()->name() == scene) return true;
        Engine::Get().RunFrames(1, kFrame);
    }
    error = "scene \"" + scene + "\" did not open (still on \"" +
            (SceneManager::GetActiveScene() ? SceneManager::GetActiveScene()->name() : std::string()) + "\")";
    return false;
}

}  // namespace

bool LevelRun::Start(int level, std::string& error) {
    if (level < 0 || level >= GameConfig::MAX_LEVEL) {
        error = "level " + std::to_string(level) + " is outside 0 to " +
                std::to_string(GameConfig::MAX_LEVEL - 1);
        return false;
    }
    // The start scene first, as the game starts: it starts the ad, analytics and attribution
    // services, then opens the main scene, whose game manager applies the save.
    // Its consent step and SDK start-up run as always; the loading itself goes straight to the main
    // scene, without status texts, age gate or end ad.
    const std::string start = SceneManager::NameOf(0);
    LoadingScence::SkipToMain = true;
    const bool opened = !start.empty() && SceneManager::LoadSceneNow(start);
    if (!opened) {
        LoadingScence::SkipToMain = false;
        error = "the start scene \"" + start + "\" does not open (see the log above)";
        return false;
    }
    Engine& engine = Engine::Get();
    const bool mainOpened = RunUntilActive(SceneManager::NameOf(1), error);
    LoadingScence::SkipToMain = false;
    if (!mainOpened) return false;
    if (!UiManager::Instance) {
        error = "the main scene has no popup manager";
        return false;
    }
    // A player spends a moment on the home screen; by then the analytics have started, and the
    // level's start and end are counted. Services told to fail never start: the level opens anyway.
    for (int frame = 0; frame < kMaxServiceFrames && !API::AnalyticsReady(); ++frame) engine.RunFrames(1, kFrame);
    engine.RunFrames(1, kFrame);
    UiManager::Instance->ClearPopup();  // the story or home screen of the first start
    SaveLoadData::Data.CurrentLevel = level;
    SaveLoadData::SaveData();
    UiManager::Instance->ShowPopup<PanelLoading>();
    return RunUntilActive(GameConfig::LevelSceneName(level), error);
}

LevelRun::Outcome LevelRun::Current() {
    UiManager* ui = UiManager::Instance;
    if (!ui) return Outcome::Running;
    if (ui->HasShowPopup<PanelLose>()) return Outcome::Lose;
    if (ui->HasShowPopup<PanelWin>() || RateManager::Showing() ||
        ui->HasShowPopup<PanelCharacterStoreInfo>() || ui->HasShowPopup<PanelUpdating>())
        return Outcome::Win;
    return Outcome::Running;
}

LevelRun::Playback::Playback(const Replay& replay, int maxFrames)
    : length_(maxFrames >= 0 ? maxFrames : std::max(1, replay.length())) {
    Engine::Get().System<ReplayPlayer>().Play(replay);
}

bool LevelRun::Playback::Step() {
    if (Over()) return false;
    Engine::Get().RunFrames(1, kFrame);
    played_.outcome = Current();
    ++played_.frames;
    return true;
}

LevelRun::Played LevelRun::Play(const Replay& replay, int maxFrames,
                                const std::function<void(int frame)>& afterFrame) {
    Playback playback(replay, maxFrames);
    while (playback.Step())
        if (afterFrame) afterFrame(playback.played().frames - 1);
    return playback.played();
}

void LevelRun::CloseScreens() {
    // Hiding the rating popup would open the win popup; taking it away ends its part at once.
    if (RateManager* rate = RateManager::Showing()) Object::Destroy(rate->gameObject());
    if (UiManager::Instance) UiManager::Instance->ClearPopup();
}

const char* LevelRun::Name(Outcome outcome) {
    switch (outcome) {
        case Outcome::Win:
            return "win";
        case Outcome::Lose:
            return "lose";
        case Outcome::Running:
            break;
    }
    return "still running";
}

std::string LevelRun::HeroSummary() {
    HeroController* hero = HeroController::Instance;
    if (!hero) return "no hero in the scene";
    const Vector3 p = hero->transform()->position();
    char at[64];
    std::snprintf(at, sizeof at, " at (%.2f, %.2f)", p.x, p.y);
    return "hero " + HeroStateName(hero->HeroState) + at + (hero->IsWin() ? ", won" : "") +
           (hero->IsLock ? ", locked" : "");
}

}  // namespace tw
