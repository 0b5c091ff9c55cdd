/*
 * Moves rope points by Verlet steps, where velocity is implied by the current and previous
 * positions. Callers create points with Hang, then each physics step call Integrate once and
 * Constrain many times, and Draw when rendering. Each pass disturbs pairs it has already
 * corrected, which is why it is repeated.
 */
#include "game/ropes/VerletRope.h"

#include "engine/render/LineRenderer.h"

namespace tw::verlet {

std::vector<RopeSegment> Hang(Vector2 top, int count, float spacing) {
    std::vector<RopeSegment> rope;
    rope.reserve(count > 0 ? count : 0);
    // Both positions of a new point are equal, so the rope starts at rest. A count of zero or less
    // gives an empty rope.
    for (int i = 0; i < count; ++i) rope.emplace_back(Vector2{top.x, top.y - spacing * static_cast<float>(i)});
    return rope;
}

void Integrate(std::vector<RopeSegment>& rope, Vector2 gravity) {
    for (size_t i = 1; i < rope.size(); ++i) {
        RopeSegment& s = rope[i];
        // Includes the corrections Constrain made after the last step, so pulls from neighbours
        // become speed.
        const Vector2 velocity = s.posNow - s.posOld;
        s.posOld = s.posNow;
        s.posNow = s.posNow + velocity + gravity;
    }
}

void Constrain(std::vector<RopeSegment>& rope, Vector2 start, std::optional<Vector2> end, float spacing) {
    if (rope.empty()) return;
    rope.front().posNow = start;
    // The pair loop below may shift the last point again; the next pass puts it back.
    if (end) rope.back().posNow = *end;
    for (size_t i = 0; i + 1 < rope.size(); ++i) {
        RopeSegment& a = rope[i];
        RopeSegment& b = rope[i + 1];
        const float d = (a.posNow - b.posNow).magnitude();
        const float error = std::fabs(d - spacing);
        Vector2 direction{};
        // Points that nearly coincide have no usable direction; skipping them avoids dividing by
        // zero.
        if (d > 0.00001f) {
            if (d > spacing)
                direction = (a.posNow - b.posNow) / d;  // from i + 1 towards i
            else if (d < spacing)
                direction = (b.posNow - a.posNow) / d;  // from i towards i + 1
        }
        // With spacing 0.25 and d 0.35 the error is 0.1: each point moves 0.05 towards the other,
        // or the second moves the full 0.1 when the first is pinned.
        const Vector2 change = direction * error;
        if (i == 0) {
            b.posNow = b.posNow + change;  // the first point stays pinned
        } else {
            a.posNow = a.posNow - change * 0.5f;
            b.posNow = b.posNow + change * 0.5f;
        }
    }
}

void Draw(const std::vector<RopeSegment>& rope, LineRenderer& line, float width) {
    line.SetWidth(width, width);
    line.SetPositionCount(static_cast<int>(rope.size()));
    for (size_t i = 0; i < rope.size(); ++i)
        line.SetPosition(static_cast<int>(i), {rope[i].posNow.x, rope[i].posNow.y, 0});
}

}  // namespace tw::verlet
