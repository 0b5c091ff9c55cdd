/*
 * Moves the hero and wooden boxes with suction pipes, and drops rocks from another pipe while
 * clearing its bars. Two of the suction pipes cast a ray each frame and reshape an edge collider
 * to the free distance it finds, while trigger callbacks take hold of what enters and let go of
 * what leaves. Another is switched on and off and looks for its target with an overlap test
 * instead. The hero is always reached through the shared controller instance, and each lock on
 * movement has to be paired with a release.
 */
#include "game/fluids/SuctionPipes.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/flow/Tweens.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/fluids/FluidContact.h"
#include "game/hero/HeroController.h"

namespace tw {

using fluids::Tagged;

namespace {
// The edge's second point, made when the edge has fewer.
Vector2& SecondPoint(std::vector<Vector2>& points) {
    while (points.size() < 2) points.push_back(Vector2::zero());
    // The reference points into the vector, so it must be used before the vector grows again. An
    // empty list becomes two zero points, which gives the caller a valid slot to overwrite.
    return points[1];
}
Vector2 Flat(Vector3 p) {
    return {p.x, p.y};
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// absorb_pipeLv166 and absorb_pipeLv48

void absorb_pipeLv166::Awake() {
    // A working copy of the edge's points: later code changes only the second one, and the
    // collider sees a change only when the list is handed back with SetPoints.
    if (edge) LstPoint = edge->points();
}

void absorb_pipeLv166::Update() {
    // A pipe attached to something measures from its parent's position, and one without a parent
    // from its own.
    Transform* from = transform()->parent() ? transform()->parent() : transform();
    const RaycastHit2D hit = Physics2D::Raycast(Flat(from->position()), DirectRayCast, Reach(), LayerMask(GroundLayer));
    if (hit) {
        // The far end lies straight down the local y axis, at the length EdgeLength derives from
        // the hit distance, so the edge follows the ground as the gap changes.
        SecondPoint(LstPoint) = {0, -EdgeLength(hit.distance)};
        if (edge) edge->SetPoints(LstPoint);
        // A mouth resting on the ground has nothing to pull.
        if (hit.distance <= 1 && !NonOffEffect && Fx) Fx->SetActive(false);
    } else {
        OnClear();
    }
}

void absorb_pipeLv166::OnClear() {
    if (edge) edge->SetPoints(LstPoint);
    SecondPoint(LstPoint) = {0, -_distance};
    if (Fx) Fx->SetActive(true);
}

// Boxes and the hero become children of the pipe, so they travel with it. The hero's collider only
// signals the entry; the controller instance is what gets locked and attached.
void absorb_pipeLv166::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    if (Tagged(go, GameConfig::BoxWood)) {
        go->transform()->SetParent(transform(), true);
    } else if (Tagged(go, GameConfig::Hero)) {
        if (HeroController* hero = HeroController::Instance) {
            hero->LockPipeActive();
            hero->transform()->SetParent(transform(), true);
        }
    }
}

void absorb_pipeLv166::OnTriggerExit2D(Collider2D* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    if (Tagged(go, GameConfig::BoxWood)) {
        // Leaving clears the parent altogether, so a box that had another parent before entering
        // is not given back to it.
        go->transform()->SetParent(nullptr, true);
    } else if (Tagged(go, GameConfig::Hero)) {
        if (HeroController* hero = HeroController::Instance) {
            hero->transform()->SetParent(nullptr, true);
            hero->UnLockMove();
        }
    }
}

void absorb_pipeLv166::Reflect(TypeInfo<absorb_pipeLv166>& t) {
    t.Field("Fx", &absorb_pipeLv166::Fx)
        .Field("edge", &absorb_pipeLv166::edge)
        .Field("GroundLayer", &absorb_pipeLv166::GroundLayer)
        .Field("DirectRayCast", &absorb_pipeLv166::DirectRayCast)
        .Field("NonOffEffect", &absorb_pipeLv166::NonOffEffect)
        .Field("_distance", &absorb_pipeLv166::_distance)
        .Field("LstPoint", &absorb_pipeLv166::LstPoint);
}
REGISTER_COMPONENT(absorb_pipeLv166);

void absorb_pipeLv48::Reflect(TypeInfo<absorb_pipeLv48>& t) {
    t.Base<absorb_pipeLv166>();
}
REGISTER_COMPONENT(absorb_pipeLv48);

// ---------------------------------------------------------------------------------------------
// Aabsorb_pipeLv23

void Aabsorb_pipeLv23::Absorb_pipe_Active(bool t) {
    isActive = t;
    if (FxActive) FxActive->SetActive(t);
    // Switching on never releases anyone, and switching off with nobody held only hides the
    // effect. The hero is unlocked and detached only if this pipe had taken hold.
    if (t || !haveTarget) return;
    haveTarget = false;
    if (HeroController* hero = HeroController::Instance) {
        hero->UnLockMove();
        hero->transform()->SetParent(nullptr, true);
    }
}

// Does its work once per capture: nothing happens while the pipe is off or already holds the hero.
// The test box is centred half a unit to the right, so a pipe at (3, 2) tests around (3.5, 2).
void Aabsorb_pipeLv23::Update() {
    if (!isActive || haveTarget) return;
    const Vector2 at = Flat(transform()->position()) + Vector2{0.5f, 0};
    // What was hit is not compared with the hero, so LayerHitCast alone decides what sets off the
    // capture, and it is the hero that gets drawn in.
    if (!Physics2D::OverlapBox(at, {0.1f, 8}, 0, LayerMask(LayerHitCast))) return;
    HeroController* hero = HeroController::Instance;
    Transform* target = TargetTransform.Get();
    if (!hero || !target) return;
    // Set before the tween starts, so that the next frame returns early instead of starting
    // another one.
    haveTarget = true;
    hero->LockMoveAnimIdle();
    Transform* ht = hero->transform();
    ht->SetParent(target, true);
    // Only x jumps to the target's; y is kept so that the tween below lifts or lowers the hero
    // from the present height.
    ht->SetPosition({target->position().x, ht->position().y, 0});
    Ref<GameObject> fx = FxActive;
    Tweens::MoveY(ht, target->position().y, DrawSeconds)->OnComplete([fx] {
        if (fx) fx->SetActive(false);
    });
}

void Aabsorb_pipeLv23::Reflect(TypeInfo<Aabsorb_pipeLv23>& t) {
    t.Field("isActive", &Aabsorb_pipeLv23::isActive)
        .Field("FxActive", &Aabsorb_pipeLv23::FxActive)
        .Field("TargetTransform", &Aabsorb_pipeLv23::TargetTransform)
        .Field("LayerHitCast", &Aabsorb_pipeLv23::LayerHitCast)
        .Field("haveTarget", &Aabsorb_pipeLv23::haveTarget)
        .Op("Absorb_pipe_Active", &Aabsorb_pipeLv23::Absorb_pipe_Active);
}
REGISTER_COMPONENT(Aabsorb_pipeLv23);

// ---------------------------------------------------------------------------------------------
// Pipe_inLv35

void Pipe_inLv35::Awake() {
    if (!edge) return;
    LstPoint = edge->points();
    // The original far end is remembered here, because Update overwrites that point whenever the
    // ray finds ground.
    oldPoint = SecondPoint(LstPoint);
}

// A disabled edge stops the whole update, so the effect also stays as it last was.
void Pipe_inLv35::Update() {
    EdgeCollider2D* e = edge.Get();
    if (!e || !e->enabled()) return;
    const RaycastHit2D hit =
        Physics2D::Raycast(Flat(e->transform()->position()), {0, -1}, DistanceHit, LayerMask(GroundLayer));
    if (hit) {
        // The edge reaches 0.2 beyond the hit: ground 1.5 below gives y = -1.7 with the effect on,
        // and ground 0.8 below gives y = -1.0 with it off. At exactly 1 the effect is off.
        SecondPoint(LstPoint) = {0, -0.2f - hit.distance};
        if (FxPipeActive) FxPipeActive->SetActive(hit.distance > 1);
    } else {
        // With no ground within DistanceHit the edge returns to its full original length and the
        // effect comes back.
        SecondPoint(LstPoint) = oldPoint;
        if (FxPipeActive) FxPipeActive->SetActive(true);
    }
    e->SetPoints(LstPoint);
}

// The hero is centred on the pipe in x before being locked, keeping height and depth; unlike in
// the pipes above, the hero's parent is not changed.
void Pipe_inLv35::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !Tagged(other->gameObject(), GameConfig::Hero)) return;
    HeroController* hero = HeroController::Instance;
    if (!hero) return;
    Transform* ht = hero->transform();
    const Vector3 p = ht->position();
    ht->SetPosition({transform()->position().x, p.y, p.z});
    hero->LockPipeActive();
}

void Pipe_inLv35::OnTriggerExit2D(Collider2D* other) {
    if (!other || !Tagged(other->gameObject(), GameConfig::Hero)) return;
    if (HeroController* hero = HeroController::Instance) hero->UnLockPipe();
}

void Pipe_inLv35::Reflect(TypeInfo<Pipe_inLv35>& t) {
    t.Field("edge", &Pipe_inLv35::edge)
        .Field("effector", &Pipe_inLv35::effector)
        .Field("FxPipeActive", &Pipe_inLv35::FxPipeActive)
        .Field("GroundLayer", &Pipe_inLv35::GroundLayer)
        .Field("DistanceHit", &Pipe_inLv35::DistanceHit)
        .Field("LstPoint", &Pipe_inLv35::LstPoint)
        .Field("oldPoint", &Pipe_inLv35::oldPoint);
}
REGISTER_COMPONENT(Pipe_inLv35);

// ---------------------------------------------------------------------------------------------
// PipeLv127

void PipeLv127::ButtonSpawnRock() {
    constexpr float kScatter = 0.1f;
    constexpr float kDelayStep = 0.05f;
    if (CountRock >= MaxRocks) return;
    // The press counts even when no Rock is set, so the bars still go away in step with the
    // presses.
    ++CountRock;
    if (GameObject* original = Rock.Get()) {
        const Vector2 off = Random::insideUnitCircle() * kScatter;
        const Vector3 at = transform()->position();
        if (GameObject* rock = Instantiate(original, {at.x + off.x, at.y + off.y, at.z}, Quaternion::identity()))
            rock->SetActive(true);
    }
    // The delay is passed by value before time grows, so each sequence keeps its own. If time
    // starts at 0, three presses wait 0, 0.05 and 0.1 s.
    StartSequence(IEBarsAway(time));
    time += kDelayStep;
}

Sequence PipeLv127::IEBarsAway(float delay) {
    co_await Wait(delay);
    // CountRock is read after the wait, not at the press: if a second press comes before the first
    // sequence resumes, that sequence already hides bars 0 and 1. Hiding a bar again changes
    // nothing, and the size test covers a list shorter than the count.
    for (int i = 0; i < CountRock && i < static_cast<int>(bar.size()); ++i)
        if (bar[static_cast<size_t>(i)]) bar[static_cast<size_t>(i)]->SetActive(false);
}

void PipeLv127::Reflect(TypeInfo<PipeLv127>& t) {
    t.Field("Rock", &PipeLv127::Rock)
        .Field("bar", &PipeLv127::bar)
        .Field("CountRock", &PipeLv127::CountRock)
        .Field("time", &PipeLv127::time)
        .Op("ButtonSpawnRock", &PipeLv127::ButtonSpawnRock);
}
REGISTER_COMPONENT(PipeLv127);

}  // namespace tw
