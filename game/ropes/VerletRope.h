#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace tw {

class LineRenderer;

// One simulated point of a rope.
struct RopeSegment {
    Vector2 posNow;
    Vector2 posOld;
    explicit RopeSegment(Vector2 at) : posNow(at), posOld(at) {}
};

// The points of a rope, moved by Verlet steps and held at their rest distance by repeated
// constraint passes. A picture only: nothing here collides.
namespace verlet {

constexpr int kConstraintPasses = 50;

// `count` points hanging straight down from `top`, `spacing` apart.
std::vector<RopeSegment> Hang(Vector2 top, int count, float spacing);
// Every point but the first keeps its velocity and gains `gravity` (already scaled by the step).
void Integrate(std::vector<RopeSegment>& rope, Vector2 gravity);
// One constraint pass: the first point pinned to `start`, the last to `end` when given, then each
// neighbouring pair pulled or pushed towards `spacing`.
void Constrain(std::vector<RopeSegment>& rope, Vector2 start, std::optional<Vector2> end, float spacing);
// The line through the points at z 0, `width` at both ends.
void Draw(const std::vector<RopeSegment>& rope, LineRenderer& line, float width);

}  // namespace verlet
}  // namespace tw
