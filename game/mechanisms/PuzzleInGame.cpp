/*
 * Start hides the effects and switches the piece off unless the current level still has one to
 * give. A press starts one timed sequence: the claim effect shows, the piece flies and shrinks
 * towards the counter, then everything is put away. The save record changes when the scale tween
 * completes, not at the press. Placement helpers convert between world and interface positions so
 * that effects and flight line up.
 */
#include "game/mechanisms/PuzzleInGame.h"

#include <string>

#include "engine/flow/Tweens.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSpace.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/core/SaveLoadData.h"
#include "game/ui/PanelBars.h"
#include "game/ui/UiManager.h"

namespace tw {
namespace {

constexpr float kEffectTime = 2.0f;  // seconds the claim effect shows before the piece flies
constexpr float kFlyTime = 1.0f;     // seconds to the top bar
constexpr float kFlyScale = 0.3f;    // scale on arrival
constexpr float kAfterFly = 1.3f;    // seconds from take-off until the piece is put away
void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// The top bar's piece counter icon, when the interface has one.
Transform* CounterIcon() {
    // Each link may be missing, so callers must handle null.
    UiManager* ui = UiManager::Instance;
    PanelTop* top = ui ? ui->PanelTop.Get() : nullptr;
    return top ? top->IconPiece.Get() : nullptr;
}

// Where the piece counter shows in the world; the top of the view when there is none.
Vector3 IconWorldPosition() {
    if (Transform* icon = CounterIcon()) {
        // The icon lives in interface space while the piece moves in the world, hence the
        // conversion; z is set to 0.
        Vector3 p = UiSpace::InterfaceToWorld(icon->position());
        return {p.x, p.y, 0};
    }
    if (Camera* camera = Camera::main()) {
        const Rect view = camera->ViewRect();
        return {view.x + view.width * 0.5f, view.y + view.height, 0};
    }
    return {};
}

// Puts an interface effect over a screen point (its anchors are a single point of its parent).
void PlaceEffect(const Ref<GameObject>& effect, Vector3 screenPoint) {
    RectTransform* rect = effect ? effect->GetComponent<RectTransform>() : nullptr;
    Transform* parentTransform = rect ? rect->transform()->parent() : nullptr;
    RectTransform* parent = parentTransform ? parentTransform->gameObject()->GetComponent<RectTransform>() : nullptr;
    Vector2 local;
    // Without a parent rectangle or a valid conversion the effect stays where it was.
    if (!parent || !UiSpace::ScreenPointToLocalPointInRectangle(parent, {screenPoint.x, screenPoint.y}, local)) return;
    const Rect area = parent->rect();
    // The anchored position counts from the anchor, not from the parent's origin. For a parent
    // with x -400 and width 800, an anchor of 0.5 lies at 0 and an anchor of 0 at -400, so local x
    // 100 becomes 100 or 500.
    const Vector2 anchor{area.x + area.width * rect->anchorMin().x, area.y + area.height * rect->anchorMin().y};
    rect->SetAnchoredPosition(local - anchor);
}

bool LevelHoldsUntakenPiece() {
    const int level = SaveLoadData::Data.CurrentLevel;
    if (!GameManager::Instance || level < 0) return false;
    const auto& holds = GameManager::Instance->Level_Get_Pieces;
    const auto& taken = SaveLoadData::Data.LstLevel_Pieces_active;
    // The bounds test must come before the lookup: a level past the end of the list holds no
    // piece.
    if (static_cast<size_t>(level) >= holds.size() || !holds[static_cast<size_t>(level)]) return false;
    // The taken list may be shorter than the level number; a level it does not reach yet counts as
    // untaken.
    return static_cast<size_t>(level) >= taken.size() || taken[static_cast<size_t>(level)] == 0;
}

}  // namespace

void PuzzleInGame::Start() {
    Show(Vfx_fly, false);
    if (UiManager* ui = UiManager::Instance) {
        Show(ui->EffectGetPuzzle, false);
        Show(ui->EffectGetPuzzleUi, false);
    }
    if (!LevelHoldsUntakenPiece()) gameObject()->SetActive(false);
}

void PuzzleInGame::OnPointerDown(const PointerEventData&) {
    Press();
}

void PuzzleInGame::Press() {
    if (claiming_) return;
    // Set before the sequence starts and not reset here, so a piece can be claimed only once in
    // its lifetime.
    claiming_ = true;
    Tutorial.Invoke();
    StartSequence(ClaimPuzzle());
}

Sequence PuzzleInGame::ClaimPuzzle() {
    UiManager* ui = UiManager::Instance;
    if (ui) {
        // The claim shines where the piece is, the arrival where it lands.
        PlaceEffect(ui->EffectGetPuzzle, UiSpace::WorldToInterface(transform()->position()));
        Show(ui->EffectGetPuzzle, true);
    }
    co_await Wait(kEffectTime);
    // Fetched again because the interface may have changed during the wait.
    ui = UiManager::Instance;
    if (ui) Show(ui->EffectGetPuzzle, false);
    if (auto* sprite = GetComponentInChildren<SpriteRenderer>()) sprite->sortingOrder = FlyingSortingOrder;
    Tweens::Move(transform(), IconWorldPosition(), kFlyTime)->SetEase(Ease::Linear);
    Show(Vfx_fly, true);
    // The callback captures nothing from the piece and works only on global state. Both tweens
    // last kFlyTime, so the count rises as the piece arrives.
    Tweens::Scale(transform(), kFlyScale, kFlyTime)->SetEase(Ease::Linear)->OnComplete([] {
        SaveLoadData& data = SaveLoadData::Data;
        data.CountPieces += 1;
        const int level = data.CurrentLevel;
        if (level >= 0) {
            // Grows the list just far enough, with new entries untaken: level 7 with 5 entries
            // resizes to 8, then index 7 is marked.
            if (data.LstLevel_Pieces_active.size() <= static_cast<size_t>(level))
                data.LstLevel_Pieces_active.resize(static_cast<size_t>(level) + 1, 0);
            data.LstLevel_Pieces_active[static_cast<size_t>(level)] = 1;
        }
        // Listeners hear of the change after the count and the mark are both in place.
        EventDispatcherExtension::PostEvent(EventID::Piece_Change);
        SaveLoadData::SaveData();
        if (UiManager* ui = UiManager::Instance) {
            if (Transform* icon = CounterIcon()) PlaceEffect(ui->EffectGetPuzzleUi, icon->position());
            Show(ui->EffectGetPuzzleUi, true);
        }
    });
    // Longer than the flight, so the tweens can finish while the piece is active; the arrival
    // effect stays for about 1.3 - 1.0 = 0.3 seconds.
    co_await Wait(kAfterFly);
    if (UiManager::Instance) Show(UiManager::Instance->EffectGetPuzzleUi, false);
    gameObject()->SetActive(false);
}

void PuzzleInGame::Reflect(TypeInfo<PuzzleInGame>& t) {
    t.Field("Tutorial", &PuzzleInGame::Tutorial)
        .Field("Vfx_fly", &PuzzleInGame::Vfx_fly)
        .Op("Press", &PuzzleInGame::Press)
        .Op("ClaimPuzzle", &PuzzleInGame::ClaimPuzzle);
}

REGISTER_COMPONENT(PuzzleInGame);

}  // namespace tw
