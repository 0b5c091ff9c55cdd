/*
 * Advances the liquids once per physics step and couples them to the rigid bodies. Step ticks the
 * spawners, copies their settings and the nearby fixtures into the solver, runs it, then hands
 * impulses back to the bodies, positions to the transforms and contacts to the game as enter and
 * exit events. Particles sit in dense solver arrays; owners_ and written_ run parallel to them and
 * each particle's index_ points back, so adding or removing must keep all of these aligned.
 * Handlers run last, on handles, because they may change those arrays.
 */
#include "engine/fluid/FluidWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fluid/FluidParticle.h"
#include "engine/fluid/FluidSpawner.h"
#include "engine/physics/WorldImpl.h"

namespace tw {

using detail::WorldImpl;

namespace {

// Everything near the liquid, from the physics world's broad phase.
class FixtureQuery : public b2QueryCallback {
public:
    explicit FixtureQuery(std::vector<const void*>& out) : out_(out) {}
    bool ReportFixture(b2Fixture* fixture) override {
        out_.push_back(fixture);
        // Returning false would end the query at the first fixture.
        return true;
    }

private:
    std::vector<const void*>& out_;
};

fluid::Pose PoseOf(const b2Body& body) {
    const b2Transform& t = body.GetTransform();
    return {{t.p.x, t.p.y}, t.q.c, t.q.s};
}

// The piece comes by value, so a chain can pass the same template for each child edge. A circle
// arrives as one point and an edge as two, both without normals; the points stay in the body's
// local space.
void AddPolygon(fluid::SolidPiece piece, const b2Vec2* points, const b2Vec2* normals, int count, float radius,
                std::vector<fluid::SolidPiece>& out) {
    piece.count = std::min(count, 8);
    for (int i = 0; i < piece.count; ++i) {
        piece.points[i] = detail::FromB2(points[i]);
        if (normals) piece.normals[i] = detail::FromB2(normals[i]);
    }
    piece.radius = radius;
    out.push_back(piece);
}

// The behaviours that hear a contact of `collider`: on its object and on its body's object.
template <class F>
void ForEachReceiver(Collider2D* collider, F&& f) {
    GameObject* objects[2] = {collider->gameObject(), nullptr};
    // The body's object is added only when it differs from the collider's, so no behaviour hears
    // one contact twice.
    if (Rigidbody2D* rb = collider->attachedRigidbody(); rb && rb->gameObject() != objects[0])
        objects[1] = rb->gameObject();
    for (GameObject* go : objects) {
        if (!go || go->IsDestroying() || !go->activeInHierarchy()) continue;
        // The receivers are gathered as handles first: a handler may add, remove or destroy
        // components, which would upset a loop over the live list. Each handle is checked again
        // just before its call.
        std::vector<Ref<Behaviour>> receivers;
        for (auto& c : go->components())
            if (c->IsBehaviour() && !c->IsDestroying()) receivers.emplace_back(static_cast<Behaviour*>(c.get()));
        for (auto& r : receivers)
            if (Behaviour* b = r.Get(); b && !b->IsDestroying()) f(b);
    }
}

}  // namespace

FluidWorld::FluidWorld() {
    // After the rigid bodies (order 0) have stepped and written their poses.
    hook_ = Engine::Get().AddHook(Phase::Physics, 100, [this] { Step(Time::fixedDeltaTime); });
}

FluidWorld::~FluidWorld() {
    // The hook's lambda holds this, so it must go before the object does, unless the engine itself
    // is already gone.
    if (Engine::HasInstance()) Engine::Get().RemoveHook(hook_);
}

FluidWorld* FluidWorld::Find() {
    return Engine::HasInstance() ? Engine::Get().FindSystem<FluidWorld>() : nullptr;
}

// Returns a slot that serves as the index into both liquids_ and solver_.liquids. A slot emptied
// by RemoveLiquid is reused first: with A, null, C the new spawner gets 1, and A and C keep 0 and
// 2.
int FluidWorld::AddLiquid(FluidSpawner* spawner) {
    auto free = std::find(liquids_.begin(), liquids_.end(), nullptr);
    const int index = static_cast<int>(free - liquids_.begin());
    if (free == liquids_.end()) {
        liquids_.push_back(spawner);
        solver_.liquids.emplace_back();
    } else {
        *free = spawner;
    }
    return index;
}

// Empties the slot instead of erasing it, since erasing would shift the indices that other
// spawners and their particles hold. A liquid of -1 is ignored.
void FluidWorld::RemoveLiquid(int liquid) {
    if (liquid >= 0 && liquid < static_cast<int>(liquids_.size())) liquids_[static_cast<size_t>(liquid)] = nullptr;
}

// The spawner must already have its liquid index. The particle's object should stand at the same
// point, or FollowMovedObjects will take the difference for a move by code and shift the particle
// to the object.
void FluidWorld::AddParticle(FluidParticle* p, Vector2 at, Vector2 velocity) {
    p->index_ = solver_.Add(p->spawner()->liquidIndex(), at, velocity);
    owners_.push_back(p);
    written_.push_back(at);
}

// Removal fills the gap with another particle. With five particles, if removing slot 1 makes the
// solver move slot 4 there, owner and written position follow and that owner's index_ becomes 1;
// then the tails are dropped. The first check makes a second removal do nothing.
void FluidWorld::RemoveParticle(FluidParticle* p) {
    const int i = p->index_;
    if (i < 0 || i >= solver_.size() || owners_[static_cast<size_t>(i)] != p) return;
    const int moved = solver_.Remove(i);
    if (moved >= 0) {
        owners_[static_cast<size_t>(i)] = owners_[static_cast<size_t>(moved)];
        written_[static_cast<size_t>(i)] = written_[static_cast<size_t>(moved)];
        owners_[static_cast<size_t>(i)]->index_ = i;
    }
    owners_.pop_back();
    written_.pop_back();
    p->index_ = -1;
}

Vector2 FluidWorld::VelocityOf(const FluidParticle* p) const {
    return p->index_ >= 0 ? solver_.velocity[static_cast<size_t>(p->index_)] : Vector2{};
}

void FluidWorld::SetVelocity(const FluidParticle* p, Vector2 v) {
    if (p->index_ >= 0) solver_.velocity[static_cast<size_t>(p->index_)] = v;
}

// Scans the particles of all liquids, so the cost grows with the total. The order is that of the
// solver's slots and can change when a particle is removed.
void FluidWorld::PositionsOf(int liquid, std::vector<Vector2>& out) const {
    out.clear();
    for (int i = 0; i < solver_.size(); ++i)
        if (solver_.liquid[static_cast<size_t>(i)] == liquid) out.push_back(solver_.position[static_cast<size_t>(i)]);
}

void FluidWorld::Configure() {
    // Spawners' settings may change between steps (level code, tests): read them each step.
    for (size_t k = 0; k < liquids_.size(); ++k) {
        const FluidSpawner* s = liquids_[k];
        if (!s) continue;
        fluid::LiquidParams& p = solver_.liquids[k];
        // Taken before the new values overwrite it, to tell below whether the particles' reach on
        // each other has changed.
        const float oldSpacing = p.radius * p.smoothing;
        p.radius = std::max(s->radius, 1e-3f);
        p.smoothing = std::max(s->smoothing, 1.5f);
        p.stiffness = s->stiffness;
        p.nearStiffness = s->nearStiffness;
        p.viscosity = Mathf::Clamp01(s->viscosity);
        p.friction = Mathf::Clamp01(s->friction);
        p.gravityScale = s->gravityScale;
        // Density times the area of one particle's disc: density 1 and radius 0.06 give about
        // 0.0113.
        p.mass = std::max(s->density, 0.0f) * Mathf::PI * p.radius * p.radius;
        const int layer = s->ParticleLayer();
        p.solidLayers = Physics2D::GetLayerCollisionMask(layer);
        // The top bit keeps the two kinds of group apart: set for a liquid without a name, which
        // gets a number from its own id, and cleared for a hashed name. An unnamed liquid thus
        // cannot match a named group.
        p.group = s->liquidGroup.empty() ? s->GetInstanceID() | 0x80000000u
                                         : static_cast<uint32_t>(std::hash<std::string>()(s->liquidGroup) & 0x7fffffffu);
        // Prepare runs only for a liquid not yet prepared or one whose reach changed; other
        // settings take effect without it.
        if (p.restDensity == 0 || oldSpacing != p.radius * p.smoothing) solver_.Prepare(static_cast<int>(k));
    }
}

void FluidWorld::FollowMovedObjects() {
    // A particle whose object was moved by code (teleported, carried by a parent) goes there.
    for (size_t i = 0; i < owners_.size(); ++i) {
        const Vector3 at = owners_[i]->transform()->position();
        const Vector2 p{at.x, at.y};
        // The limit is a squared distance, so shifts up to 0.00001 units count as rounding from
        // the trip through the transform. A larger one moves the particle but leaves its velocity
        // alone.
        if ((p - written_[i]).sqrMagnitude() > 1e-10f) solver_.position[i] = written_[i] = p;
    }
}

// Rebuilds the solver's list of solids from the fixtures around the liquid. Bodies are listed once
// and pieces refer to them by index, so the impulses from several fixtures can gather on one body.
void FluidWorld::GatherSolids(float dt) {
    solids_.Clear();
    bodyIndex_.clear();
    fixtures_.clear();
    WorldImpl* world = WorldImpl::Find();
    float fastest = 0;
    for (const Vector2& v : solver_.velocity) fastest = std::max(fastest, v.sqrMagnitude());
    // Widens the search by what the fastest particle can cover in this step: 10 units per second
    // over 0.02 s adds 0.2.
    const float margin = solver_.Reach() + std::sqrt(fastest) * dt;
    const Rect area = solver_.Bounds(margin);
    if (world) {
        b2AABB box;
        box.lowerBound = {area.x, area.y};
        box.upperBound = {area.xMax(), area.yMax()};
        FixtureQuery query(fixtures_);
        world->world.QueryAABB(&query, box);
    }
    // Numbers the steps so that stale poses can be dropped below: at 256, a body last met at 253
    // is forgotten and one met at 254 stays.
    ++stamp_;
    for (const void* f : fixtures_) {
        auto* fixture = static_cast<b2Fixture*>(const_cast<void*>(f));
        Collider2D* collider = WorldImpl::ColliderOf(fixture);
        if (!collider || collider->IsDestroying()) continue;
        b2Body* body = fixture->GetBody();
        auto [it, added] = bodyIndex_.try_emplace(body, static_cast<int>(solids_.bodies.size()));
        if (added) {
            fluid::SolidBody sb;
            sb.now = PoseOf(*body);
            const uintptr_t owner = body->GetUserData().pointer;
            auto seen = poses_.find(body);
            // A body first met (or a new body where an old one was) has not moved.
            sb.before = seen != poses_.end() && seen->second.owner == owner ? seen->second.pose : sb.now;
            // Stored only after `before` has been read, so this step's pose becomes the next
            // step's starting pose. The owner value is kept too, to notice another body at the
            // same address.
            poses_[body] = {sb.now, owner, stamp_};
            sb.dynamic = body->GetType() == b2_dynamicBody;
            sb.centre = detail::FromB2(body->GetWorldCenter());
            sb.handle = body;
            solids_.bodies.push_back(sb);
        }
        fluid::SolidPiece piece;
        piece.body = it->second;
        piece.trigger = fixture->IsSensor();
        piece.layer = collider->gameObject()->layer();
        piece.collider = collider;
        piece.key = collider->GetInstanceID();
        const b2Shape* shape = fixture->GetShape();
        switch (shape->GetType()) {
            case b2Shape::e_circle: {
                const auto* c = static_cast<const b2CircleShape*>(shape);
                AddPolygon(piece, &c->m_p, nullptr, 1, c->m_radius, solids_.pieces);
                break;
            }
            case b2Shape::e_polygon: {
                const auto* p = static_cast<const b2PolygonShape*>(shape);
                AddPolygon(piece, p->m_vertices, p->m_normals, p->m_count, p->m_radius, solids_.pieces);
                break;
            }
            case b2Shape::e_edge: {
                const auto* e = static_cast<const b2EdgeShape*>(shape);
                const b2Vec2 points[2] = {e->m_vertex1, e->m_vertex2};
                AddPolygon(piece, points, nullptr, 2, e->m_radius, solids_.pieces);
                break;
            }
            // Each child edge becomes its own piece, but all carry the same collider key, so
            // CollectTouches reports the chain as one touch.
            case b2Shape::e_chain: {
                const auto* chain = static_cast<const b2ChainShape*>(shape);
                for (int32 child = 0; child < chain->GetChildCount(); ++child) {
                    b2EdgeShape e;
                    chain->GetChildEdge(&e, child);
                    const b2Vec2 points[2] = {e.m_vertex1, e.m_vertex2};
                    AddPolygon(piece, points, nullptr, 2, e.m_radius, solids_.pieces);
                }
                break;
            }
            default:
                break;
        }
    }
    // Forget bodies not met for a while (destroyed, or far from every liquid).
    if (stamp_ % 256 == 0) std::erase_if(poses_, [this](const auto& e) { return stamp_ - e.second.stamp > 2; });
    // Runs even when no fixture was found, so the solver still gets a finished set.
    solids_.Finish(area, std::max(solver_.Reach() * 4, 0.5f));
}

void FluidWorld::PushBodies() {
    for (const fluid::SolidBody& b : solids_.bodies) {
        // The calls below wake the body, so a body that received no push is skipped and may go on
        // sleeping.
        if (!b.dynamic || (b.impulse.sqrMagnitude() == 0 && b.angularImpulse == 0)) continue;
        auto* body = static_cast<b2Body*>(b.handle);
        body->ApplyLinearImpulseToCenter(detail::ToB2(b.impulse), true);
        body->ApplyAngularImpulse(b.angularImpulse, true);
    }
}

void FluidWorld::WriteTransforms() {
    for (size_t i = 0; i < owners_.size(); ++i) {
        const Vector2 p = solver_.position[i];
        // Remembering what is written lets FollowMovedObjects tell the liquid's own motion from a
        // move by code. The object's z is kept.
        written_[i] = p;
        Transform* t = owners_[i]->transform();
        t->SetPosition({p.x, p.y, t->position().z});
    }
}

// Turns the solver's contacts, which hold indices valid only for this step, into records with
// handles and a key of two ids and a kind: 0 for a solid collider, 1 for a trigger, 2 for another
// particle.
void FluidWorld::CollectTouches() {
    touches_.clear();
    for (const fluid::ParticleContact& c : solver_.contacts) {
        FluidParticle* p = owners_[static_cast<size_t>(c.particle)];
        TouchRec t;
        t.particle = p;
        t.velocity = solver_.velocity[static_cast<size_t>(c.particle)];
        t.point = c.point;
        t.normal = c.normal;
        if (c.piece >= 0) {
            const fluid::SolidPiece& piece = solids_.pieces[static_cast<size_t>(c.piece)];
            auto* collider = static_cast<Collider2D*>(piece.collider);
            t.key = {p->GetInstanceID(), piece.key, static_cast<uint8_t>(piece.trigger ? 1 : 0)};
            t.collider = collider;
            touches_.push_back(t);
        } else {
            // Between two liquids: one touch for each side.
            FluidParticle* q = owners_[static_cast<size_t>(c.other)];
            t.key = {p->GetInstanceID(), q->GetInstanceID(), 2};
            t.other = q;
            t.normal = -c.normal;
            touches_.push_back(t);
            // Particles with ids 7 and 9 give the keys (7, 9, 2) and (9, 7, 2), with opposite
            // normals and each side's own velocity, so both spawners hear of the touch.
            TouchRec back = t;
            back.key = {q->GetInstanceID(), p->GetInstanceID(), 2};
            back.particle = q;
            back.other = p;
            back.normal = c.normal;
            back.velocity = solver_.velocity[static_cast<size_t>(c.other)];
            touches_.push_back(back);
        }
    }
    // The order by key is needed twice: unique only drops neighbours, and Deliver merges this list
    // with the previous one. Among pieces of one collider, the record that sorts first supplies
    // the point and normal.
    std::sort(touches_.begin(), touches_.end(), [](const TouchRec& a, const TouchRec& b) { return a.key < b.key; });
    // A collider made of several pieces is one touch.
    touches_.erase(std::unique(touches_.begin(), touches_.end(),
                               [](const TouchRec& a, const TouchRec& b) { return a.key == b.key; }),
                   touches_.end());
}

// Walks two lists sorted by key side by side. If A and B touched before and B and C touch now, A
// gives an exit, B nothing and C an enter.
void FluidWorld::Deliver() {
    std::vector<Event>& events = events_;
    events.clear();
    size_t a = 0, b = 0;
    while (a < previous_.size() || b < touches_.size()) {
        if (b == touches_.size() || (a < previous_.size() && previous_[a].key < touches_[b].key)) {
            events.push_back({previous_[a++], false});
        } else if (a == previous_.size() || touches_[b].key < previous_[a].key) {
            events.push_back({touches_[b++], true});
        } else {
            ++a, ++b;
        }
    }
    // Done before any handler runs, so this step's touches are already in place for the next
    // comparison.
    std::swap(previous_, touches_);
    // Handlers may switch particles off, freeing their slots: events hold handles, not indices.
    for (const Event& e : events) {
        FluidParticle* p = e.touch.particle.Get();
        if (!p) continue;
        // A particle switched off by an earlier handler this step meets nothing new.
        if (e.enter && !p->isActiveAndEnabled()) continue;
        auto* own = p->GetComponent<FluidParticleCollider>();
        FluidSpawner* spawner = p->spawner();
        // Touches between particles raise only the spawner's event on entering; their parting is
        // silent.
        if (e.touch.key.kind == 2) {
            FluidParticle* q = e.touch.other.Get();
            if (e.enter && q && spawner) spawner->OnCollision.Invoke(p->gameObject(), q->gameObject());
            continue;
        }
        Collider2D* hit = e.touch.collider.Get();
        if (!hit || !own) continue;
        // Nor does anything meet a collider an earlier handler switched off.
        if (e.enter && !hit->isActiveAndEnabled()) continue;
        if (e.touch.key.kind == 1) {
            ForEachReceiver(hit, [&](Behaviour* r) { e.enter ? r->OnTriggerEnter2D(own) : r->OnTriggerExit2D(own); });
            continue;
        }
        if (e.enter && spawner) spawner->OnCollision.Invoke(p->gameObject(), hit->gameObject());
        // The handler just called may have destroyed the collider or the particle, so both handles
        // are asked again before the pointers are used.
        if (!e.touch.collider.Get() || !e.touch.particle.Get()) continue;
        Collision2D c;
        c.collider = own;
        c.otherCollider = hit;
        c.otherRigidbody = hit->attachedRigidbody();
        c.gameObject = p->gameObject();
        c.transform = p->transform();
        if (e.enter) c.contacts.push_back({e.touch.point, -e.touch.normal, 0});  // towards the receiver
        // On an exit this is the particle's velocity from the last step in which the two touched.
        c.relativeVelocity = e.touch.velocity;
        ForEachReceiver(hit, [&](Behaviour* r) { e.enter ? r->OnCollisionEnter2D(c) : r->OnCollisionExit2D(c); });
    }
}

void FluidWorld::Step(float dt) {
    // A spawner's tick may switch other spawners on or off: walk a copy.
    ticking_.assign(liquids_.begin(), liquids_.end());
    // A spawner removed during the loop is only compared, not called; one added during it waits
    // for the next step.
    for (FluidSpawner* s : ticking_)
        if (s && std::find(liquids_.begin(), liquids_.end(), s) != liquids_.end()) s->Tick(dt);
    // With no particles left, touches from the last step still need their exits, so the step goes
    // on until previous_ is empty too.
    if (solver_.size() == 0 && previous_.empty()) return;
    Configure();
    FollowMovedObjects();
    GatherSolids(dt);
    solver_.Step(dt, Physics2D::gravity(), solids_);
    PushBodies();
    WriteTransforms();
    CollectTouches();
    // Last, because handlers may add or remove particles, and by now nothing in this step relies
    // on solver indices any more.
    Deliver();
}

}  // namespace tw
