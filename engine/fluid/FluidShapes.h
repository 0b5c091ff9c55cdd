#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace tw::fluid {

// A rigid pose: position and the cosine and sine of the turn.
struct Pose {
    Vector2 p;
    float c = 1, s = 0;
    Vector2 Apply(Vector2 v) const { return {c * v.x - s * v.y + p.x, s * v.x + c * v.y + p.y}; }
    Vector2 Rotate(Vector2 v) const { return {c * v.x - s * v.y, s * v.x + c * v.y}; }
    Vector2 Inverse(Vector2 v) const {
        const Vector2 d{v.x - p.x, v.y - p.y};
        return {c * d.x + s * d.y, -s * d.x + c * d.y};
    }
};

// A solid the liquid meets: where it stood at the last step and where it stands now, so that a moving
// bar sweeps particles instead of jumping over them.
struct SolidBody {
    Pose before, now;
    bool dynamic = false;    // pushed back by the liquid
    Vector2 impulse;         // gathered this step, world units (N·s)
    float angularImpulse = 0;
    Vector2 centre;          // world centre of mass, for the turn an off-centre push gives
    void* handle = nullptr;  // the physics body, for the bridge
};

// One convex piece of a collider in its body's space: a point (a circle), a segment (an edge) or a
// polygon, grown by radius.
struct SolidPiece {
    int body = 0;
    Vector2 points[8];
    Vector2 normals[8];  // outward, polygons only
    int count = 0;
    float radius = 0;
    bool trigger = false;
    int layer = 0;
    void* collider = nullptr;  // the engine's collider, for contacts
    uint32_t key = 0;          // stable id of that collider
    Rect bounds;               // world box over both poses, filled by SolidSet::Finish
};

// What a particle at p (body space) sees of a piece: signed distance from the piece's core (its
// points, before the radius) and the way out.
struct PieceDistance {
    float distance;
    Vector2 normal;
    Vector2 closest;
};
PieceDistance DistanceToPiece(const SolidPiece& piece, Vector2 p, Vector2 towards);
// Where the path a → b first enters the piece's core, as a fraction in [0, 1]; −1 when it does not.
float PathEnters(const SolidPiece& piece, Vector2 a, Vector2 b);

// Every solid piece near the liquid this step, in a coarse grid for lookups by area.
class SolidSet {
public:
    std::vector<SolidBody> bodies;
    std::vector<SolidPiece> pieces;

    void Clear();
    // Computes the pieces' world boxes and files them into cells over `area`.
    void Finish(Rect area, float cellSize);
    // Calls f(pieceIndex) once for every piece whose box may overlap `box`.
    template <class F>
    void ForEachNear(Rect box, F&& f) {
        if (pieces.empty() || cols_ == 0) return;
        ++stamp_;
        int x0, y0, x1, y1;
        CellRange(box, x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const int cell = y * cols_ + x;
                for (int k = start_[static_cast<size_t>(cell)]; k < start_[static_cast<size_t>(cell) + 1]; ++k) {
                    const int piece = items_[static_cast<size_t>(k)];
                    if (seen_[static_cast<size_t>(piece)] == stamp_) continue;
                    seen_[static_cast<size_t>(piece)] = stamp_;
                    if (pieces[static_cast<size_t>(piece)].bounds.Overlaps(box)) f(piece);
                }
            }
    }

private:
    void CellRange(Rect box, int& x0, int& y0, int& x1, int& y1) const;
    Rect area_;
    float cell_ = 1;
    int cols_ = 0, rows_ = 0;
    std::vector<int> start_, items_, fill_;
    std::vector<uint32_t> seen_;
    uint32_t stamp_ = 0;
};

}  // namespace tw::fluid
