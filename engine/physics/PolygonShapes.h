#pragma once
// Internal to engine/physics: splitting outlines into pieces Box2D accepts.
#include <vector>

#include "engine/core/Math.h"

namespace tw::detail {

// Splits a simple outline (either winding, concave allowed) into convex pieces of at most
// maxVertices points each. A self-crossing outline falls back to its convex hull.
std::vector<std::vector<Vector2>> ConvexPieces(const std::vector<Vector2>& outline, int maxVertices = 8);

}  // namespace tw::detail
