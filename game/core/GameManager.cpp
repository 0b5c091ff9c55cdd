/*
 * Sets up what outlives scenes: frame pacing, camera fit, the save record and the level
 * background. The first manager to wake claims Instance, tunes the frame rate and camera, then
 * loads the record; a later one destroys its own object before touching any of that. The camera
 * rule is static, so the second component can apply it to extra cameras.
 */
#include "game/core/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/SaveLoadData.h"

namespace tw {

// Negative levels also give 0, so the result always fits the four entries of LstBackGround.
int GameManager::BackGroundIndex(int level) {
    if (level < 25) return 0;
    if (level < 50) return 1;
    if (level < 75) return 2;
    return 3;
}

void GameManager::Awake() {
    if (Instance && Instance != this) {
        Object::Destroy(gameObject());
        // Destroy doesn't end this method; without the return a duplicate would take over Instance
        // and reload the record in mid-game.
        return;
    }
    Engine::Get().DontDestroyOnLoad(gameObject());
    Instance = this;
    OptimizeGame();
    // Loading comes first, since saving first would write out the record as it stood before the
    // stored one was read.
    SaveLoadData::LoadData();
    SaveLoadData::SaveData();
}

void GameManager::OnDestroy() {
    // Keeps a departing duplicate from clearing the pointer to the live manager.
    if (Instance == this) Instance = nullptr;
}

void GameManager::OptimizeGame() {
    Time::vSyncCount = 0;
    Time::targetFrameRate = 60;
    SetCamera();
}

void GameManager::FitCamera(Camera* camera, float aspect) {
    // Half-width is size times aspect, so 3.6 / aspect holds it at 3.6: aspect 0.5 gives size 7.2.
    // From 0.5625 up the camera keeps the size it has, even one set by an earlier narrow fit.
    if (camera && aspect > 0 && aspect < 0.5625f) camera->orthographicSize = 3.6f / aspect;
}

void GameManager::SetCamera() {
    Camera* main = Camera::main();
    if (main) FitCamera(main, main->aspect());
}

void GameManager::SetBackGround() {
    SpriteRenderer* bg = BackGround.Get();
    if (!bg) return;
    // Reads the record's CurrentLevel, so that must be set before the call; level 30 takes entry
    // 1.
    bg->sprite = LstBackGround[static_cast<size_t>(BackGroundIndex(SaveLoadData::Data.CurrentLevel))];
}

void GameManager::OnApplicationPause(bool paused) {
    // Going to the background keeps what the player had: the reload on return reads it back.
    if (paused) {
        SaveLoadData::SaveData();
    } else {
        SaveLoadData::LoadData();
    }
}

void GameManager::Reflect(TypeInfo<GameManager>& t) {
    t.Field("characterSkinDataStore", &GameManager::characterSkinDataStore)
        .Field("Coin_Per_Level", &GameManager::Coin_Per_Level)
        .Field("Level_Get_Pieces", &GameManager::Level_Get_Pieces)
        .Field("FxSmokeLava", &GameManager::FxSmokeLava)
        .Field("FxSmokeLavaWater", &GameManager::FxSmokeLavaWater)
        .Field("FxBreakBubble", &GameManager::FxBreakBubble)
        .Field("FxChestBurn", &GameManager::FxChestBurn)
        .Field("Piece_Active", &GameManager::Piece_Active)
        .Field("Piece_Off", &GameManager::Piece_Off)
        .Field("BackGround", &GameManager::BackGround)
        .Field("LstBackGround", &GameManager::LstBackGround)
        .Op("SetBackGround", &GameManager::SetBackGround)
        .Op("OptimizeGame", &GameManager::OptimizeGame);
}

REGISTER_COMPONENT(GameManager);

void CameraScreenSolution::Start() {
    Camera* main = Camera::main();
    if (!main) return;
    // An empty reference in the list is skipped by FitCamera's own null check.
    for (auto& c : lstCamera) GameManager::FitCamera(c.Get(), main->aspect());
}

void CameraScreenSolution::Reflect(TypeInfo<CameraScreenSolution>& t) {
    t.Field("lstCamera", &CameraScreenSolution::lstCamera);
}

REGISTER_COMPONENT(CameraScreenSolution);

}  // namespace tw
