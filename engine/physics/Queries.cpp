/*
 * Answers ray, overlap and sweep queries on the Box2D world, and passes gravity, layer and touch
 * calls on to WorldImpl. A query collects fixtures through the broad phase, filters them with
 * Passes, tests the exact shapes and reduces the fixtures to one result per collider. The public
 * methods mostly wrap four helpers: RayHits, CastHits, OverlapShape and CollidersAt. Several of
 * them share the per-thread scratchHits, so its content lasts only until the next such query and
 * must be copied out before returning.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/WorldImpl.h"

namespace tw {

using detail::FromB2;
using detail::kMaxCastDistance;
using detail::ToB2;
using detail::WorldImpl;

// The filter shared by the queries here: a fixture without a collider is refused, and so is a
// sensor when triggers are not wanted.
bool detail::WorldImpl::Passes(const b2Fixture* f, uint32_t mask, bool hitTriggers) {
    Collider2D* c = ColliderOf(f);
    if (!c || (!hitTriggers && f->IsSensor())) return false;
    // The shift binds tighter than the &, so this reads the bit of the object's layer: mask 4 lets
    // only layer 2 through.
    return (mask >> c->gameObject()->layer() & 1u) != 0;
}

namespace {

RaycastHit2D MakeHit(Collider2D* c, Vector2 point, Vector2 normal, float distance, float fraction) {
    RaycastHit2D h;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.transform = c->transform();
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.fraction = fraction;
    // Right for a ray, which has no extent. CastHits and OverlapBox replace it with the centre of
    // their shape.
    h.centroid = point;
    return h;
}

// Every enabled fixture whose shape overlaps `shape` (at the identity transform), once per collider.
void OverlapShape(const b2Shape& shape, uint32_t mask, std::vector<Collider2D*>& out,
                  std::vector<b2Fixture*>* fixtures = nullptr) {
    struct Q : b2QueryCallback {
        const b2Shape* shape;
        uint32_t mask;
        bool triggers;
        std::vector<Collider2D*>* out;
        std::vector<b2Fixture*>* fixtures;
        bool ReportFixture(b2Fixture* f) override {
            // Returning true asks Box2D for the next fixture; false would end the whole query at
            // the first one filtered out.
            if (!WorldImpl::Passes(f, mask, triggers)) return true;
            Collider2D* c = WorldImpl::ColliderOf(f);
            b2Transform id;
            id.SetIdentity();
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                // The query shape already holds world coordinates, hence the identity transform on
                // its side; the fixture's shape is placed by its body.
                if (!b2TestOverlap(shape, 0, f->GetShape(), child, id, f->GetBody()->GetTransform()))
                    continue;
                if (fixtures) fixtures->push_back(f);
                // A collider may own several fixtures, such as the pieces of a concave polygon. It
                // is listed once in out, while fixtures gets each overlapping piece.
                if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
                // One overlapping child is enough; going on could list the same fixture again.
                break;
            }
            return true;
        }
    } q;
    q.shape = &shape;
    q.mask = mask;
    q.triggers = Physics2D::queriesHitTriggers;
    q.out = &out;
    q.fixtures = fixtures;
    b2Transform id;
    id.SetIdentity();
    b2AABB box;
    shape.ComputeAABB(&box, id, 0);
    WorldImpl::Get().world.QueryAABB(&q, box);
}

// Colliders containing the point, in the order the broad phase gives them.
void CollidersAt(Vector2 point, uint32_t mask, std::vector<Collider2D*>& out) {
    struct Q : b2QueryCallback {
        b2Vec2 p;
        uint32_t mask;
        bool triggers;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* f) override {
            // The box query is only a coarse filter, and TestPoint decides. Box2D edges and chains
            // have no inside, so they never contain a point.
            if (!WorldImpl::Passes(f, mask, triggers) || !f->TestPoint(p)) return true;
            Collider2D* c = WorldImpl::ColliderOf(f);
            if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
            return true;
        }
    } q;
    q.p = ToB2(point);
    q.mask = mask;
    q.triggers = Physics2D::queriesHitTriggers;
    q.out = &out;
    b2AABB box;
    // The broad phase works on boxes, so the point is widened slightly to give it one with some
    // area.
    box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
    WorldImpl::Get().world.QueryAABB(&q, box);
}

// Ray hits, nearest per collider, sorted; starts inside come first at distance 0.
void RayHits(Vector2 origin, Vector2 direction, float distance, uint32_t mask, std::vector<RaycastHit2D>& out,
             bool firstOnly) {
    out.clear();
    Vector2 dir = direction.normalized();
    // An infinite distance must be capped before it is multiplied by dir, where infinity times a
    // zero component would give NaN.
    distance = std::min(distance, kMaxCastDistance);
    // Written as a negation so that NaN, which fails the comparison, becomes 0 along with negative
    // distances.
    if (!(distance >= 0)) distance = 0;
    if (Physics2D::queriesStartInColliders) {
        std::vector<Collider2D*> inside;
        CollidersAt(origin, mask, inside);
        for (Collider2D* c : inside) {
            // There is no surface to report from inside, so the normal points back along the ray.
            // Nothing can beat distance 0, so firstOnly may stop at the first such collider.
            out.push_back(MakeHit(c, origin, -dir, 0, 0));
            if (firstOnly) return;
        }
    }
    // Must stay after the inside test, so a zero-length ray still reports colliders around its
    // origin. Box2D itself requires a ray with some length.
    if (distance <= 0 || dir.sqrMagnitude() == 0) return;
    struct R : b2RayCastCallback {
        uint32_t mask;
        bool triggers;
        bool firstOnly;
        float length;
        std::vector<RaycastHit2D>* out;
        size_t skip;  // hits before this index came from starting inside
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
            // The return value steers Box2D: -1 ignores this fixture, 1 goes on with the full ray,
            // and a fraction cuts the ray there so that only nearer fixtures still matter.
            if (!WorldImpl::Passes(f, mask, triggers)) return -1;
            Collider2D* c = WorldImpl::ColliderOf(f);
            for (size_t i = 0; i < out->size(); ++i)
                if ((*out)[i].collider == c) {
                    // Entries before skip keep their distance of 0 even when the ray meets another
                    // fixture of the same collider. Later entries are replaced only by a nearer
                    // hit, since Box2D reports fixtures in no particular order.
                    if (i >= skip && fraction < (*out)[i].fraction)
                        (*out)[i] = MakeHit(c, FromB2(p), FromB2(n), fraction * length, fraction);
                    return firstOnly ? fraction : 1;
                }
            // With firstOnly the ray was already cut at the stored hit, so a new report replaces
            // it instead of adding a second entry.
            if (firstOnly && out->size() > skip) {
                (*out)[skip] = MakeHit(c, FromB2(p), FromB2(n), fraction * length, fraction);
                return fraction;
            }
            out->push_back(MakeHit(c, FromB2(p), FromB2(n), fraction * length, fraction));
            return firstOnly ? fraction : 1;
        }
    } r;
    r.mask = mask;
    r.triggers = Physics2D::queriesHitTriggers;
    r.firstOnly = firstOnly;
    // Turns fractions into world units: a fraction of 0.25 on a ray of 10 is a distance of 2.5.
    r.length = distance;
    r.out = &out;
    r.skip = out.size();
    WorldImpl::Get().world.RayCast(&r, ToB2(origin), ToB2(origin + dir * distance));
    // A single hit needs no order; stable_sort would take a buffer from the heap even for it.
    if (out.size() - r.skip < 2) return;
    // Hits from inside lie before skip and stay in front. Being stable, the sort keeps equally
    // distant colliders in the order they were reported.
    std::stable_sort(out.begin() + static_cast<long>(r.skip), out.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
}

b2PolygonShape MakeBox(Vector2 center, Vector2 size, float angleDegrees) {
    b2PolygonShape box;
    // A negative size counts by its absolute value, and a zero side is raised to the slop because
    // Box2D can't use a polygon without area. Size (2, 0) gives hx = 1 and hy = b2_linearSlop.
    float hx = std::max(std::fabs(size.x) * 0.5f, b2_linearSlop);
    float hy = std::max(std::fabs(size.y) * 0.5f, b2_linearSlop);
    box.SetAsBox(hx, hy, ToB2(center), angleDegrees * Mathf::Deg2Rad);
    // Box2D gives polygons a thin skin through m_radius; without it the box is tested at its
    // stated size.
    box.m_radius = 0;
    return box;
}

// Sweeps `shape` (placed in world space) along dir × distance.
void CastHits(const b2Shape& shape, Vector2 center, Vector2 direction, float distance, uint32_t mask,
              std::vector<RaycastHit2D>& out) {
    out.clear();
    Vector2 dir = direction.normalized();
    distance = std::min(distance, kMaxCastDistance);
    // Without a usable distance or direction the cast becomes a plain overlap test at the starting
    // place.
    if (!(distance >= 0) || dir.sqrMagnitude() == 0) distance = 0;
    b2Vec2 translation = ToB2(dir * distance);
    b2Transform id;
    id.SetIdentity();
    b2AABB box;
    shape.ComputeAABB(&box, id, 0);
    b2AABB swept = box;
    // The box around the start and end positions covers the whole straight path: x from 0 to 1
    // moved by 3 gives 0 to 4. It may also take in fixtures beside a diagonal path, which the
    // exact cast then rejects.
    swept.lowerBound = b2Min(box.lowerBound, box.lowerBound + translation);
    swept.upperBound = b2Max(box.upperBound, box.upperBound + translation);
    std::vector<b2Fixture*> candidates;
    struct Q : b2QueryCallback {
        uint32_t mask;
        bool triggers;
        std::vector<b2Fixture*>* out;
        bool ReportFixture(b2Fixture* f) override {
            if (WorldImpl::Passes(f, mask, triggers)) out->push_back(f);
            return true;
        }
    } q;
    q.mask = mask;
    q.triggers = Physics2D::queriesHitTriggers;
    q.out = &candidates;
    WorldImpl::Get().world.QueryAABB(&q, swept);
    b2DistanceProxy moving;
    // Child 0 is the whole moving shape, as the callers pass only boxes and circles.
    moving.Set(&shape, 0);
    for (b2Fixture* f : candidates) {
        Collider2D* c = WorldImpl::ColliderOf(f);
        const b2Transform& xf = f->GetBody()->GetTransform();
        RaycastHit2D best;
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            RaycastHit2D hit;
            if (b2TestOverlap(&shape, 0, f->GetShape(), child, id, xf)) {
                // With this setting off, a child overlapped at the start is left out entirely, not
                // swept against.
                if (!Physics2D::queriesStartInColliders) continue;
                hit = MakeHit(c, center, -dir, 0, 0);
            } else if (distance > 0) {
                b2ShapeCastInput in;
                in.proxyA.Set(f->GetShape(), child);
                in.proxyB = moving;
                in.transformA = xf;
                in.transformB = id;
                // Only B, the moving shape, has a translation, so lambda is the fraction of the
                // path covered at contact and scales directly to distance.
                in.translationB = translation;
                b2ShapeCastOutput o;
                if (!b2ShapeCast(&o, &in) || o.lambda > 1) continue;
                Vector2 n = FromB2(o.normal);
                // Keeps the normal facing against the motion, as callers expect from a surface
                // that was hit.
                if (Vector2::Dot(n, dir) > 0) n = -n;
                hit = MakeHit(c, FromB2(o.point), n, o.lambda * distance, o.lambda);
                // The centre of the shape at contact, unlike point, which lies on the surface.
                // From (0, 0) moving right by 10 with lambda 0.3 it is (3, 0).
                hit.centroid = center + dir * (o.lambda * distance);
            } else {
                continue;
            }
            if (!best || hit.distance < best.distance) best = hit;
        }
        if (!best) continue;
        // best is the nearest child of one fixture; this step keeps the nearest fixture of each
        // collider.
        auto it =
            std::find_if(out.begin(), out.end(), [c](const RaycastHit2D& h) { return h.collider == c; });
        if (it == out.end()) {
            out.push_back(best);
        } else if (best.distance < it->distance) {
            *it = best;
        }
    }
    // The single-result casts rely on this order, as they simply take the front element.
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
}

// Keeps its capacity between queries, so repeated ones on a thread seldom need new memory. RayHits
// and CastHits both clear it before they fill it.
thread_local std::vector<RaycastHit2D> scratchHits;

}  // namespace

Vector2 Physics2D::gravity() {
    return FromB2(WorldImpl::Get().world.GetGravity());
}
void Physics2D::SetGravity(Vector2 g) {
    WorldImpl::Get().world.SetGravity(ToB2(g));
}

// Writes both layers' masks so the relation stays symmetric; layer1 may equal layer2. A layer
// outside 0-31 is ignored, which also keeps the shifts and array indices valid.
void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
    auto& w = WorldImpl::Get();
    uint32_t before1 = w.layerMask[layer1], before2 = w.layerMask[layer2];
    if (ignore) {
        w.layerMask[layer1] &= ~(1u << layer2);
        w.layerMask[layer2] &= ~(1u << layer1);
    } else {
        w.layerMask[layer1] |= 1u << layer2;
        w.layerMask[layer2] |= 1u << layer1;
    }
    // Setting a pair to the state it already has does not trigger LayersChanged.
    if (before1 != w.layerMask[layer1] || before2 != w.layerMask[layer2]) w.LayersChanged();
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !WorldImpl::Get().LayersCollide(layer1, layer2);
}

uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    return layer >= 0 && layer < 32 ? WorldImpl::Get().layerMask[layer] : 0;
}

void Physics2D::SetLayerCollisionMask(int layer, uint32_t mask) {
    if (layer < 0 || layer > 31) return;
    // Goes pair by pair so the other layers' masks follow. Mask 1 for layer 3 leaves it colliding
    // with layer 0 only, and sets or clears bit 3 in the other masks to match.
    for (int other = 0; other < 32; ++other) IgnoreLayerCollision(layer, other, !(mask >> other & 1u));
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
    RayHits(origin, direction, distance, mask.value, scratchHits, true);
    return scratchHits.empty() ? RaycastHit2D{} : scratchHits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                LayerMask mask) {
    std::vector<RaycastHit2D> out;
    RayHits(origin, direction, distance, mask.value, out, false);
    return out;
}

int Physics2D::RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                               float distance, LayerMask mask) {
    RayHits(origin, direction, distance, mask.value, scratchHits, false);
    // The hits are sorted, so a short span gets the nearest ones. The return value is the number
    // written, not found: 5 hits into a span of 2 return 2.
    size_t n = std::min(results.size(), scratchHits.size());
    std::copy_n(scratchHits.begin(), n, results.begin());
    return static_cast<int>(n);
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, LayerMask mask) {
    // The direction needs no unit length, since RayHits normalizes it. With start equal to end,
    // only colliders containing that point can be reported.
    return Raycast(start, end - start, (end - start).magnitude(), mask);
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vector2 start, Vector2 end, LayerMask mask) {
    return RaycastAll(start, end - start, (end - start).magnitude(), mask);
}

RaycastHit2D Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, LayerMask mask) {
    b2PolygonShape box = MakeBox(point, size, angle);
    thread_local std::vector<Collider2D*> found;
    thread_local std::vector<b2Fixture*> fixtures;
    // The buffers survive between calls and OverlapShape only appends, so both must be emptied
    // first.
    found.clear();
    fixtures.clear();
    OverlapShape(box, mask.value, found, &fixtures);
    if (found.empty()) return {};
    // The surface under the box: a ray down the box's own axis, from its top edge to its bottom.
    float rad = angle * Mathf::Deg2Rad;
    // The box's own up axis: (0, 1) at angle 0 and (-1, 0) at 90 degrees.
    Vector2 up{-std::sin(rad), std::cos(rad)};
    float half = std::fabs(size.y) * 0.5f;
    b2RayCastInput in;
    in.p1 = ToB2(point + up * half);
    in.p2 = ToB2(point - up * half);
    in.maxFraction = 1;
    b2Fixture* bestFixture = nullptr;
    b2RayCastOutput best;
    // Above the largest possible fraction of 1, so the first real hit is accepted.
    best.fraction = 2;
    for (b2Fixture* f : fixtures)
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2RayCastOutput o;
            // Box2D reports no hit for a ray that starts inside a polygon or circle. A box whose
            // top middle is sunk into its only such fixture therefore reaches the nearest-point
            // case below.
            if (f->RayCast(&o, in, child) && o.fraction < best.fraction) {
                best = o;
                bestFixture = f;
            }
        }
    if (bestFixture) {
        // For a centre at y = 5 and a height of 2 the ray runs from 6 to 4, so a fraction of 0.75
        // puts the point at 4.5.
        Vector2 hitPoint = FromB2(in.p1 + best.fraction * (in.p2 - in.p1));
        RaycastHit2D h = MakeHit(WorldImpl::ColliderOf(bestFixture), hitPoint, FromB2(best.normal), 0, 0);
        h.centroid = point;
        return h;
    }
    // Nothing straight under the centre: the nearest point of the first collider found.
    b2Fixture* f = fixtures.front();
    // fixtures can't be empty here, because OverlapShape adds the fixture in the same step as its
    // collider.
    b2DistanceInput di;
    b2CircleShape dot;
    dot.m_p.Set(0, 0);
    // A circle of zero radius acts as a point, so the distance is measured from the box's centre,
    // not its edges.
    dot.m_radius = 0;
    di.proxyA.Set(&dot, 0);
    di.proxyB.Set(f->GetShape(), 0);
    di.transformA.Set(ToB2(point), 0);
    di.transformB = f->GetBody()->GetTransform();
    // Counts the fixture's own radius, so a circle collider is measured to its rim.
    di.useRadii = true;
    b2SimplexCache cache;
    // b2Distance reads the cache as a starting guess; a count of 0 says there is none.
    cache.count = 0;
    b2DistanceOutput dout;
    b2Distance(&dout, &cache, &di);
    Vector2 normal = up;
    Vector2 surface = point;
    // At the surface or inside it the distance is about 0 and can't be divided by, so the box's up
    // axis and its centre are kept.
    if (dout.distance > 1e-5f) {
        normal = (point - FromB2(dout.pointB)) / dout.distance;
        surface = FromB2(dout.pointB);
    }
    RaycastHit2D h = MakeHit(WorldImpl::ColliderOf(f), surface, normal, 0, 0);
    h.centroid = point;
    return h;
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle, LayerMask mask) {
    std::vector<Collider2D*> out;
    OverlapShape(MakeBox(point, size, angle), mask.value, out);
    return out;
}

int Physics2D::OverlapBoxNonAlloc(Vector2 point, Vector2 size, float angle, std::span<Collider2D*> results,
                                  LayerMask mask) {
    thread_local std::vector<Collider2D*> found;
    found.clear();
    OverlapShape(MakeBox(point, size, angle), mask.value, found);
    size_t n = std::min(results.size(), found.size());
    // Copies in broad-phase order, so a short span gets the first colliders found, not the
    // nearest.
    std::copy_n(found.begin(), n, results.begin());
    return static_cast<int>(n);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, LayerMask mask) {
    auto all = OverlapCircleAll(point, radius, mask);
    // The first collider the broad phase gave, which need not be the nearest to the centre.
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, LayerMask mask) {
    b2CircleShape circle;
    circle.m_p = ToB2(point);
    // A zero or negative radius becomes a tiny circle, so the query acts almost like a point test.
    circle.m_radius = std::max(radius, 1e-4f);
    std::vector<Collider2D*> out;
    OverlapShape(circle, mask.value, out);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, LayerMask mask) {
    std::vector<Collider2D*> out;
    CollidersAt(point, mask.value, out);
    return out.empty() ? nullptr : out.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, LayerMask mask) {
    std::vector<Collider2D*> out;
    CollidersAt(point, mask.value, out);
    return out;
}

RaycastHit2D Physics2D::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                                LayerMask mask) {
    // origin is passed twice: MakeBox builds it into the shape, and CastHits needs it to work out
    // the centroid of each hit.
    CastHits(MakeBox(origin, size, angle), origin, direction, distance, mask.value, scratchHits);
    return scratchHits.empty() ? RaycastHit2D{} : scratchHits.front();
}

std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                                float distance, LayerMask mask) {
    std::vector<RaycastHit2D> out;
    CastHits(MakeBox(origin, size, angle), origin, direction, distance, mask.value, out);
    return out;
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   LayerMask mask) {
    b2CircleShape circle;
    circle.m_p = ToB2(origin);
    circle.m_radius = std::max(radius, 1e-4f);
    CastHits(circle, origin, direction, distance, mask.value, scratchHits);
    return scratchHits.empty() ? RaycastHit2D{} : scratchHits.front();
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                   float distance, LayerMask mask) {
    b2CircleShape circle;
    circle.m_p = ToB2(origin);
    circle.m_radius = std::max(radius, 1e-4f);
    // A local vector, not scratchHits, since the list itself is handed to the caller.
    std::vector<RaycastHit2D> out;
    CastHits(circle, origin, direction, distance, mask.value, out);
    return out;
}

// Answered from WorldImpl, with no shape test made here.
bool Physics2D::IsTouching(const Collider2D* a, const Collider2D* b) {
    return WorldImpl::Get().Touching(a, b);
}

bool Physics2D::IsTouchingLayers(const Collider2D* collider, LayerMask mask) {
    return WorldImpl::Get().TouchingLayers(collider, mask.value);
}

}  // namespace tw
