#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/Prefab.h"
#include "game/core/GameConfig.h"
#include "game/core/SkinData.h"

namespace tw {

class Camera;
class SpriteRenderer;

// The game-wide manager that survives scene changes: frame rate and camera fit, the save record at
// start and on return from the background, the level tables, the skin catalogue, the shared effect
// templates and the level backgrounds.
class GameManager : public Behaviour {
public:
    static inline GameManager* Instance = nullptr;
    CharacterSkinData characterSkinDataStore;
    std::vector<int> Coin_Per_Level;      // coins paid for winning each level
    std::vector<bool> Level_Get_Pieces;   // whether a level holds a puzzle piece
    Prefab FxSmokeLava;
    Prefab FxSmokeLavaWater;
    Prefab FxBreakBubble;
    Prefab FxChestBurn;
    std::string Piece_Active;             // sprite of a collected piece
    std::string Piece_Off;                // sprite of a piece still to find
    Ref<SpriteRenderer> BackGround;       // the level background layer of the persistent scene
    std::array<std::string, 4> LstBackGround;  // by level band

    // Index of the background for a level: 0–24 → 0, 25–49 → 1, 50–74 → 2, 75 and above → 3.
    static int BackGroundIndex(int level);
    void SetBackGround();
    void OptimizeGame();
    static void SetCamera();
    // The narrow-screen rule: below 9:16 the half-height grows so that 3.6 units stay visible each side.
    static void FitCamera(Camera* camera, float aspect);

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    static void Reflect(TypeInfo<GameManager>& t);
};

// Fits extra cameras to narrow screens with the main camera's aspect.
class CameraScreenSolution : public Behaviour {
public:
    std::vector<Ref<Camera>> lstCamera;
    void Start() override;
    static void Reflect(TypeInfo<CameraScreenSolution>& t);
};

}  // namespace tw
