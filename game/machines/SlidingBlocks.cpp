/*
 * Runs a sliding-block puzzle by raycasting between blocks instead of keeping a grid. A button
 * starts Slide, which sets a direction flag on every block, lets each block clear it in CheckWay
 * if something is in the way, and then starts all the tweens. Each tween reports back through
 * SlideDone, and the last report either unlocks the buttons or, when CheckWin can walk the whole
 * solved chain, ends the puzzle. IsMove shuts out new slides meanwhile, and sliding_ counts the
 * reports still due.
 */
#include "game/machines/SlidingBlocks.h"

#include "engine/flow/Tweens.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/machines/ClawParts.h"
#include "game/mechanisms/BarInOut.h"
#include "game/services/SoundManager.h"

namespace tw {

namespace {
constexpr Vector2 kDirections[4] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};  // left, right, up, down

// The InsertId may sit on the body's object and not the collider's, so both are tried. Null means
// the hit is no block.
InsertId* BlockOf(Collider2D* c) {
    if (!c) return nullptr;
    if (InsertId* block = c->gameObject()->GetComponent<InsertId>()) return block;
    Rigidbody2D* body = c->attachedRigidbody();
    return body ? body->GetComponent<InsertId>() : nullptr;
}

// The colliders along one unit from `from` towards `direction`, nearest first.
std::vector<RaycastHit2D> Along(Vector2 from, int direction, const std::vector<std::string>& layers) {
    // The ray is one unit long while a default step is 1.5 or 1.28, so it does not reach the
    // centre of a block one step away; it finds that block only if its collider comes within one
    // unit.
    return Physics2D::RaycastAll(from, kDirections[direction], 1, claw::MaskOf(layers));
}

Vector2 PlaceOf(const Behaviour* b) {
    const Vector3 p = b->transform()->position();
    return {p.x, p.y};
}
}  // namespace

// ---------------------------------------------------------------------------------------------

void Level71Controller::Start() {
    for (const Ref<InsertId>& block : LstInsertIds)
        if (block && block->Id == 1) InsertId_1 = block;
}

void Level71Controller::Slide(int direction) {
    if (IsMove) return;
    IsMove = true;
    sliding_ = 0;
    for (const Ref<InsertId>& ref : LstInsertIds) {
        InsertId* block = ref.Get();
        if (!block) continue;
        // All four flags are written anew for each slide, because CheckWay clears them only on
        // blocked blocks and the others still hold the last direction.
        block->MoveLeft = direction == 0;
        block->MoveRight = direction == 1;
        block->MoveUp = direction == 2;
        block->MoveDown = direction == 3;
        block->CheckWay();
    }
    // Every way is tested before any block moves, so a block whose neighbour leaves stays put.
    for (const Ref<InsertId>& ref : LstInsertIds) {
        InsertId* block = ref.Get();
        if (!block) continue;
        ++sliding_;
        block->SlidingItem();
    }
    // With no live block there is no tween to call SlideDone, and IsMove would stay set for good.
    if (sliding_ == 0) IsMove = false;
}

void Level71Controller::SlideDone() {
    // With four blocks the first three reports take sliding_ from 4 down to 1 and return; the
    // fourth makes it 0 and goes on to check the layout.
    if (--sliding_ > 0 || solved_) return;
    if (!CheckWin()) {
        IsMove = false;
        return;
    }
    solved_ = true;  // IsMove stays set: the buttons are dead from now on
    if (Complete) Complete->SetActive(true);
    if (BarInOut* clip = Clip1.Get()) clip->ChangInOutBool(true);
    if (BarInOut* clip = Clip2.Get()) clip->ChangInOutBool(false);
    if (Rigidbody2D* ball = WoodBall.Get()) ball->SetBodyType(RigidbodyType2D::Dynamic);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Ding);
}

bool Level71Controller::CheckWin() const {
    // From block 1, the direction to each next block in the solved order and the id it must have.
    struct Step {
        int direction;
        int id;
    };
    // Four blocks: 2 is right of 1, 3 below 2, 4 left of 3. The six-block chain goes right to 2
    // and 3, down to 4, then left to 5 and 6.
    static const std::vector<Step> four = {{1, 2}, {3, 3}, {0, 4}};
    static const std::vector<Step> six = {{1, 2}, {1, 3}, {3, 4}, {0, 5}, {0, 6}};
    const std::vector<Step>* steps = LstInsertIds.size() == 4 ? &four : LstInsertIds.size() == 6 ? &six : nullptr;
    const InsertId* at = InsertId_1.Get();
    if (!steps || !at) return false;
    for (const Step& step : *steps) {
        at = at->Neighbour(step.direction);
        if (!at || at->Id != step.id) return false;
    }
    return true;
}

std::string Level71Controller::ContentError() const {
    const size_t n = LstInsertIds.size();
    if (n == 4 || n == 6) return "";
    return "LstInsertIds holds " + std::to_string(n) + " blocks; a puzzle is solved only with 4 or 6";
}

void Level71Controller::Reflect(TypeInfo<Level71Controller>& t) {
    t.Field("LstInsertIds", &Level71Controller::LstInsertIds)
        .Field("IsMove", &Level71Controller::IsMove)
        .Field("LayerHit", &Level71Controller::LayerHit)
        .Field("Complete", &Level71Controller::Complete)
        .Field("Clip1", &Level71Controller::Clip1)
        .Field("Clip2", &Level71Controller::Clip2)
        .Field("WoodBall", &Level71Controller::WoodBall)
        .Op("ButtonMoveLeft", &Level71Controller::ButtonMoveLeft)
        .Op("ButtonMoveRight", &Level71Controller::ButtonMoveRight)
        .Op("ButtonMoveUp", &Level71Controller::ButtonMoveUp)
        .Op("ButtonMoveDown", &Level71Controller::ButtonMoveDown);
}

REGISTER_COMPONENT(Level71Controller);

// ---------------------------------------------------------------------------------------------

InsertId* InsertId::Neighbour(int direction) const {
    const auto hits = Along(PlaceOf(this), direction, LayerHit);
    // hits[0] is taken to be this block's own collider, so the next one is the neighbour;
    // something that is no block gives null, which ends the walk in CheckWin.
    return hits.size() >= 2 ? BlockOf(hits[1].collider) : nullptr;
}

void InsertId::CheckWay() {
    // If several flags are set, only the first in the order left, right, up, down is tested, and a
    // blocked way clears all four.
    const int direction = MoveLeft ? 0 : MoveRight ? 1 : MoveUp ? 2 : MoveDown ? 3 : -1;
    if (direction < 0) return;
    if (Along(PlaceOf(this), direction, LayerHit).size() < 2) return;
    MoveLeft = MoveRight = MoveUp = MoveDown = false;
}

void InsertId::SlidingItem() {
    Vector3 to = transform()->localPosition();
    const bool moves = MoveLeft || MoveRight || MoveUp || MoveDown;
    if (MoveLeft) to.x -= distanceX;
    if (MoveRight) to.x += distanceX;
    if (MoveUp) to.y += distanceY;
    if (MoveDown) to.y -= distanceY;
    // A blocked block makes no sound but still gets a tween to its own place, because the
    // controller waits for its SlideDone too.
    if (moves)
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Stone_Moving);
    slide.Kill();
    Ref<InsertId> self(this);
    slide = Tweens::MoveLocal(transform(), to, SlideSeconds)->SetEase(Ease::Linear)->OnComplete([self] {
        if (self && self->controller) self->controller->SlideDone();
    });
}

void InsertId::Reflect(TypeInfo<InsertId>& t) {
    t.Field("Level71Controller", &InsertId::controller)
        .Field("Id", &InsertId::Id)
        .Field("MoveLeft", &InsertId::MoveLeft)
        .Field("MoveRight", &InsertId::MoveRight)
        .Field("MoveUp", &InsertId::MoveUp)
        .Field("MoveDown", &InsertId::MoveDown)
        .Field("distanceX", &InsertId::distanceX)
        .Field("distanceY", &InsertId::distanceY)
        .Field("LayerHit", &InsertId::LayerHit)
        .Op("SlidingItem", &InsertId::SlidingItem);
}

REGISTER_COMPONENT(InsertId);

}  // namespace tw
