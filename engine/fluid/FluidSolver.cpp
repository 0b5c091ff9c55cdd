/*
 * Advances the liquids by correcting positions: Step applies gravity, moves each particle, repairs
 * the positions and then reads velocities back from the distance covered. BuildPairs lists the
 * neighbours once per step, and Relax and Viscosity both walk that list; Collide runs after the
 * last Relax pass so that solids have the final word on positions. The per-particle vectors are
 * parallel, one index meaning the same particle in each, so adding and removing must touch them
 * together. Prepare has to set a liquid's restDensity before Step, or its pressure has the wrong
 * zero point.
 */
#include "engine/fluid/FluidSolver.h"

#include <algorithm>
#include <cmath>

namespace tw::fluid {
namespace {

constexpr float kContactSlop = 0.25f;  // in radii: near enough to count as touching

uint32_t HashCell(int x, int y) {
    return static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
}

float ReachOf(const LiquidParams& p) {
    return p.radius * p.smoothing;
}

}  // namespace

int FluidSolver::Add(int liquidIndex, Vector2 at, Vector2 v) {
    position.push_back(at);
    velocity.push_back(v);
    liquid.push_back(static_cast<uint16_t>(liquidIndex));
    previous_.push_back(at);
    return size() - 1;
}

// Copies the last particle over slot i and drops the tail of the four arrays. With 5 particles,
// Remove(1) moves particle 4 into slot 1 and returns 4, so the caller can renumber it; an index
// out of range changes nothing and also returns −1. Indices stored in contacts are not renumbered.
int FluidSolver::Remove(int i) {
    const int last = size() - 1;
    if (i < 0 || i > last) return -1;
    position[static_cast<size_t>(i)] = position.back();
    velocity[static_cast<size_t>(i)] = velocity.back();
    liquid[static_cast<size_t>(i)] = liquid.back();
    previous_[static_cast<size_t>(i)] = previous_.back();
    position.pop_back();
    velocity.pop_back();
    liquid.pop_back();
    previous_.pop_back();
    return i == last ? -1 : last;
}

void FluidSolver::Prepare(int k) {
    // The density a particle sees inside a still liquid: neighbours on a triangular lattice.
    LiquidParams& p = liquids[static_cast<size_t>(k)];
    const float h = ReachOf(p), d = 2 * p.radius * p.spacing;
    float rho = 0;
    const int n = static_cast<int>(std::ceil(h / d)) + 1;
    for (int row = -n; row <= n; ++row)
        for (int col = -n; col <= n; ++col) {
            const Vector2 at{d * (static_cast<float>(col) + 0.5f * static_cast<float>(row & 1)),
                             d * static_cast<float>(row) * 0.8660254f};
            const float r = at.magnitude();
            if (r < 1e-6f || r >= h) continue;
            // This weight must match the one Relax sums, or a liquid at rest would push or pull.
            // With the default radius 0.06, smoothing 3 and spacing 1, h is 0.18 and d is 0.12:
            // six neighbours each give (1 − 0.12 / 0.18)² = 1/9, the next ring at 0.208 is out of
            // reach, and rho is about 0.667.
            const float q = 1 - r / h;
            rho += q * q;
        }
    p.restDensity = rho;
}

Rect FluidSolver::Bounds(float margin) const {
    if (position.empty()) return {};
    Vector2 lo = position.front(), hi = position.front();
    for (Vector2 p : position) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x - margin, lo.y - margin, hi.x - lo.x + 2 * margin, hi.y - lo.y + 2 * margin};
}

float FluidSolver::Reach() const {
    float h = 0;
    for (const LiquidParams& p : liquids) h = std::max(h, tw::fluid::ReachOf(p));
    // BuildPairs divides by this value, so having no reach at all falls back to 1.
    return h > 0 ? h : 1.0f;
}

void FluidSolver::Step(float dt, Vector2 gravity, SolidSet& solids) {
    // Cleared before the early return, so a step that does nothing reports no contacts from the
    // one before.
    contacts.clear();
    if (position.empty() || dt <= 0) return;
    const size_t n = position.size();
    previous_.resize(n);
    int iterations = 1;
    for (size_t i = 0; i < n; ++i) {
        const LiquidParams& p = liquids[liquid[i]];
        iterations = std::max(iterations, p.iterations);
        Vector2 v = velocity[i] + gravity * (p.gravityScale * dt);
        // Never more than one reach per step: the relaxation cannot hold faster particles together.
        const float most = ReachOf(p) / dt, speed2 = v.sqrMagnitude();
        // A reach of 0.18 and a dt of 0.02 cap the speed at 9 units per second.
        if (speed2 > most * most) v = v * (most / std::sqrt(speed2));
        previous_[i] = position[i];
        position[i] = position[i] + v * dt;
    }
    BuildPairs();
    for (int k = 0; k < iterations; ++k) Relax(k == iterations - 1);
    Collide(dt, solids);
    const float inv = 1.0f / dt;
    // Position corrections turn into velocity here: what Relax and Collide changed carries on into
    // the next step without separate forces or bounces.
    for (size_t i = 0; i < n; ++i) velocity[i] = (position[i] - previous_[i]) * inv;
    Viscosity();
}

void FluidSolver::BuildPairs() {
    // Particles sorted into square cells one reach wide over their bounds (hashed into buckets when
    // they are scattered too widely for a grid); each cell is then compared with itself and four of
    // its neighbours, so every pair is met once.
    const size_t n = position.size();
    cell_ = Reach();
    const float inv = 1.0f / cell_;
    const Rect box = Bounds(0);
    const int cols = static_cast<int>(box.width * inv) + 1, rows = static_cast<int>(box.height * inv) + 1;
    // The grid serves while it has at most 4n + 64 cells, so 100 particles allow 464. Beyond that,
    // memory would follow the spread of the particles rather than their number.
    const bool dense = static_cast<size_t>(cols) * static_cast<size_t>(rows) <= 4 * n + 64;
    size_t buckets = 64;
    if (dense) {
        buckets = static_cast<size_t>(cols) * static_cast<size_t>(rows);
    } else {
        while (buckets < 2 * n) buckets *= 2;
    }
    mask_ = static_cast<uint32_t>(buckets - 1);
    auto bucket = [&](int cx, int cy) -> int {
        if (dense) return cx < 0 || cy < 0 || cx >= cols || cy >= rows ? -1 : cy * cols + cx;
        return static_cast<int>(HashCell(cx, cy) & mask_);
    };
    auto cellOf = [&](Vector2 p, int& cx, int& cy) {
        cx = static_cast<int>(std::floor((p.x - box.x) * inv));
        cy = static_cast<int>(std::floor((p.y - box.y) * inv));
    };
    bucketOf_.resize(n);
    bucketStart_.assign(buckets + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        int cx, cy;
        cellOf(position[i], cx, cy);
        bucketOf_[i] = static_cast<uint32_t>(bucket(cx, cy));
        ++bucketStart_[bucketOf_[i] + 1];
    }
    for (size_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
    sorted_.resize(n);
    fill_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    for (size_t i = 0; i < n; ++i) sorted_[static_cast<size_t>(fill_[bucketOf_[i]]++)] = static_cast<int>(i);
    probes_.resize(n);
    for (size_t s = 0; s < n; ++s) {
        const size_t i = static_cast<size_t>(sorted_[s]);
        const LiquidParams& l = liquids[liquid[i]];
        probes_[s] = {position[i].x, position[i].y, ReachOf(l), l.group, l.radius};
    }
    const Probe* probe = probes_.data();

    const int* order = sorted_.data();
    // When every particle belongs to one liquid (the usual case) each pair has the same reach.
    bool uniform = true;
    for (size_t s = 1; s < n && uniform; ++s)
        uniform = probe[s].group == probe[0].group && probe[s].reach == probe[0].reach;
    size_t count = 0;
    // Compares sorted slots [s0, s1) with [t0, t1); `same` is one cell with itself. Pairs are
    // written without a branch and kept by moving the end past them.
    auto compareRuns = [&](int s0, int s1, int t0, int t1, bool same) {
        const size_t most = static_cast<size_t>(s1 - s0) * static_cast<size_t>(t1 - t0);
        // Room for the worst case is made first, since each candidate is written before its
        // distance counts. The data pointer must be taken afterwards, because resize can move the
        // storage.
        if (pairs_.size() < count + most) pairs_.resize(std::max(pairs_.size() * 2, count + most));
        Pair* out = pairs_.data();
        if (uniform) {
            const float reach = probe[0].reach, r2 = reach * reach;
            for (int s = s0; s < s1; ++s) {
                const float ax = probe[s].x, ay = probe[s].y;
                const int is = order[s];
                for (int t = same ? s + 1 : t0; t < t1; ++t) {
                    const float dx = probe[t].x - ax, dy = probe[t].y - ay;
                    out[count] = {is, order[t], reach, false};
                    count += dx * dx + dy * dy < r2 ? 1 : 0;
                }
            }
            return;
        }
        for (int s = s0; s < s1; ++s) {
            const Probe a = probe[s];
            for (int t = same ? s + 1 : t0; t < t1; ++t) {
                const Probe& b = probe[t];
                const float dx = b.x - a.x, dy = b.y - a.y, d2 = dx * dx + dy * dy;
                const bool mixed = a.group != b.group;
                // Mixed pairs reach a little past touching: two radii of 0.06 give 0.15. Within a
                // group the smaller reach decides.
                const float reach = mixed ? (a.radius + b.radius) * (1 + kContactSlop) : std::min(a.reach, b.reach);
                out[count] = {order[s], order[t], reach, mixed};
                count += d2 < reach * reach ? 1 : 0;
            }
        }
    };
    // The other four directions are covered from the neighbour's side: cell (4, 5) meets (5, 5)
    // through {1, 0}, so (5, 5) need not look back.
    static constexpr int kForward[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    if (dense) {
        for (int cy = 0; cy < rows; ++cy)
            for (int cx = 0; cx < cols; ++cx) {
                const int b = cy * cols + cx;
                const int b0 = bucketStart_[static_cast<size_t>(b)], b1 = bucketStart_[static_cast<size_t>(b) + 1];
                if (b0 == b1) continue;
                compareRuns(b0, b1, b0, b1, true);
                for (const auto& f : kForward) {
                    const int o = bucket(cx + f[0], cy + f[1]);
                    if (o < 0) continue;
                    compareRuns(b0, b1, bucketStart_[static_cast<size_t>(o)], bucketStart_[static_cast<size_t>(o) + 1], false);
                }
            }
    } else {
        // Hashed: look around each particle and keep each pair from its lower sorted slot.
        uint32_t visited[9];
        for (size_t s = 0; s < n; ++s) {
            int cx, cy;
            cellOf({probe[s].x, probe[s].y}, cx, cy);
            int seen = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const uint32_t b = static_cast<uint32_t>(bucket(cx + dx, cy + dy));
                    // Different cells can hash to one bucket, and scanning it twice would store
                    // its pairs twice and double their push. Particles from far cells that share
                    // the bucket fail the distance test.
                    if (std::find(visited, visited + seen, b) != visited + seen) continue;  // a shared bucket
                    visited[seen++] = b;
                    const int t0 = std::max(bucketStart_[b], static_cast<int>(s) + 1);
                    // The run can have no length, or a negative one, when s lies past this bucket,
                    // and compareRuns turns the length into an unsigned size.
                    if (t0 < bucketStart_[b + 1]) compareRuns(static_cast<int>(s), static_cast<int>(s) + 1, t0, bucketStart_[b + 1], false);
                }
        }
    }
    pairCount_ = count;
}

void FluidSolver::Relax(bool last) {
    // Jacobi form: every pair reads the positions of this pass's start, the moves are summed and
    // applied together, which keeps the result independent of the particles' order.
    const size_t n = position.size();
    density_.assign(n, 0);
    nearDensity_.assign(n, 0);
    moved_.assign(n, {});
    pairState_.resize(pairCount_);
    for (size_t k = 0; k < pairCount_; ++k) {
        const Pair& p = pairs_[k];
        const size_t i = static_cast<size_t>(p.i), j = static_cast<size_t>(p.j);
        const Vector2 rij = position[j] - position[i];
        const float d = rij.magnitude();
        PairState& st = pairState_[k];
        st.d = d;
        st.u = d > 1e-6f ? rij * (1.0f / d) : Vector2{};
        // q falls from 1 at zero distance to 0 at the reach; mixed pairs get 0 and so add no
        // density. Later passes measure anew on the same pair list, so d may have grown past the
        // reach.
        st.q = p.mixed || d >= p.reach ? 0.0f : 1 - d / p.reach;
        const float q2 = st.q * st.q, q3 = q2 * st.q;
        density_[i] += q2;
        density_[j] += q2;
        nearDensity_[i] += q3;
        nearDensity_[j] += q3;
    }
    for (size_t i = 0; i < n; ++i) {
        const LiquidParams& l = liquids[liquid[i]];
        density_[i] = l.stiffness * (density_[i] - l.restDensity);  // now the pressure
        nearDensity_[i] = l.nearStiffness * nearDensity_[i];
    }
    for (size_t k = 0; k < pairCount_; ++k) {
        const Pair& p = pairs_[k];
        const PairState& st = pairState_[k];
        const size_t i = static_cast<size_t>(p.i), j = static_cast<size_t>(p.j);
        if (p.mixed) {
            // Different liquids only keep out of each other.
            const float overlap = liquids[liquid[i]].radius + liquids[liquid[j]].radius - st.d;
            if (overlap > 0) {
                moved_[i] = moved_[i] - st.u * (overlap * 0.5f);
                moved_[j] = moved_[j] + st.u * (overlap * 0.5f);
            }
            // Recording on the last pass alone gives one contact per pair and step, whether the
            // two overlap or are merely near. The normal runs from i to j.
            if (last) contacts.push_back({p.i, -1, p.j, position[i] + st.u * liquids[liquid[i]].radius, st.u});
            continue;
        }
        if (st.q <= 0) continue;
        // Negative pressure pulls. Two lone default particles 0.09 apart have q = 0.5, pressure
        // 0.3 · (0.25 − 0.667) = −0.125 and near pressure 0.4 · 0.125 = 0.05, so push is (−0.0625
        // + 0.0125) · 0.18 · 0.5 = −0.0045 and each moves 0.0045 towards the other. Equal and
        // opposite moves keep their common centre in place.
        const float pressure = (density_[i] + density_[j]) * 0.5f;
        const float nearPressure = (nearDensity_[i] + nearDensity_[j]) * 0.5f;
        const Vector2 push = st.u * ((pressure * st.q + nearPressure * st.q * st.q) * p.reach * 0.5f);
        moved_[i] = moved_[i] - push;
        moved_[j] = moved_[j] + push;
    }
    for (size_t i = 0; i < n; ++i) {
        // A pass moves a particle by at most half its radius: a crushed heap spreads, never explodes.
        Vector2 m = moved_[i];
        const float most = liquids[liquid[i]].radius * 0.5f, m2 = m.sqrMagnitude();
        if (m2 > most * most) m = m * (most / std::sqrt(m2));
        position[i] = position[i] + m;
    }
}

void FluidSolver::Collide(float dt, SolidSet& solids) {
    const size_t n = position.size();
    for (size_t i = 0; i < n; ++i) {
        const LiquidParams& li = liquids[liquid[i]];
        const float r = li.radius;
        Vector2 x = position[i];
        const Vector2 from = previous_[i];
        // The query box spans the whole path plus the radius, so a fast particle also finds pieces
        // between its two ends.
        const Rect box{std::min(x.x, from.x) - r, std::min(x.y, from.y) - r, std::fabs(x.x - from.x) + 2 * r,
                       std::fabs(x.y - from.y) + 2 * r};
        solids.ForEachNear(box, [&](int pieceIndex) {
            SolidPiece& piece = solids.pieces[static_cast<size_t>(pieceIndex)];
            if (!(li.solidLayers >> piece.layer & 1u)) return;
            SolidBody& body = solids.bodies[static_cast<size_t>(piece.body)];
            // In the body's own space, where it stands still: the sweep covers its motion too.
            const Vector2 a = body.before.Inverse(from);
            Vector2 b = body.now.Inverse(x);
            const float reach = r + piece.radius;
            if (piece.trigger) {
                // Triggers report an overlap at the end point and leave the particle where it is.
                if (DistanceToPiece(piece, b, a).distance < reach)
                    contacts.push_back({static_cast<int>(i), pieceIndex, -1, x, {}});
                return;
            }
            const float enter = PathEnters(piece, a, b);
            // Stops just short of the crossing, so that the distance test pushes the particle back
            // to the side it came from rather than out of the far side.
            if (enter >= 0) b = a + (b - a) * std::max(0.0f, enter - 1e-3f);
            const PieceDistance hit = DistanceToPiece(piece, b, a);
            // Between reach and a quarter more, the particle counts as touching but is not moved.
            if (hit.distance >= reach * (1 + kContactSlop) && enter < 0) return;
            if (hit.distance < reach) {
                const float depth = reach - hit.distance;
                b = b + hit.normal * depth;
                // Friction: lose part of the sliding along the surface.
                const Vector2 slide = b - a;
                const Vector2 tangent = slide - hit.normal * Vector2::Dot(slide, hit.normal);
                // Both a and b are in body space, so this slows the particle relative to the body:
                // a moving solid drags it along.
                b = b - tangent * li.friction;
                if (body.dynamic) {
                    // The impulse is mass times the speed of the correction, pointing into the
                    // body: a depth of 0.006 with mass 0.01 and dt 0.02 gives 0.003. It is added
                    // up, since many particles can press on one body in a step.
                    const Vector2 push = body.now.Rotate(hit.normal) * (-li.mass * depth / dt);
                    const Vector2 at = body.now.Apply(hit.closest);
                    body.impulse = body.impulse + push;
                    const Vector2 arm = at - body.centre;
                    body.angularImpulse += arm.x * push.y - arm.y * push.x;
                }
            }
            // The corrected x feeds the next piece, so in a corner later pieces see what earlier
            // ones did.
            x = body.now.Apply(b);
            contacts.push_back({static_cast<int>(i), pieceIndex, -1, body.now.Apply(hit.closest),
                                body.now.Rotate(hit.normal)});
        });
        position[i] = x;
    }
}

void FluidSolver::Viscosity() {
    // Neighbours share part of their difference in velocity.
    for (size_t n = 0; n < pairCount_; ++n) {
        const Pair& p = pairs_[n];
        if (p.mixed) continue;
        const size_t i = static_cast<size_t>(p.i), j = static_cast<size_t>(p.j);
        const float k = liquids[liquid[i]].viscosity * 0.5f;
        if (k <= 0) continue;
        // With viscosity 0.2, k is 0.1 and 2.5% of the difference passes each way, which leaves
        // the sum of the two velocities unchanged. Pairs are handled in turn, so later ones read
        // velocities already altered.
        const Vector2 share = (velocity[j] - velocity[i]) * (k * 0.25f);
        velocity[i] = velocity[i] + share;
        velocity[j] = velocity[j] - share;
    }
}

}  // namespace tw::fluid
