/*
 * Runs the Box2D world and keeps it in agreement with the scene's transforms. Components register
 * bodies, colliders and joints here; later transform changes are only marked dirty and queued.
 * Step first calls Sync, which brings queued moves into Box2D, then turns move requests into
 * velocities, advances the simulation, writes the new poses back to the transforms and calls
 * Deliver last. A collider hangs on the nearest live body at or above it, or on a static body of
 * its own. Changing fixtures on a rigid body is followed by ApplyMass, since Box2D recomputes mass
 * by itself.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/WorldImpl.h"

namespace tw {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>()) {
    Engine& e = Engine::Get();
    // Transforms are synced in FixedUpdate and the step runs in the Physics phase. Both hooks
    // capture this, so the destructor has to remove them.
    fixedHook_ = e.AddHook(Phase::FixedUpdate, -1000, [this] { impl_->Sync(); });
    physicsHook_ = e.AddHook(Phase::Physics, 0, [this] {
        impl_->Step(Time::fixedDeltaTime, velocityIterations, positionIterations);
    });
}

PhysicsWorld::~PhysicsWorld() {
    if (Engine::HasInstance()) {
        Engine::Get().RemoveHook(fixedHook_);
        Engine::Get().RemoveHook(physicsHook_);
    }
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}
void PhysicsWorld::Simulate(float dt) {
    impl_->Step(dt, velocityIterations, positionIterations);
}
int PhysicsWorld::bodyCount() const {
    // Counts rigid bodies and the static bodies made for lone colliders, but not the anchor.
    return impl_->bodies;
}
int PhysicsWorld::contactPairCount() const {
    return impl_->TouchingPairCount();
}

}  // namespace tw

namespace tw::detail {

WorldImpl::WorldImpl() : world(b2Vec2(0, -9.81f)) {
    world.SetAllowSleeping(true);
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetDestructionListener(this);
    b2BodyDef def;
    def.type = b2_staticBody;
    // The anchor is a fixed body at the origin that position locks and joints without a connected
    // body hold on to. It carries no user data, by which the destructor tells it from bodies with
    // a BodyRec.
    anchor = world.CreateBody(&def);
    LoadSettings();
    current_ = this;
}

WorldImpl::~WorldImpl() {
    if (current_ == this) current_ = nullptr;
    // Components can outlive the world at engine teardown: leave them nothing to release.
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (auto* rec = reinterpret_cast<BodyRec*>(b->GetUserData().pointer)) {
            // These resets, and those for colliders and joints below, make later removals return
            // at once instead of reaching into a destroyed world.
            rec->body = nullptr;
            rec->lock = nullptr;
            rec->movingIndex = -1;
            rec->colliders.clear();
        }
    for (Collider2D* c : colliders_) {
        auto& st = StateOf(c);
        st.fixtures.clear();
        st.own.reset();
        st.body = nullptr;
        st.registered = false;
        st.index = -1;
    }
    for (Joint2D* j : joints_) {
        j->state_->joint = nullptr;
        j->state_->registered = false;
    }
    world.SetContactListener(nullptr);
    world.SetDestructionListener(nullptr);
}

// ---- bodies ----

namespace {
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}
}  // namespace

void WorldImpl::AddBody(Rigidbody2D* rb) {
    auto& rec = *rb->rec_;
    if (rec.body) return;
    b2BodyDef def;
    def.type = ToB2(rb->bodyType_);
    TransformPose(*rb->transform(), def.position, def.angle);
    def.linearVelocity = ToB2(rb->velocity_);
    def.angularVelocity = rb->angularVelocity_ * Mathf::Deg2Rad;
    def.linearDamping = rb->drag_;
    def.angularDamping = rb->angularDrag_;
    def.gravityScale = rb->gravityScale_;
    def.fixedRotation = rb->freezeRotation();
    def.bullet = rb->collisionDetectionMode_ == CollisionDetectionMode2D::Continuous;
    def.enabled = rb->simulated_;
    rec.rigidbody = rb;
    rec.body = world.CreateBody(&def);
    rec.body->GetUserData().pointer = reinterpret_cast<uintptr_t>(&rec);
    // Starting from the pose just read, WritePoses leaves the transform alone until the body
    // really moves.
    rec.writtenPosition = def.position;
    rec.writtenAngle = def.angle;
    rec.dirty = false;
    ++bodies;
    if (rb->simulated_ && rb->bodyType_ != RigidbodyType2D::Static) AddMoving(rec);
    ApplyMass(rec);
    BuildLock(rec);
    // Colliders already in the world below this body now belong to it.
    for (Collider2D* c : rb->gameObject()->GetComponentsInChildren<Collider2D>()) {
        auto& st = StateOf(c);
        // Takes over colliders that so far hung on a static body or on a body further up. One
        // below a nearer body of its own fails the FindBodyFor test and stays there.
        if (st.registered && st.body != &rec && FindBodyFor(c) == &rec) {
            Detach(c);
            Attach(c, &rec);
        }
    }
    jointsPending_ = true;
    ++generation_;
}

void WorldImpl::RemoveBody(Rigidbody2D* rb) {
    auto& rec = *rb->rec_;
    if (!rec.body) return;
    GameObject* go = rb->gameObject();
    bool objectLeaving = go->IsDestroying() || !go->activeInHierarchy();
    // A copy, because both branches erase from rec.colliders while they run.
    std::vector<Collider2D*> attached = rec.colliders;
    std::vector<Collider2D*> staying;
    for (Collider2D* c : attached) {
        if (objectLeaving) {
            RemoveCollider(c);  // it goes with the object; its own OnDisable then finds nothing to do
        } else {
            Detach(c);
            staying.push_back(c);
        }
    }
    std::erase(moves_, &rec);
    RemoveMoving(rec);
    PurgeTrackedPairs(rec.body, nullptr);
    // The lock has to go by hand: RemoveMoving has already taken rec out of the list that
    // SayGoodbye searches, so DestroyBody would leave rec.lock pointing at a dead joint.
    if (rec.lock) {
        world.DestroyJoint(rec.lock);
        rec.lock = nullptr;
    }
    // Joints on this body are told through SayGoodbye and wait to be rebuilt.
    rb->velocity_ = FromB2(rec.body->GetLinearVelocity());
    // The velocities are kept so that AddBody can start the next body with them.
    rb->angularVelocity_ = rec.body->GetAngularVelocity() * Mathf::Rad2Deg;
    world.DestroyBody(rec.body);
    rec.body = nullptr;
    --bodies;
    rec.colliders.clear();
    // rec.body is null by now, so FindBodyFor passes this component over and finds another body,
    // or none, which gives the collider a static body of its own.
    for (Collider2D* c : staying) Attach(c, FindBodyFor(c));
    ++generation_;
}

void WorldImpl::EnableBody(Rigidbody2D* rb, bool enabled) {
    auto& rec = *rb->rec_;
    if (!rec.body || rec.body->IsEnabled() == enabled) return;
    if (!enabled) PurgeTrackedPairs(rec.body, nullptr);
    rec.body->SetEnabled(enabled);
    if (enabled && rb->bodyType_ != RigidbodyType2D::Static) {
        AddMoving(rec);
        rec.dirty = true;
        // The transform may have moved while the body was disabled, so its pose is taken over
        // before the body is stepped again.
        SyncBody(rec);
    } else {
        RemoveMoving(rec);
    }
    ++generation_;
}

void WorldImpl::SetBodyType(Rigidbody2D* rb) {
    auto& rec = *rb->rec_;
    if (!rec.body) return;
    b2BodyType type = ToB2(rb->bodyType_);
    if (rec.body->GetType() == type) return;
    PurgeTrackedPairs(rec.body, nullptr);
    // SetType makes Box2D recompute the mass, and locks exist for dynamic bodies only, so both
    // ApplyMass and BuildLock follow.
    rec.body->SetType(type);
    rec.body->SetAwake(true);
    if (type == b2_staticBody || !rec.body->IsEnabled()) {
        RemoveMoving(rec);
    } else {
        AddMoving(rec);
    }
    ApplyMass(rec);
    BuildLock(rec);
    ++generation_;
}

void WorldImpl::ApplyMass(BodyRec& rec) {
    Rigidbody2D* rb = rec.rigidbody;
    if (!rb || !rec.body || rec.body->GetType() != b2_dynamicBody) return;
    // Gives the mass the fixtures have at density 1, which is the final answer with auto mass on.
    rec.body->ResetMassData();
    if (rb->useAutoMass_) return;
    b2MassData md;
    rec.body->GetMassData(&md);
    // The floor keeps the mass above 0, which Box2D would turn into 1 kg.
    float mass = std::max(rb->mass_, 1e-4f);
    if (md.mass > 0) {
        // Inertia scales with mass: a 2 x 2 box weighs 4 at density 1, so for a set mass of 1 its
        // inertia is multiplied by 0.25.
        md.I *= mass / md.mass;
    } else {
        md.I = 0;
        md.center.SetZero();
    }
    md.mass = mass;
    rec.body->SetMassData(&md);
}

void WorldImpl::BuildLock(BodyRec& rec) {
    if (rec.lock) {
        world.DestroyJoint(rec.lock);
        rec.lock = nullptr;
    }
    Rigidbody2D* rb = rec.rigidbody;
    if (!rb || !rec.body || rec.body->GetType() != b2_dynamicBody) return;
    bool fx = HasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionX);
    bool fy = HasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionY);
    // Frozen rotation needs no joint; it is the body's fixed rotation flag.
    if (!fx && !fy) return;
    // The lock holds the body where it is now, which is why TeleportBody has to build it anew
    // after a jump.
    b2Vec2 at = rec.body->GetWorldCenter();
    if (fx && fy) {
        // A revolute joint pins the point but leaves the turning free.
        b2RevoluteJointDef def;
        def.Initialize(anchor, rec.body, at);
        rec.lock = world.CreateJoint(&def);
    } else {
        // A line joint without a spring: free along the open axis, held across it.
        b2WheelJointDef def;
        // The axis given is the free one: with X frozen the body may slide along (0, 1).
        def.Initialize(anchor, rec.body, at, fx ? b2Vec2(0, 1) : b2Vec2(1, 0));
        def.stiffness = 0;
        def.damping = 0;
        rec.lock = world.CreateJoint(&def);
    }
}

void WorldImpl::AddMoving(BodyRec& rec) {
    if (rec.movingIndex >= 0) return;
    rec.movingIndex = static_cast<int>(moving_.size());
    moving_.push_back(&rec);
}

void WorldImpl::RemoveMoving(BodyRec& rec) {
    if (rec.movingIndex < 0) return;
    size_t i = static_cast<size_t>(rec.movingIndex);
    // The last entry fills the gap, so removing A from [A, B, C] leaves [C, B] with C at index 0.
    // Setting rec's own index to -1 must stay last, as rec may itself be the entry that was
    // swapped.
    moving_[i] = moving_.back();
    moving_[i]->movingIndex = static_cast<int>(i);
    moving_.pop_back();
    rec.movingIndex = -1;
}

void WorldImpl::BodyMoved(Rigidbody2D* rb) {
    auto& rec = *rb->rec_;
    if (!rec.body || rec.dirty) return;
    // The flag keeps a body from being queued twice before the next Sync.
    rec.dirty = true;
    dirtyBodies_.emplace_back(rb);
}

void WorldImpl::TeleportBody(BodyRec& rec, b2Vec2 position, float angle, bool writeTransform) {
    // What rested on a static shape that leaves must wake to fall; what it arrives at, to be pushed.
    if (rec.body->GetType() == b2_staticBody)
        for (Collider2D* c : rec.colliders) WakeAround(c);
    rec.body->SetTransform(position, angle);
    if (rec.body->GetType() != b2_staticBody) rec.body->SetAwake(true);
    // Recorded as already written, so that WritePoses does not take the jump for movement.
    rec.writtenPosition = position;
    rec.writtenAngle = angle;
    if (rec.lock) BuildLock(rec);
    if (rec.body->GetType() == b2_staticBody) {
        ++generation_;
        for (Collider2D* c : rec.colliders) WakeAround(c);
    }
    if (writeTransform) {
        Transform* t = rec.transform();
        // Marks the change as the world's own, so OnTransformChanged does not queue it; the
        // earlier value is put back afterwards in case the flag was already set.
        bool was = writing;
        writing = true;
        Vector3 p = t->position();
        t->SetPosition({position.x, position.y, p.z});
        Vector3 e = t->eulerAngles();
        t->SetRotation(Quaternion::Euler(e.x, e.y, angle * Mathf::Rad2Deg));
        writing = was;
    }
}

void WorldImpl::SyncBody(BodyRec& rec) {
    rec.dirty = false;
    if (!rec.body) return;
    b2Vec2 p;
    float angle;
    TransformPose(*rec.transform(), p, angle);
    const b2Vec2& cur = rec.body->GetPosition();
    float curAngle = rec.body->GetAngle();
    // Angles are compared by the remainder of a full turn, so 0 and 2 pi are equal. Leaving when
    // nothing changed avoids waking the body.
    bool same = std::fabs(cur.x - p.x) < 1e-6f && std::fabs(cur.y - p.y) < 1e-6f &&
                std::fabs(std::remainder(curAngle - angle, 2 * b2_pi)) < 1e-6f;
    if (same) return;
    TeleportBody(rec, p, angle, false);
}

void WorldImpl::RequestMove(BodyRec& rec) {
    if (std::find(moves_.begin(), moves_.end(), &rec) == moves_.end()) moves_.push_back(&rec);
}

// ---- colliders ----

BodyRec* WorldImpl::FindBodyFor(Collider2D* c) const {
    // Climbs from the collider's own object to the root, so the nearest live body wins; bodies
    // being destroyed or not in the world are passed over.
    for (Transform* t = c->transform(); t; t = t->parent()) {
        for (auto& comp : t->gameObject()->components()) {
            auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
            if (rb && !rb->IsDestroying() && rb->rec_->body) return rb->rec_.get();
        }
    }
    return nullptr;
}

void WorldImpl::AddCollider(Collider2D* c) {
    auto& st = StateOf(c);
    if (st.registered) return;
    st.registered = true;
    st.index = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    Attach(c, FindBodyFor(c));
}

// rec is the body to join, or null for a static body of the collider's own. A waiting move of a
// joined body is applied first, so that the body and the transform the fixtures are measured
// against agree.
void WorldImpl::Attach(Collider2D* c, BodyRec* rec) {
    auto& st = StateOf(c);
    if (!rec) {
        st.own = std::make_unique<BodyRec>();
        rec = st.own.get();
        rec->owner = c;
        b2BodyDef def;
        def.type = b2_staticBody;
        TransformPose(*c->transform(), def.position, def.angle);
        rec->body = world.CreateBody(&def);
        rec->body->GetUserData().pointer = reinterpret_cast<uintptr_t>(rec);
        rec->writtenPosition = def.position;
        rec->writtenAngle = def.angle;
        ++bodies;
    } else if (rec->dirty) {
        SyncBody(*rec);
    }
    st.body = rec;
    rec->colliders.push_back(c);
    BuildFixtures(c);
    ApplyMass(*rec);
    // A collider switched on next to (or on) a sleeping body must be noticed by it at the next step.
    if (rec->body->GetType() != b2_staticBody) rec->body->SetAwake(true);
    WakeAround(c);
}

void WorldImpl::Detach(Collider2D* c) {
    auto& st = StateOf(c);
    if (!st.body) return;
    // Must run while st.body is still set, since it destroys the fixtures through it.
    DestroyFixtures(c);
    BodyRec* rec = st.body;
    std::erase(rec->colliders, c);
    st.body = nullptr;
    if (st.own) {
        world.DestroyBody(st.own->body);
        --bodies;
        st.own.reset();
    } else {
        // Removing a fixture makes Box2D recompute mass from what is left; this restores the set
        // mass.
        ApplyMass(*rec);
    }
}

void WorldImpl::BuildFixtures(Collider2D* c) {
    auto& st = StateOf(c);
    BodyRec* rec = st.body;
    b2Vec2 bp;
    float ba;
    TransformPose(*rec->transform(), bp, ba);
    // Maps collider units into body space: with the body at (5, 0) and the collider at (6, 0),
    // both unturned, its origin lands at (1, 0).
    st.built = Affine::FromPose(FromB2(bp), ba).Inverse() * WorldMatrix(*c->transform());
    b2FixtureDef def;
    def.isSensor = c->isTrigger_;
    def.density = 1.0f;
    // The collider's own material comes first, then its body's, then the defaults.
    const PhysicsMaterial2D* m = c->sharedMaterial_.get();
    if (!m && rec->rigidbody) m = rec->rigidbody->sharedMaterial_.get();
    def.friction = m ? m->friction() : kDefaultFriction;
    def.restitution = m ? m->bounciness() : kDefaultBounciness;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    ShapeBuilder builder(rec->body, def, st.built, st.fixtures);
    c->BuildShapes(builder);
    WakeAround(c);
    ++generation_;
}

// Needs a collider that is attached to a body. Box2D is asked about one box per shape child, so a
// chain is searched edge by edge.
void WorldImpl::WakeAround(Collider2D* c) {
    // Box2D leaves sleeping bodies alone when shapes appear or move next to them; they must notice.
    auto& st = StateOf(c);
    struct Q : b2QueryCallback {
        b2Body* self;
        bool ReportFixture(b2Fixture* f) override {
            b2Body* b = f->GetBody();
            if (b != self && b->GetType() != b2_staticBody && !b->IsAwake()) b->SetAwake(true);
            return true;
        }
    } q;
    q.self = st.body->body;
    for (b2Fixture* f : st.fixtures)
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), child);
            world.QueryAABB(&q, box);
        }
}

void WorldImpl::DestroyFixtures(Collider2D* c) {
    auto& st = StateOf(c);
    if (st.fixtures.empty()) return;
    for (b2Fixture* f : st.fixtures) {
        PurgeTrackedPairs(nullptr, f);
        st.body->body->DestroyFixture(f);  // ends its Box2D contacts through EndContact
    }
    st.fixtures.clear();
    ++generation_;
}

void WorldImpl::RemoveCollider(Collider2D* c) {
    auto& st = StateOf(c);
    if (!st.registered) return;
    // Exits go out now for a collider that is being destroyed (it will not exist at the next
    // delivery), and with the next delivery otherwise.
    bool destroying = c->IsDestroying() || c->gameObject()->IsDestroying();
    EndPairsOf(c, destroying);
    Detach(c);
    st.registered = false;
    size_t i = static_cast<size_t>(st.index);
    // Filled from the end as in RemoveMoving; clearing dirty makes Sync pass over an entry still
    // in the queue.
    colliders_[i] = colliders_.back();
    StateOf(colliders_[i]).index = static_cast<int>(i);
    colliders_.pop_back();
    st.index = -1;
    st.dirty = false;
}

void WorldImpl::RebuildCollider(Collider2D* c) {
    auto& st = StateOf(c);
    if (!st.registered || !st.body) return;
    if (st.body->dirty) SyncBody(*st.body);
    DestroyFixtures(c);
    BuildFixtures(c);
    ApplyMass(*st.body);
}

void WorldImpl::TriggerChanged(Collider2D* c) {
    auto& st = StateOf(c);
    if (!st.registered) return;
    // Trigger and collision contacts are different kinds: end the old ones, report anew.
    EndPairsOf(c, false);
    RebuildCollider(c);
}

void WorldImpl::ColliderMoved(Collider2D* c) {
    auto& st = StateOf(c);
    if (!st.registered || st.dirty) return;
    st.dirty = true;
    dirtyColliders_.emplace_back(c);
}

void WorldImpl::SyncCollider(Collider2D* c) {
    auto& st = StateOf(c);
    st.dirty = false;
    if (!st.registered) return;
    BodyRec* want = FindBodyFor(c);
    // With a body above, the collider must hang on that one; with none, it must have its own
    // static body. Anything else is attached anew.
    if (want ? want != st.body : !st.own) {
        // Reparented onto another body (or off every body).
        Detach(c);
        Attach(c, want);
        return;
    }
    BodyRec* rec = st.body;
    if (st.own) SyncBody(*rec);
    b2Vec2 bp;
    float ba;
    TransformPose(*rec->transform(), bp, ba);
    Affine now = Affine::FromPose(FromB2(bp), ba).Inverse() * WorldMatrix(*c->transform());
    // The cheapest way that works: a collider that moved along with its body has the same matrix
    // and needs nothing, then shapes are overwritten in place, and only failing that are fixtures
    // destroyed and rebuilt.
    if (!now.NearlyEqual(st.built) && !ReshapeFixtures(c, now)) RebuildCollider(c);
}

bool WorldImpl::ReshapeFixtures(Collider2D* c, const Affine& toBody) {
    auto& st = StateOf(c);
    if (st.fixtures.empty()) return false;
    ShapeBuilder builder(ShapeBuilder::ReshapeTag{}, toBody, st.fixtures);
    c->BuildShapes(builder);
    if (!builder.Reshaped()) return false;
    st.built = toBody;
    b2Body* body = st.body->body;
    body->SetTransform(body->GetPosition(), body->GetAngle());  // moves the shapes' broad-phase boxes
    ApplyMass(*st.body);
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
    WakeAround(c);
    ++generation_;
    return true;
}

void WorldImpl::ApplyMaterial(Collider2D* c) {
    auto& st = StateOf(c);
    if (!st.registered || !st.body) return;
    const PhysicsMaterial2D* m = c->sharedMaterial_.get();
    if (!m && st.body->rigidbody) m = st.body->rigidbody->sharedMaterial_.get();
    float friction = m ? m->friction() : kDefaultFriction;
    float bounce = m ? m->bounciness() : kDefaultBounciness;
    bool changed = false;
    for (b2Fixture* f : st.fixtures) {
        // Fixtures that already have these values are skipped, so an unrelated material change
        // wakes nothing.
        if (f->GetFriction() == friction && f->GetRestitution() == bounce) continue;
        f->SetFriction(friction);
        f->SetRestitution(bounce);
        changed = true;
    }
    if (!changed) return;
    if (st.body->body->GetType() != b2_staticBody) st.body->body->SetAwake(true);
    WakeAround(c);
    // Contacts keep the mixed values they were made with.
    for (b2ContactEdge* ce = st.body->body->GetContactList(); ce; ce = ce->next) {
        Collider2D* a = ColliderOf(ce->contact->GetFixtureA());
        Collider2D* b = ColliderOf(ce->contact->GetFixtureB());
        if (a != c && b != c) continue;
        ce->contact->ResetFriction();
        ce->contact->ResetRestitution();
    }
}

void WorldImpl::RefreshBodyMaterial(BodyRec& rec) {
    for (Collider2D* c : rec.colliders) ApplyMaterial(c);
}

// ---- joints ----

void WorldImpl::AddJoint(Joint2D* j) {
    auto& js = *j->state_;
    if (js.registered) return;
    js.registered = true;
    joints_.push_back(j);
    BuildJoint(j);
    // The bodies it needs may not exist yet; TryBuildJoints tries again at the next Sync.
    if (!js.joint) jointsPending_ = true;
}

void WorldImpl::RemoveJoint(Joint2D* j) {
    auto& js = *j->state_;
    if (!js.registered) return;
    DestroyJoint(j);
    js.registered = false;
    std::erase(joints_, j);
}

void WorldImpl::RebuildJoint(Joint2D* j) {
    if (!j->state_->registered) return;
    DestroyJoint(j);
    BuildJoint(j);
    if (!j->state_->joint) jointsPending_ = true;
}

void WorldImpl::DestroyJoint(Joint2D* j) {
    auto& js = *j->state_;
    if (!js.joint) return;
    b2Joint* joint = js.joint;
    js.joint = nullptr;
    world.DestroyJoint(joint);
}

void WorldImpl::BuildJoint(Joint2D* j) {
    auto& js = *j->state_;
    if (js.joint) return;
    Rigidbody2D* own = j->GetComponent<Rigidbody2D>();
    if (!own || !own->rec_->body) return;
    JointContext ctx;
    ctx.world = &world;
    ctx.own = own->rec_->body;
    ctx.ownTransform = own->transform();
    if (Rigidbody2D* other = j->connectedBody_.Get()) {
        // A connected body that is not in the world yet leaves the joint unbuilt, to be tried
        // again.
        if (!other->rec_->body || other == own) return;
        ctx.other = other->rec_->body;
        ctx.otherTransform = other->transform();
    } else {
        ctx.other = anchor;
        ctx.otherIsWorld = true;
    }
    if (own->rec_->dirty) SyncBody(*own->rec_);
    j->Build(ctx);
    js.joint = ctx.joint;
    // SayGoodbye finds the component through this pointer; the position locks have none.
    if (js.joint) js.joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(j);
}

void WorldImpl::TryBuildJoints() {
    if (!jointsPending_) return;
    // Cleared first and set again by any joint that still cannot be built, so the list is walked
    // only while something is waiting.
    jointsPending_ = false;
    for (size_t i = 0; i < joints_.size(); ++i) {
        Joint2D* j = joints_[i];
        if (j->state_->joint) continue;
        BuildJoint(j);
        if (!j->state_->joint) jointsPending_ = true;
    }
}

void WorldImpl::SayGoodbye(b2Joint* joint) {
    // A body went and took its joints: locks are rebuilt with the body, joints when both exist.
    for (BodyRec* rec : moving_)
        if (rec->lock == joint) rec->lock = nullptr;
    auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer);
    if (j && j->state_->joint == joint) {
        j->state_->joint = nullptr;
        jointsPending_ = true;
    }
}

void WorldImpl::CheckJointBreaks(float dt) {
    if (joints_.empty() || dt <= 0) return;
    // Collected first because RemoveJoint erases from joints_; the Refs are checked again in case
    // destroying one joint takes another with it.
    std::vector<Ref<Joint2D>> broken;
    for (Joint2D* j : joints_) {
        auto& js = *j->state_;
        if (!js.joint) continue;
        // Box2D keeps impulses per step, so dividing by dt gives the force: 0.2 N s over 0.02 s is
        // 10 N.
        js.force = FromB2(js.joint->GetReactionForce(1.0f / dt));
        js.torque = js.joint->GetReactionTorque(1.0f / dt);
        if (js.force.magnitude() > j->breakForce_ || std::fabs(js.torque) > j->breakTorque_)
            broken.emplace_back(j);
    }
    for (auto& r : broken)
        if (Joint2D* j = r.Get()) {
            RemoveJoint(j);
            Object::Destroy(j);
        }
}

// ---- stepping ----

void WorldImpl::Sync() {
    TryBuildJoints();
    if (PhysicsMaterial2D::ChangeCount() != materialChanges_) {
        materialChanges_ = PhysicsMaterial2D::ChangeCount();
        for (Collider2D* c : colliders_) ApplyMaterial(c);
    }
    if (dirtyBodies_.empty() && dirtyColliders_.empty()) return;
    // A body first, so that its colliders measure themselves against where it now is.
    for (size_t i = 0; i < dirtyBodies_.size(); ++i)
        if (Rigidbody2D* rb = dirtyBodies_[i].Get(); rb && rb->rec_->dirty) SyncBody(*rb->rec_);
    dirtyBodies_.clear();
    for (size_t i = 0; i < dirtyColliders_.size(); ++i)
        if (Collider2D* c = dirtyColliders_[i].Get(); c && StateOf(c).dirty) SyncCollider(c);
    dirtyColliders_.clear();
}

void WorldImpl::Step(float dt, int velocityIterations, int positionIterations) {
    Sync();  // transforms moved in the behaviours' FixedUpdate
    // Move requests stay queued until a step with time to carry them out.
    if (dt <= 0) return;
    for (BodyRec* rec : moves_) {
        b2Body* b = rec->body;
        if (!b) continue;
        rec->savedVelocity = b->GetLinearVelocity();
        rec->savedAngular = b->GetAngularVelocity();
        rec->restoreVelocity = true;
        // The speed that reaches the target in one step: from x = 1 to 1.5 with dt 0.02 is 25 m/s.
        if (rec->hasMove) b->SetLinearVelocity((1.0f / dt) * (rec->moveTarget - b->GetPosition()));
        if (rec->hasMoveRotation) {
            // Turns the short way: from 170 to -170 degrees is +20, not -340.
            float delta = std::remainder(rec->moveAngle - b->GetAngle(), 2 * b2_pi);
            b->SetAngularVelocity(delta / dt);
        }
        b->SetAwake(true);
    }
    if (!effectors_.empty()) ApplyEffectors(dt);
    // Bodies that changed kind or were teleported make their contacts in this step, not the next.
    const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
    world.Step(dt, velocityIterations, positionIterations);
    // The velocity was only a means to reach the target, so the earlier one comes back, for the
    // part that was moved.
    for (BodyRec* rec : moves_) {
        if (!rec->body || !rec->restoreVelocity) continue;
        if (rec->hasMove) rec->body->SetLinearVelocity(rec->savedVelocity);
        if (rec->hasMoveRotation) rec->body->SetAngularVelocity(rec->savedAngular);
        rec->hasMove = rec->hasMoveRotation = rec->restoreVelocity = false;
    }
    moves_.clear();
    // Joint forces belong to the step just made, and poses are written before Deliver so that what
    // it calls sees the new transforms.
    TrackKinematicOverlaps();
    CheckJointBreaks(dt);
    WritePoses();
    Deliver();
}

void WorldImpl::WritePoses() {
    writing = true;
    for (size_t i = 0; i < moving_.size(); ++i) {
        BodyRec& rec = *moving_[i];
        b2Body* b = rec.body;
        if (!b->IsAwake()) continue;
        const b2Vec2& p = b->GetPosition();
        float angle = b->GetAngle();
        // Compared exactly, so even the smallest movement since the last write is passed on, and
        // position and rotation are written only if they changed themselves.
        bool moved = p.x != rec.writtenPosition.x || p.y != rec.writtenPosition.y;
        bool turned = angle != rec.writtenAngle;
        if (!moved && !turned) continue;
        rec.writtenPosition = p;
        rec.writtenAngle = angle;
        Transform* t = rec.rigidbody->transform();
        if (!t->parent()) {
            Vector3 lp = t->localPosition();
            if (moved) t->SetLocalPosition({p.x, p.y, lp.z});
            if (turned) {
                Vector3 e = t->localEulerAngles();
                t->SetLocalEulerAngles({e.x, e.y, angle * Mathf::Rad2Deg});
            }
        } else {
            Vector3 wp = t->position();
            if (moved) t->SetPosition({p.x, p.y, wp.z});
            if (turned) t->SetRotation(Quaternion::Euler(0, 0, angle * Mathf::Rad2Deg));
        }
    }
    writing = false;
}

// ---- settings ----

void WorldImpl::LayersChanged() {
    // Existing contacts keep the old filter decision until their fixtures are refiltered; Box2D
    // then asks again at the next step.
    for (Collider2D* c : colliders_)
        for (b2Fixture* f : StateOf(c).fixtures) f->Refilter();
    ++generation_;
}

void WorldImpl::LoadSettings() {
    std::vector<std::string> errors;
    const PhysicsSettings settings = PhysicsSettings::Load(errors);
    for (const std::string& e : errors) Log::Error(e);
    for (uint32_t& m : layerMask) m = 0xffffffffu;
    for (auto [a, b] : settings.ignoredLayerPairs) {
        // Both directions are cleared to keep the table symmetric: ignoring (3, 5) takes bit 5
        // from layer 3 and bit 3 from layer 5.
        layerMask[a] &= ~(1u << b);
        layerMask[b] &= ~(1u << a);
    }
    Physics2D::queriesHitTriggers = settings.queriesHitTriggers;
    Physics2D::queriesStartInColliders = settings.queriesStartInColliders;
    world.SetGravity(b2Vec2(settings.gravity.x, settings.gravity.y));
}

}  // namespace tw::detail
