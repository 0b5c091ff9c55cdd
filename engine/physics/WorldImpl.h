#pragma once
// Internal to engine/physics: the Box2D side of the bridge.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Effector2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace tw::detail {

inline b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
inline Vector2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

// Queries clamp endless casts to this length, world units.
inline constexpr float kMaxCastDistance = 1000.0f;

// A 2D affine map: p' = (a c; b d) p + t.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Det() const { return a * d - b * c; }
    bool NearlyEqual(const Affine& o, float eps = 1e-5f) const;
    static Affine FromPose(Vector2 position, float radians);
    Affine Inverse() const;
    Affine operator*(const Affine& o) const;  // this after o
};

// Local space of a transform to world space, scale and mirroring included.
Affine WorldMatrix(const Transform& t);
// World pose of a transform as a body sees it: position and turn about z.
void TransformPose(const Transform& t, b2Vec2& position, float& radians);

// One Box2D body: a Rigidbody2D's, or the static body of a collider without one.
struct BodyRec {
    b2Body* body = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Collider2D* owner = nullptr;  // the collider standing on this static body
    std::vector<Collider2D*> colliders;
    int movingIndex = -1;  // slot in WorldImpl::moving_
    bool dirty = false;    // its transform was moved by code since the last sync
    b2Vec2 writtenPosition{0, 0};
    float writtenAngle = 0;
    b2Vec2 trackedPosition{0, 0};
    float trackedAngle = 0;
    uint32_t trackStamp = 0;
    b2Joint* lock = nullptr;  // holds frozen position axes
    bool hasMove = false, hasMoveRotation = false, restoreVelocity = false;
    b2Vec2 moveTarget{0, 0};
    float moveAngle = 0;
    b2Vec2 savedVelocity{0, 0};
    float savedAngular = 0;

    Transform* transform() const;
};

struct ColliderState {
    bool registered = false;
    bool dirty = false;
    int index = -1;
    BodyRec* body = nullptr;
    std::unique_ptr<BodyRec> own;  // static body when no Rigidbody2D is above
    std::vector<b2Fixture*> fixtures;
    Affine built;  // local → body map the fixtures were built with
};

struct JointState {
    b2Joint* joint = nullptr;
    bool registered = false;
    Vector2 force;
    float torque = 0;
};

// Everything a joint needs to build itself.
struct JointContext {
    b2World* world = nullptr;
    b2Body* own = nullptr;
    b2Body* other = nullptr;  // the connected body, or the world's anchor
    bool otherIsWorld = false;
    Transform* ownTransform = nullptr;
    Transform* otherTransform = nullptr;  // null for the world
    b2Joint* joint = nullptr;             // set by Build
};

// Receives a collider's shapes in its local space and makes fixtures on its body.
class ShapeBuilder {
public:
    ShapeBuilder(b2Body* body, const b2FixtureDef& def, const Affine& toBody, std::vector<b2Fixture*>& out)
        : body_(body), def_(def), toBody_(toBody), out_(out) {}
    // Reshape mode: the shapes overwrite those of the fixtures in `fixtures`, in order, so a collider
    // that moves on its body keeps its fixtures and their contacts. Reshaped() tells whether every
    // shape found its match; otherwise the fixtures must be rebuilt.
    struct ReshapeTag {};
    ShapeBuilder(ReshapeTag, const Affine& toBody, std::vector<b2Fixture*>& fixtures)
        : body_(nullptr), toBody_(toBody), out_(fixtures), reshape_(true) {}
    bool Reshaped() const { return fits_ && next_ == out_.size(); }
    Vector2 ToBody(Vector2 local) const { return toBody_.Apply(local); }
    // World-size factors of the local x and y axes.
    Vector2 AxisScale() const;
    // Points already in body space.
    void Polygon(std::span<const Vector2> bodyPoints, float radius = 0);
    void Circle(Vector2 bodyCenter, float radius);
    void Chain(std::span<const Vector2> bodyPoints, float radius);
    // A local rectangle around `center`.
    void Box(Vector2 center, Vector2 halfSize, float radius);

private:
    void Add(const b2Shape& shape);
    b2Body* body_;
    b2FixtureDef def_;
    Affine toBody_;
    std::vector<b2Fixture*>& out_;
    bool reshape_ = false;
    bool fits_ = true;
    size_t next_ = 0;
};

// A convex polygon Box2D accepts: welded points, at least 3 hull points, positive area.
bool MakePolygon(std::span<const b2Vec2> points, float radius, b2PolygonShape& out);

// Area of the collider's shapes below the world line y = surface, with its centroid.
float SubmergedArea(const Collider2D& collider, float surface, Vector2& centroid, float& totalArea);

class WorldImpl : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
public:
    WorldImpl();
    ~WorldImpl() override;

    static WorldImpl& Get() { return current_ ? *current_ : Engine::Get().System<PhysicsWorld>().impl(); }
    // The world if it exists; never creates one (teardown paths).
    static WorldImpl* Find() { return current_; }
    // Bodies write poses to their transforms: their own change callbacks ignore it.
    static bool Writing() { return current_ && current_->writing; }

    // Bodies.
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void EnableBody(Rigidbody2D* rb, bool enabled);
    void SetBodyType(Rigidbody2D* rb);
    void ApplyMass(BodyRec& rec);
    void BuildLock(BodyRec& rec);
    void BodyMoved(Rigidbody2D* rb);
    void TeleportBody(BodyRec& rec, b2Vec2 position, float angle, bool writeTransform);
    void RequestMove(BodyRec& rec);
    void RefreshBodyMaterial(BodyRec& rec);

    // Colliders.
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void RebuildCollider(Collider2D* c);
    void ColliderMoved(Collider2D* c);
    void ApplyMaterial(Collider2D* c);
    void TriggerChanged(Collider2D* c);

    // Joints and effectors.
    void AddJoint(Joint2D* j);
    void RemoveJoint(Joint2D* j);
    void RebuildJoint(Joint2D* j);
    void AddEffector(Effector2D* e) { effectors_.push_back(e); }
    void RemoveEffector(Effector2D* e) { std::erase(effectors_, e); }

    // Stepping.
    void Sync();
    void Step(float dt, int velocityIterations, int positionIterations);

    // Layers.
    uint32_t layerMask[32];
    bool LayersCollide(int a, int b) const {
        return a < 0 || a > 31 || b < 0 || b > 31 || (layerMask[a] >> b & 1u) != 0;
    }
    void LayersChanged();
    void LoadSettings();

    // Contacts.
    bool Touching(const Collider2D* a, const Collider2D* b) const;
    bool TouchingLayers(const Collider2D* c, uint32_t mask) const;
    int TouchingPairCount() const;

    // b2ContactListener, b2ContactFilter, b2DestructionListener.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override { (void)fixture; }

    static Collider2D* ColliderOf(const b2Fixture* f) {
        return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }
    static ColliderState& StateOf(Collider2D* c) { return *c->state_; }
    static BodyRec* RecOf(Rigidbody2D* rb) { return rb->rec_.get(); }
    static bool Passes(const b2Fixture* f, uint32_t mask, bool hitTriggers);

    b2World world;
    b2Body* anchor = nullptr;  // static, at the origin: the world end of joints and locks
    bool writing = false;      // poses are being written to transforms
    int bodies = 0;

private:
    struct PairRec {
        Ref<Collider2D> a, b;   // a has the lower instance id
        int count = 0;          // touching fixture pairs
        bool reported = false;  // an enter went out and no exit yet
        bool trigger = false;
        bool queued = false;
        std::vector<ContactPoint2D> points;  // of the first touch; normals from a to b
        Vector2 relativeVelocity;            // b's minus a's
    };
    struct Event {
        bool enter = false;
        bool trigger = false;
        Ref<Collider2D> a, b;
        std::vector<ContactPoint2D> points;
        Vector2 relativeVelocity;
    };
    struct FixturePair {
        b2Fixture* a;
        b2Fixture* b;
        bool operator==(const FixturePair&) const = default;
    };
    struct FixturePairHash {
        size_t operator()(const FixturePair& p) const {
            return std::hash<const void*>()(p.a) * 31u ^ std::hash<const void*>()(p.b);
        }
    };

    BodyRec* FindBodyFor(Collider2D* c) const;
    void Attach(Collider2D* c, BodyRec* rec);
    void Detach(Collider2D* c);
    void BuildFixtures(Collider2D* c);
    bool ReshapeFixtures(Collider2D* c, const Affine& toBody);
    void DestroyFixtures(Collider2D* c);
    void WakeAround(Collider2D* c);
    void AddMoving(BodyRec& rec);
    void RemoveMoving(BodyRec& rec);
    void SyncBody(BodyRec& rec);
    void SyncCollider(Collider2D* c);
    void EndPairsOf(Collider2D* c, bool now);
    void PurgeTrackedPairs(b2Body* body, b2Fixture* fixture);
    void TryBuildJoints();
    void BuildJoint(Joint2D* j);
    void DestroyJoint(Joint2D* j);

    void PairBegin(b2Fixture* fa, b2Fixture* fb, b2Contact* contact);
    void PairEnd(b2Fixture* fa, b2Fixture* fb);
    void TrackKinematicOverlaps();
    void ApplyEffectors(float dt);
    void CheckJointBreaks(float dt);
    void WritePoses();
    void Deliver();
    void Send(const Event& e);
    void SendSide(Collider2D* self, Collider2D* other, const Event& e, bool selfIsA);
    static uint64_t PairKey(const Collider2D* a, const Collider2D* b);

    std::vector<Collider2D*> colliders_;
    std::vector<BodyRec*> moving_;  // enabled non-static bodies
    std::vector<Ref<Rigidbody2D>> dirtyBodies_;
    std::vector<Ref<Collider2D>> dirtyColliders_;
    std::vector<BodyRec*> moves_;
    std::vector<Joint2D*> joints_;
    bool jointsPending_ = false;
    std::vector<Effector2D*> effectors_;

    std::unordered_map<uint64_t, PairRec> pairs_;
    std::vector<uint64_t> dirtyPairs_;
    std::vector<Event> queued_;
    std::vector<Event> delivering_;
    // What SendSide hands out, kept between events (one set per nested delivery) so that contact
    // callbacks cost no allocation once the buffers have grown.
    struct SendScratch {
        std::vector<Ref<Behaviour>> receivers;
        Collision2D collision;
    };
    std::vector<std::unique_ptr<SendScratch>> sendScratch_;
    size_t sendDepth_ = 0;

    std::unordered_set<FixturePair, FixturePairHash> tracked_;  // overlaps Box2D does not report
    std::vector<FixturePair> found_;
    std::vector<BodyRec*> movers_;
    uint32_t generation_ = 1;  // bumps whenever fixtures appear, go or change kind
    uint32_t trackedGeneration_ = 0;
    uint32_t trackStamp_ = 0;
    uint32_t materialChanges_ = 0;

    // The engine's world, while there is one (there is one engine at a time).
    static inline WorldImpl* current_ = nullptr;

    friend class ::tw::PhysicsWorld;
};

}  // namespace tw::detail
