// How a level ends from the hero's side: deadly contacts, the kill operations, the lose and victory
// sequences and the shield.
#include <algorithm>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/flow/Tweens.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pool.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/SaveLoadData.h"
#include "game/hero/HeroController.h"
#include "game/services/LogEventTolvan.h"
#include "game/services/RateManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/PopupTypes.h"
#include "game/ui/UiManager.h"

namespace tw {

namespace {
constexpr const char* kRateLevelKey = "level_show_rate";  // copied into the store by the remote configuration
constexpr int kRateLevelDefault = 1;
constexpr float kShieldSpeedUp = 1.2f;
constexpr float kShieldLength = 10.0f;  // seconds, counted in whole tint rounds of 0.6 s
constexpr float kShieldHalfRound = 0.3f;
constexpr float kCrushBoxHeight = 0.4f;
constexpr float kCrushSpeed = -1.0f;  // a ball slower than this rests on the hero instead

bool Tagged(const Collider2D* c, std::string_view tag) {
    return c && c->CompareTag(std::string(tag));
}

template <class T>
void Show(const std::any& data = {}) {
    if (UiManager* ui = UiManager::Instance) ui->ShowPopup<T>(data, {}, true, true);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Deadly contacts, first matching rule only

void HeroController::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    if (Tagged(other, GameConfig::Lava)) {
        if (IsShield) return;
        KillByLava();
        // Burnt where the lava took it: the body lies on the surface instead of sinking to the ground below.
        if (HeroState == tw::HeroState::Die_By_Lava) LieOnSurface(other->bounds().yMax());
        return;
    }
    if (Tagged(other, GameConfig::Fire)) {
        if (!IsShield) KillByFire();
        return;
    }
    if (Tagged(other, GameConfig::Trap)) {
        if (IsShield) return;
        // The trap freezes every mechanism of the level where it is.
        Tweens::KillAll();
        if (!IsDie()) ChangeState(tw::HeroState::Die);
        return;
    }
    if (Tagged(other, GameConfig::TrapLightning)) {
        if (IsShield) return;
        Tweens::KillAll();
        if (!IsDie()) ChangeState(tw::HeroState::Die_By_Lightning);
        return;
    }
    if (Tagged(other, GameConfig::RockBall)) {
        const Rigidbody2D* ball = other->attachedRigidbody();
        if (!ball || ball->velocity().y >= kCrushSpeed) return;
        CapsuleCollider2D* solid = _capsuleCollider2DCollision.Get();
        const Vector2 size{solid ? solid->size().x : 0.0f, kCrushBoxHeight};
        const Vector2 centre = possHit + Vector2(0, 1);
        const float angle = transform()->eulerAngles().z;
        for (Collider2D* c : Physics2D::OverlapBoxAll(centre, size, angle, layerHitRockBall))
            if (Tagged(c, GameConfig::RockBall)) {
                if (!IsDie()) ChangeState(tw::HeroState::Die);
                return;
            }
    }
}

// ---------------------------------------------------------------------------------------------
// Kill operations

void HeroController::KillByLava() {
    if (IsDie()) return;
    if (GameManager* gm = GameManager::Instance) {
        if (GameObject* smoke = Pool::Spawn(gm->FxSmokeLava, transform()->position(), Quaternion::identity()))
            Pool::Despawn(smoke, 2.0f);
    }
    PlaySound(&SoundManager::turtleFire);
    transform()->SetParent(nullptr, true);  // stops riding whatever carried it
    ChangeState(tw::HeroState::Die_By_Lava);
}

void HeroController::LieOnSurface(float surfaceY) {
    CapsuleCollider2D* solid = _capsuleCollider2DCollision.Get();
    const Rect body = solid ? solid->bounds() : Rect{};
    if (solid && body.height > 0) {
        Vector3 p = transform()->position();
        p.y += surfaceY - body.y;
        transform()->SetPosition(p);
    }
    SetRigidBodyHeroLose();
    currentVelocity = Vector2::zero();
}

void HeroController::KillByFire() {
    if (IsDie()) return;
    PlaySound(&SoundManager::turtleFire);
    ChangeState(tw::HeroState::Die_By_Fire);
}

void HeroController::KillByTrap() {
    if (!IsDie()) ChangeState(tw::HeroState::Die);
}
void HeroController::KillByTrapLightning() {
    if (!IsDie()) ChangeState(tw::HeroState::Die_By_Lightning);
}
void HeroController::KillByBee() {
    if (!IsDie()) ChangeState(tw::HeroState::Die);
}
void HeroController::KillBySpider() {
    if (!IsDie()) ChangeState(tw::HeroState::Die_By_Spider);
}
void HeroController::KillByTreaSure() {
    if (!IsDie()) ChangeState(tw::HeroState::Die);
}
void HeroController::KillByMonter() {
    if (!IsDie()) ChangeState(tw::HeroState::Die_By_Monster);
}

void HeroController::PlayDeathSound() {
    if (Random::Range(0, 90) < 30)
        PlaySound(&SoundManager::Tur_death1);
    else if (Random::Range(0, 90) < 30)
        PlaySound(&SoundManager::Tur_death2);
    else
        PlaySound(&SoundManager::Tur_death3);
}

Sequence HeroController::LoseSequence(float delay) {
    SetRayCaster(false);
    SaveLoadData::AddLife(-1);
    if (LogEventTolvan* log = LogEventTolvan::instance)
        log->LogEvent_LevelFailed(SaveLoadData::Data.CurrentLevel + 1, 0);
    co_await Wait(delay);
    Show<PanelLose>();
}

void HeroController::SetRigidBodyHeroWin() {
    if (!heroRigidbody) return;
    heroRigidbody->SetGravityScale(0);
    heroRigidbody->SetBodyType(RigidbodyType2D::Kinematic);
    heroRigidbody->SetVelocity(Vector2::zero());
}

void HeroController::SetRigidBodyHeroLose() {
    SetRigidBodyHeroWin();
}

// ---------------------------------------------------------------------------------------------
// Victory

Sequence HeroController::IEShowPanelWin() {
    // A second goal touched in the same level must not count the level twice, and a hero killed on its
    // way to the goal (bitten while the chest opened) has lost, not passed, the level.
    if (victoryStarted_ || HasLost()) co_return;
    victoryStarted_ = true;
    goalReached_ = true;

    SetRayCaster(false);
    SaveLoadData& data = SaveLoadData::Data;
    const bool updating = data.CurrentLevel >= GameConfig::MAX_LEVEL;
    if (LogEventTolvan* log = LogEventTolvan::instance)
        log->LogEvent_LevelPassed(data.CurrentLevel + 1, 0.0f);
    data.CurrentLevel = std::min(data.CurrentLevel + 1, GameConfig::MAX_LEVEL);
    if (data.CurrentLevelMax < data.CurrentLevel) data.CurrentLevelMax = data.CurrentLevel;
    SaveLoadData::SaveData();

    co_await Wait(0.6f);
    isWin_ = true;
    co_await Wait(2.4f);

    if (IsDie()) co_return;  // dead before the goal was reached: the lose popup follows instead
    if (updating) {
        Show<PanelUpdating>();
        co_return;
    }
    if (data.CurrentLevel == KeyValueStore::Current().GetInt(kRateLevelKey, kRateLevelDefault)) {
        RateManager::ShowFromUiManager();  // the rating popup opens the win popup when it closes
        co_return;
    }
    if (data.CurrentLevel % 5 == 0 && data.CurrentLevel != 0 && OfferSkin()) co_return;
    Show<PanelWin>();
}

// The next video skin not owned yet, once per skin; true when its offer opened.
bool HeroController::OfferSkin() {
    SaveLoadData& data = SaveLoadData::Data;
    const std::vector<SkinData>* skins =
        GameManager::Instance ? &GameManager::Instance->characterSkinDataStore.LstData : nullptr;
    const int count = skins ? std::min<int>({GameConfig::MAX_Skin, static_cast<int>(skins->size()),
                                             static_cast<int>(data.PlayerData.size())})
                            : 0;
    for (int i = 0; i < count; ++i) {
        if ((*skins)[static_cast<size_t>(i)].typeSkin != TypeSkin::Ads) continue;
        if (data.PlayerData[static_cast<size_t>(i)].StatusSkin >= 0 || i <= data.IdSkinShowWatchAds) continue;
        data.IdSkinShowWatchAds = i;
        SaveLoadData::SaveData();
        // The offer opens the win popup when it closes.
        if (UiManager* ui = UiManager::Instance)
            if (auto* offer = ui->ShowPopup<PanelCharacterStoreInfo>()) offer->InitDataPanelCharater(i);
        return true;
    }
    data.IdSkinShowWatchAds = 0;
    SaveLoadData::SaveData();
    return false;
}

// ---------------------------------------------------------------------------------------------
// Shield

void HeroController::ActiveShield() {
    if (IsShield) return;
    IsShield = true;
    speedHero = Speed * kShieldSpeedUp;
    StopSequence(shieldSequence);
    shieldSequence = StartSequence(ShieldSequence());
}

Sequence HeroController::ShieldSequence() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PitchMusic(kShieldSpeedUp);
    float elapsed = 0;
    do {
        SetBlack(Color(0.8f, 0, 0, 1));
        co_await Wait(kShieldHalfRound);
        SetBlack(Color(0.55f, 0, 0, 1));
        co_await Wait(kShieldHalfRound);
        elapsed += 2 * kShieldHalfRound;
    } while (elapsed < kShieldLength);

    SetBlack(Color(0, 0, 0, 1));
    IsShield = false;
    speedHero = Speed;
    // Touching a hazard still: switching the trigger off and on reports it anew, and now it kills.
    if (CapsuleCollider2D* trigger = _capsuleCollider2DTrigger.Get()) {
        trigger->SetEnabled(false);
        trigger->SetEnabled(true);
        if (heroRigidbody) heroRigidbody->WakeUp();  // a resting body would not look again
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PitchMusic(1);
}

}  // namespace tw
