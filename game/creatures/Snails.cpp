/*
 * Moves snails on order and keeps one more idling. An order turns the snail by mirroring the scale
 * stored in Awake, plays the coming-out animation with the crawl loop queued behind it, and sets
 * the snail moving. Two kinds move by a tween that waits for the coming-out to finish; the third
 * drives its body's velocity from a sequence that starts at once. Arrival plays the going-in
 * animation. Each keeps a handle to its move so that a new order can stop the old one, and the
 * callbacks hold a Ref they check, since the snail may be gone by then.
 */
#include "game/creatures/Snails.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/flow/Tweens.h"
#include "engine/reflect/TypeInfo.h"
#include "game/creatures/CreatureAnim.h"

namespace tw {
namespace {

// On once with Move queued looping; `crawl` runs when On has played through.
void ComeOut(SkeletonAnimation* skeleton, const std::string& on, const std::string& move,
             std::function<void()> crawl) {
    // With no skeleton or no On animation there is no completion to wait for, so the crawl starts
    // right away.
    if (!skeleton || on.empty()) {
        crawl();
        return;
    }
    skeleton->state().SetAnimation(0, on, false).OnComplete([crawl = std::move(crawl)](TrackEntry) { crawl(); });
    // Has to follow SetAnimation, which starts track 0 afresh; queued earlier, the loop would be
    // lost.
    if (!move.empty()) skeleton->state().AddAnimation(0, move, true, 0);
}

// The remembered scale, mirrored when facing back. Depth keeps its scale: a flat zero would leave
// the transform without an inverse for anything that is parented to the creature.
Vector3 Facing(Vector3 scale, bool forward) {
    // A placed scale of (2, 2, 1) becomes (-2, 2, 1) when facing back, so the size is kept.
    return forward ? scale : Vector3{-scale.x, scale.y, scale.z};
}

// Whether a snail placed with `placedScale` faces forward (unmirrored) for a trip along `travel`
// (world). Head first when its own x lies within 60° of the trip either way; across it (an upright
// snail sent up, one turned onto a post sent sideways) `across` decides.
bool HeadFirst(const Transform& self, Vector3 placedScale, Vector2 travel, bool across) {
    // The snail's own +x as a world direction, which includes its rotation and its present
    // mirroring.
    Vector2 front = self.TransformPoint({1, 0, 0}) - self.position();
    // Takes out a mirroring left by an earlier trip. Placed with x scale 1 and now at -1, an
    // upright snail gives (-1, 0), which is turned back to (1, 0); without this the answer would
    // depend on the last trip.
    if ((self.localScale().x < 0) != (placedScale.x < 0)) front = -front;  // as placed
    const float along = Vector2::Dot(front.normalized(), travel.normalized());
    // 0.5 is the cosine of 60°. An upright snail sent left gets -1 and is mirrored; sent straight
    // up it gets 0, and `across` decides.
    if (std::abs(along) < 0.5f) return across;
    return along > 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void SnailLv11::Awake() { localScale = transform()->localScale(); }

void SnailLv11::SnailMoveX(float moveX) { Crawl(moveX, false); }
void SnailLv11::SnailMoveY(float moveY) { Crawl(moveY, true); }

void SnailLv11::Crawl(float to, bool alongY) {
    // Stopped first, so the old trip doesn't carry the snail on while it comes out and the
    // distance below is measured from where it stays.
    tweenMove.Kill();
    Transform* self = transform();
    const float from = alongY ? self->localPosition().y : self->localPosition().x;
    const Vector3 axis = alongY ? Vector3::up() : Vector3::right();  // in the parent
    const Transform* parent = self->parent();
    // HeadFirst compares world directions while the target is local, so the axis is turned by the
    // parent: under a parent rotated 90°, local +x points up in the world. The signed distance
    // then gives the way along it.
    const Vector2 travel = parent ? parent->TransformPoint(axis) - parent->position() : axis;
    self->SetLocalScale(Facing(localScale, HeadFirst(*self, localScale, travel * (to - from), to > from)));
    // SpeedMove is time per unit, so a larger value is slower: from 1 to 3 at SpeedMove 3 takes 6
    // s.
    const float seconds = SpeedMove * std::abs(to - from);
    SkeletonAnimation* skeleton = CreatureAnim::Skeleton(*this, skeletonAnimation);
    Ref<SnailLv11> me(this);
    ComeOut(skeleton, On, Move, [me, to, seconds, alongY] {
        SnailLv11* snail = me.Get();
        if (!snail) return;
        Transform* t = snail->transform();
        Tween* tween = alongY ? Tweens::MoveLocalY(t, to, seconds) : Tweens::MoveLocalX(t, to, seconds);
        snail->tweenMove = tween->SetEase(Ease::Linear)->OnComplete([me] {
            if (SnailLv11* s = me.Get()) CreatureAnim::Play(s->skeletonAnimation.Get(), s->Off, false);
        });
    });
}

void SnailLv11::Reflect(TypeInfo<SnailLv11>& t) {
    t.Field("skeletonAnimation", &SnailLv11::skeletonAnimation)
        .Field("On", &SnailLv11::On)
        .Field("Off", &SnailLv11::Off)
        .Field("Move", &SnailLv11::Move)
        .Field("SpeedMove", &SnailLv11::SpeedMove)
        .Op("SnailMoveX", &SnailLv11::SnailMoveX)
        .Op("SnailMoveY", &SnailLv11::SnailMoveY);
}

REGISTER_COMPONENT(SnailLv11);

// ---------------------------------------------------------------------------------------------

void SnailLv12::Awake() { localScale = transform()->localScale(); }

void SnailLv12::SnailMove_1() { Crawl(PossMove1, true); }
void SnailLv12::SnailMove_2() { Crawl(PossMove2, false); }

void SnailLv12::Crawl(const Ref<Transform>& mark, bool forward) {
    Transform* self = transform();
    // The trip counts as purely vertical, whatever the mark's x. Without a mark the caller's
    // `forward` stands, and the snail still turns and comes out but goes nowhere.
    if (mark) forward = HeadFirst(*self, localScale, {0, mark->position().y - self->position().y}, forward);
    self->SetLocalScale(Facing(localScale, forward));
    Ref<SnailLv12> me(this);
    // A copy for the callback to own: `mark` refers to a member of the snail, which may no longer
    // exist when the callback runs.
    Ref<Transform> target = mark;
    ComeOut(CreatureAnim::Skeleton(*this, skeletonAnimation), On, Move, [me, target] {
        SnailLv12* snail = me.Get();
        if (!snail) return;
        // The earlier trip ends here rather than when the order is given, so a snail on its way
        // keeps travelling while On plays. It ends even when there is no mark to go to.
        snail->tweenMove.Kill();
        if (!target) return;
        // The time is fixed, so the speed follows from the distance: 6 units take 3 s, at 2 units
        // a second. The mark's height is read once, at the start of the trip.
        snail->tweenMove = Tweens::MoveY(snail->transform(), target->position().y, TripSeconds)
                               ->SetEase(Ease::Linear)
                               ->OnComplete([me] {
                                   if (SnailLv12* s = me.Get()) CreatureAnim::Play(s->skeletonAnimation.Get(), s->Off, false);
                               });
    });
}

void SnailLv12::Reflect(TypeInfo<SnailLv12>& t) {
    t.Field("skeletonAnimation", &SnailLv12::skeletonAnimation)
        .Field("On", &SnailLv12::On)
        .Field("Off", &SnailLv12::Off)
        .Field("Move", &SnailLv12::Move)
        .Field("PossMove1", &SnailLv12::PossMove1)
        .Field("PossMove2", &SnailLv12::PossMove2)
        .Op("SnailMove_1", &SnailLv12::SnailMove_1)
        .Op("SnailMove_2", &SnailLv12::SnailMove_2);
}

REGISTER_COMPONENT(SnailLv12);

// ---------------------------------------------------------------------------------------------

void SnailLv86::Awake() { localScale = transform()->localScale(); }

void SnailLv86::SnailMove(float moveX) {
    const bool forward = moveX > transform()->position().x;
    transform()->SetLocalScale(Facing(localScale, forward));
    SkeletonAnimation* skeleton = CreatureAnim::Skeleton(*this, skeletonAnimation);
    if (skeleton && !On.empty()) {
        // Nothing waits for On here: the body starts to move while the snail is still coming out.
        skeleton->state().SetAnimation(0, On, false);
        if (!Move.empty()) skeleton->state().AddAnimation(0, Move, true, 0);
    }
    // Two crawls running together would each set the velocity, perhaps in opposite directions.
    StopSequence(crawl);
    crawl = StartSequence(IECrawl(moveX, forward ? 1.0f : -1.0f));
}

Sequence SnailLv86::IECrawl(float moveX, float facing) {
    Rigidbody2D* body = _rigidbody2D.Get();
    if (!body) co_return;
    body->SetVelocity({facing * Speed, body->velocity().y});
    // The body is fetched again on each pass, as it may go between frames. For a target of 5 the
    // loop ends at 4.92, which is 0.08 away. The step per frame must stay below the 0.2 wide
    // stopping band, or the snail can pass over it; mind this when raising Speed.
    while ((body = _rigidbody2D.Get()) && std::abs(moveX - body->position().x) > ArriveDistance) {
        // Only x is driven; y keeps what gravity and contacts gave it.
        body->SetVelocity({facing * Speed, body->velocity().y});
        co_await NextFrame();
    }
    // Back in its shell it stops, rather than sliding on past the spot.
    if (body) body->SetVelocity({0, body->velocity().y});
    CreatureAnim::Play(skeletonAnimation.Get(), Off, false);
}

void SnailLv86::Reflect(TypeInfo<SnailLv86>& t) {
    t.Field("skeletonAnimation", &SnailLv86::skeletonAnimation)
        .Field("On", &SnailLv86::On)
        .Field("Off", &SnailLv86::Off)
        .Field("Move", &SnailLv86::Move)
        .Field("_rigidbody2D", &SnailLv86::_rigidbody2D)
        .Field("Speed", &SnailLv86::Speed)
        .Op("SnailMove", &SnailLv86::SnailMove);
}

REGISTER_COMPONENT(SnailLv86);

// ---------------------------------------------------------------------------------------------

const std::string* LadySnail::RandomIdle() const {
    // Callers must check for null, which stands for an empty list.
    if (LstIdle.empty()) return nullptr;
    return &LstIdle[static_cast<size_t>(Random::Range(0, static_cast<int>(LstIdle.size())))];
}

void LadySnail::Start() {
    SkeletonAnimation* skeleton = CreatureAnim::Skeleton(*this, skeletonAnimation);
    if (const std::string* name = RandomIdle()) CreatureAnim::Play(skeleton, *name, true);
    // The first call comes without delay, so a second idle is queued behind the one just started.
    // The string is the name Reflect registers, so a rename has to change both.
    InvokeRepeating("QueueIdle", 0, QueueSeconds);
}

void LadySnail::QueueIdle() {
    const std::string* name = RandomIdle();
    // Queued rather than set, so the idle being played isn't cut short.
    if (name && skeletonAnimation) skeletonAnimation->state().AddAnimation(0, *name, true, 0);
}

void LadySnail::Reflect(TypeInfo<LadySnail>& t) {
    t.Field("LstIdle", &LadySnail::LstIdle)
        .Field("skeletonAnimation", &LadySnail::skeletonAnimation)
        .Op("QueueIdle", &LadySnail::QueueIdle);
}

REGISTER_COMPONENT(LadySnail);

}  // namespace tw
