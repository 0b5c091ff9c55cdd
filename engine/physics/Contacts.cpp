// Contacts: Box2D's begin/end and our own overlap tracking feed one count per collider pair; after
// each step the pairs whose count crossed zero become enter and exit callbacks.
#include <algorithm>

#include "engine/core/Random.h"
#include "engine/physics/WorldImpl.h"

namespace tw::detail {

// Gives both orders of a pair the same key by putting the smaller ID in the upper half: IDs 9 and
// 4, either way round, give 4 << 32 | 9. PairBegin orders a and b by the same rule.
uint64_t WorldImpl::PairKey(const Collider2D* a, const Collider2D* b) {
    uint64_t x = a->GetInstanceID(), y = b->GetInstanceID();
    if (x > y) std::swap(x, y);
    return x << 32 | y;
}

bool WorldImpl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    // A fixture that maps to no collider collides with nothing.
    if (!a || !b) return false;
    return LayersCollide(a->gameObject()->layer(), b->gameObject()->layer());
}

void WorldImpl::BeginContact(b2Contact* contact) {
    PairBegin(contact->GetFixtureA(), contact->GetFixtureB(), contact);
}

void WorldImpl::EndContact(b2Contact* contact) {
    PairEnd(contact->GetFixtureA(), contact->GetFixtureB());
}

// Counts one more touching fixture pair for the two colliders. A null contact comes from
// TrackKinematicOverlaps and carries no points or velocity. Nothing is sent from here; the pair is
// only queued for Deliver, because Box2D calls this in the middle of a step, when the world must
// not be changed.
void WorldImpl::PairBegin(b2Fixture* fa, b2Fixture* fb, b2Contact* contact) {
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb || ca == cb) return;
    uint64_t key = PairKey(ca, cb);
    PairRec& p = pairs_[key];
    // An empty handle marks a record just made by the lookup above. The order fixed here decides
    // what "a" and "b" mean for the normal and the velocity.
    if (!p.a.Get()) {
        bool aFirst = ca->GetInstanceID() < cb->GetInstanceID();
        p.a = aFirst ? ca : cb;
        p.b = aFirst ? cb : ca;
    }
    // Colliders with several fixtures touch several times over: two boxes of one collider on the
    // same floor bring the count to 2, but only the step from 0 to 1 matters here.
    if (p.count++ > 0) return;
    if (!p.queued) {
        p.queued = true;
        dirtyPairs_.push_back(key);
    }
    // The pair parted and met again before Deliver ran. The receivers still hold it as touching,
    // so no new enter is due and the first-touch data stays.
    if (p.reported) return;
    p.trigger = ca->isTrigger_ || cb->isTrigger_;
    p.points.clear();
    p.relativeVelocity = {};
    if (p.trigger || !contact) return;
    // The first touch, for the enter callback: points, normal from a to b, and how fast they met.
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    // Box2D's normal runs from fixture A to fixture B, which may be the reverse of the pair's
    // order, so normal and velocity are both turned round.
    bool flip = p.a.Get() != ca;
    b2Vec2 n = flip ? -wm.normal : wm.normal;
    int count = contact->GetManifold()->pointCount;
    for (int i = 0; i < count; ++i) p.points.push_back({FromB2(wm.points[i]), FromB2(n), wm.separations[i]});
    b2Vec2 at = count > 0 ? wm.points[0] : fa->GetBody()->GetWorldCenter();
    b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(at);
    b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(at);
    // The velocity of b as seen from a, at the first contact point.
    p.relativeVelocity = FromB2(flip ? va - vb : vb - va);
}

void WorldImpl::PairEnd(b2Fixture* fa, b2Fixture* fb) {
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb || ca == cb) return;
    auto it = pairs_.find(PairKey(ca, cb));
    // The count never drops below zero, even when an end arrives for a pair that has no open
    // begin.
    if (it == pairs_.end() || it->second.count == 0) return;
    PairRec& p = it->second;
    // While other fixtures still touch there is nothing to report, and a pair already queued must
    // not enter dirtyPairs_ twice.
    if (--p.count > 0 || p.queued) return;
    p.queued = true;
    dirtyPairs_.push_back(it->first);
}

// Reports an exit for each pair of c whose enter was sent, either at once or with the next
// Deliver. The counts stay as they are: a pair that still touches is queued and gets a fresh enter
// from Deliver, while one that has dropped to zero is erased there.
void WorldImpl::EndPairsOf(Collider2D* c, bool now) {
    std::vector<Event> exits;
    for (auto& [key, p] : pairs_) {
        if (!p.reported || (p.a.Get() != c && p.b.Get() != c)) continue;
        p.reported = false;
        if (!p.queued) {
            p.queued = true;
            dirtyPairs_.push_back(key);
        }
        exits.push_back({false, p.trigger, p.a, p.b, {}, {}});
    }
    // Sent only after the loop over pairs_ has finished, since a callback may change that map.
    if (now) {
        for (auto& e : exits) Send(e);
    } else {
        for (auto& e : exits) queued_.push_back(std::move(e));
    }
}

// Ends the tracked overlaps of one fixture or, when fixture is null, of the whole body. It reads
// the bodies through the stored fixture pointers, so it has to run while those fixtures still
// exist.
void WorldImpl::PurgeTrackedPairs(b2Body* body, b2Fixture* fixture) {
    if (tracked_.empty()) return;
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        bool hit = fixture ? (it->a == fixture || it->b == fixture)
                           : (it->a->GetBody() == body || it->b->GetBody() == body);
        if (!hit) {
            ++it;
            continue;
        }
        FixturePair fp = *it;
        // Erased before PairEnd, using the copy, because the iterator and its element are gone
        // after the erase.
        it = tracked_.erase(it);
        PairEnd(fp.a, fp.b);
    }
}

void WorldImpl::TrackKinematicOverlaps() {
    // Box2D makes no contacts unless one body is dynamic, yet a trigger must still hear a kinematic
    // body (a locked hero, a moving bar) entering it: test those pairs ourselves.
    bool all = trackedGeneration_ != generation_;
    // A changed generation makes every kinematic body count as moved for this pass, even one that
    // stands still.
    trackedGeneration_ = generation_;
    movers_.clear();
    ++trackStamp_;
    for (BodyRec* rec : moving_) {
        b2Body* b = rec->body;
        if (b->GetType() != b2_kinematicBody || !b->GetFixtureList()) continue;
        const b2Vec2& p = b->GetPosition();
        float angle = b->GetAngle();
        if (!all && p.x == rec->trackedPosition.x && p.y == rec->trackedPosition.y &&
            angle == rec->trackedAngle)
            continue;
        rec->trackedPosition = p;
        rec->trackedAngle = angle;
        // The stamp marks this body as tested in this pass. The `moved` lambda below reads it, so
        // old marks need no clearing.
        rec->trackStamp = trackStamp_;
        movers_.push_back(rec);
    }
    if (movers_.empty()) return;

    struct Query : b2QueryCallback {
        WorldImpl* self;
        b2Fixture* fixture;
        int32 child;
        bool ReportFixture(b2Fixture* g) override {
            b2Body* gb = g->GetBody();
            // Dynamic bodies are left out because Box2D makes those contacts itself, and counting
            // them here too would count them twice. Returning true tells Box2D to go on with the
            // query.
            if (gb == fixture->GetBody() || gb->GetType() == b2_dynamicBody || !gb->IsEnabled()) return true;
            // Two solid shapes on bodies that are not dynamic have nothing to report; at least one
            // must be a sensor.
            if (!fixture->IsSensor() && !g->IsSensor()) return true;
            if (!self->ShouldCollide(fixture, g)) return true;
            const b2Transform& xa = fixture->GetBody()->GetTransform();
            const b2Transform& xb = gb->GetTransform();
            for (int32 gc = 0; gc < g->GetShape()->GetChildCount(); ++gc) {
                if (!b2TestOverlap(fixture->GetShape(), child, g->GetShape(), gc, xa, xb)) continue;
                // Ordered by address, so that two movers that find each other produce the same
                // pair and the sort and unique below leave one entry.
                FixturePair fp = fixture < g ? FixturePair{fixture, g} : FixturePair{g, fixture};
                self->found_.push_back(fp);
                break;
            }
            return true;
        }
    } query;
    query.self = this;
    found_.clear();
    for (BodyRec* rec : movers_) {
        for (b2Fixture* f = rec->body->GetFixtureList(); f; f = f->GetNext()) {
            query.fixture = f;
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                query.child = child;
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, rec->body->GetTransform(), child);
                world.QueryAABB(&query, box);
            }
        }
    }
    // The binary search further down needs this same order.
    std::sort(found_.begin(), found_.end(),
              [](const FixturePair& x, const FixturePair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    auto moved = [&](b2Fixture* f) {
        auto* rec = reinterpret_cast<BodyRec*>(f->GetBody()->GetUserData().pointer);
        return rec && rec->trackStamp == trackStamp_;
    };
    // Ended: tracked pairs of a moved body that were not found again.
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        // Pairs in which neither body moved were not looked for, so their absence from found_ says
        // nothing and they stay.
        if ((moved(it->a) || moved(it->b)) &&
            !std::binary_search(found_.begin(), found_.end(), *it,
                                [](const FixturePair& x, const FixturePair& y) {
                                    return x.a != y.a ? x.a < y.a : x.b < y.b;
                                })) {
            FixturePair fp = *it;
            it = tracked_.erase(it);
            PairEnd(fp.a, fp.b);
        } else {
            ++it;
        }
    }
    // Begins come after ends. If one fixture pair of two colliders stops as another starts, the
    // count goes 1, 0, 1, and Deliver sends neither an exit nor an enter. The insert lets only
    // newly found pairs through.
    for (const FixturePair& fp : found_)
        if (tracked_.insert(fp).second) PairBegin(fp.a, fp.b, nullptr);
}

// Turns the queued pairs into events by comparing the count with what was last reported, then
// sends them. Exits queued by EndPairsOf go first. No callback runs until pairs_ and dirtyPairs_
// are settled, so a callback that causes new contacts fills fresh lists.
void WorldImpl::Deliver() {
    if (queued_.empty() && dirtyPairs_.empty()) return;
    delivering_.clear();
    std::swap(delivering_, queued_);
    for (uint64_t key : dirtyPairs_) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        PairRec& p = it->second;
        p.queued = false;
        // Only the net change counts. A pair that began and ended since the last delivery has
        // count 0 and was never reported, so it sends nothing and is just erased.
        if (p.count > 0 && !p.reported) {
            p.reported = true;
            delivering_.push_back({true, p.trigger, p.a, p.b, p.points, p.relativeVelocity});
        } else if (p.count == 0 && p.reported) {
            p.reported = false;
            delivering_.push_back({false, p.trigger, p.a, p.b, {}, {}});
        }
        // The event holds its own copies of the handles and points, so the record can go now.
        if (p.count == 0) pairs_.erase(it);
    }
    dirtyPairs_.clear();
    // Callbacks may destroy, disable or create anything: work from our own copy and check handles.
    std::vector<Event> events;
    std::swap(events, delivering_);
    for (const Event& e : events) Send(e);
    events.clear();
    if (delivering_.empty()) std::swap(events, delivering_);  // keep the buffer
}

void WorldImpl::Send(const Event& e) {
    Collider2D* a = e.a.Get();
    Collider2D* b = e.b.Get();
    if (!a || !b) return;
    SendSide(a, b, e, true);
    // The first side's callbacks may have destroyed either collider, so both handles are read
    // again.
    if (e.a.Get() && e.b.Get()) SendSide(b, a, e, false);
}

void WorldImpl::SendSide(Collider2D* self, Collider2D* other, const Event& e, bool selfIsA) {
    GameObject* objects[2] = {self->gameObject(), nullptr};
    Rigidbody2D* ownBody = self->attachedRigidbody();
    // The body's object hears about its child colliders too; when collider and body share one
    // object, the second slot stays null and nobody is called twice.
    if (ownBody && ownBody->gameObject() != objects[0]) objects[1] = ownBody->gameObject();
    // A callback may step the world and deliver again: each depth has its own buffers.
    if (sendDepth_ == sendScratch_.size()) sendScratch_.push_back(std::make_unique<SendScratch>());
    // Holds on to the buffer itself, which stays in place when a nested call grows the vector,
    // since the elements are unique_ptrs. The index is taken before Depth raises it, and the
    // destructor lowers it on every way out.
    SendScratch& scratch = *sendScratch_[sendDepth_];
    struct Depth {
        size_t& depth;
        ~Depth() { --depth; }
    } depth{++sendDepth_};
    Collision2D& collision = scratch.collision;
    collision.contacts.clear();
    if (!e.trigger) {
        collision.collider = other;
        collision.otherCollider = self;
        collision.rigidbody = other->attachedRigidbody();
        collision.otherRigidbody = ownBody;
        // For a collider with a body this is the body's object, not the child that carries the
        // shape.
        collision.gameObject = collision.rigidbody ? collision.rigidbody->gameObject() : other->gameObject();
        collision.transform = collision.gameObject->transform();
        collision.contacts.assign(e.points.begin(), e.points.end());
        // Stored from a towards b; the receiver sees normals pointing at itself.
        if (selfIsA)
            for (auto& cp : collision.contacts) cp.normal = -cp.normal;
        collision.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
    }
    Ref<Collider2D> otherRef(other);
    for (GameObject* go : objects) {
        if (!go || go->IsDestroying() || !go->activeInHierarchy()) continue;
        std::vector<Ref<Behaviour>>& receivers = scratch.receivers;
        // Handles are collected before any call, because a callback may add or remove components
        // and so disturb the list being walked.
        receivers.clear();
        for (auto& c : go->components())
            if (c->IsBehaviour() && !c->IsDestroying())
                receivers.emplace_back(static_cast<Behaviour*>(c.get()));
        for (auto& r : receivers) {
            Behaviour* beh = r.Get();
            // Checked before each call: an earlier receiver may have destroyed this one or the
            // other collider.
            if (!beh || beh->IsDestroying() || !otherRef.Get()) continue;
            if (e.trigger) {
                e.enter ? beh->OnTriggerEnter2D(other) : beh->OnTriggerExit2D(other);
            } else {
                e.enter ? beh->OnCollisionEnter2D(collision) : beh->OnCollisionExit2D(collision);
            }
        }
    }
}

bool WorldImpl::Touching(const Collider2D* a, const Collider2D* b) const {
    if (!a || !b || a == b) return false;
    auto it = pairs_.find(PairKey(a, b));
    return it != pairs_.end() && it->second.count > 0;
}

bool WorldImpl::TouchingLayers(const Collider2D* c, uint32_t mask) const {
    for (auto& [key, p] : pairs_) {
        if (p.count == 0) continue;
        // Gives the partner of c in this pair, or null when c is on neither side.
        const Collider2D* other = p.a.Get() == c ? p.b.Get() : p.b.Get() == c ? p.a.Get() : nullptr;
        if (other && (mask >> other->gameObject()->layer() & 1u)) return true;
    }
    return false;
}

int WorldImpl::TouchingPairCount() const {
    int n = 0;
    for (auto& [key, p] : pairs_) n += p.count > 0 ? 1 : 0;
    return n;
}

void WorldImpl::ApplyEffectors(float dt) {
    std::vector<EffectorTarget> targets;
    for (size_t i = 0; i < effectors_.size(); ++i) {
        Effector2D* e = effectors_[i];
        if (!e->isActiveAndEnabled()) continue;
        auto sources = e->GetComponents<Collider2D>();
        // If any collider on the object is marked usedByEffector, only the marked ones act as
        // sources; with none marked, its triggers do.
        bool anyMarked =
            std::any_of(sources.begin(), sources.end(), [](Collider2D* c) { return c->usedByEffector(); });
        targets.clear();
        for (Collider2D* src : sources) {
            auto& st = StateOf(src);
            if (!st.registered || !(anyMarked ? src->usedByEffector() : src->isTrigger())) continue;
            // The list belongs to the whole body and so includes contacts of its other colliders;
            // the comparison with src below drops those.
            for (b2ContactEdge* ce = st.body->body->GetContactList(); ce; ce = ce->next) {
                b2Contact* contact = ce->contact;
                if (!contact->IsTouching()) continue;
                Collider2D* ca = ColliderOf(contact->GetFixtureA());
                Collider2D* cb = ColliderOf(contact->GetFixtureB());
                Collider2D* other = ca == src ? cb : cb == src ? ca : nullptr;
                if (!other) continue;
                Rigidbody2D* rb = other->attachedRigidbody();
                if (!rb || rb->bodyType() != RigidbodyType2D::Dynamic) continue;
                if (e->useColliderMask && !(e->colliderMask >> other->gameObject()->layer() & 1u)) continue;
                // A target with two fixtures inside one source has two contacts but must be pushed
                // only once. The same collider in two sources still counts once for each.
                bool seen = std::any_of(targets.begin(), targets.end(), [&](const EffectorTarget& t) {
                    return t.collider == other && t.source == src;
                });
                if (!seen) targets.push_back({rb, other, src});
            }
        }
        // Applied only after the contact lists have been walked, so an effector acts on a finished
        // list of targets.
        for (const EffectorTarget& t : targets) e->Apply(t, dt);
    }
}

}  // namespace tw::detail
