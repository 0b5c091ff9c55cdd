#pragma once
#include <deque>
#include <vector>

#include "engine/render/Renderer.h"

namespace tw {

// A fading line behind a moving object (lava blobs, thrown things). Points are dropped `time`
// seconds after they were laid; the start width and colour are at the object, the end ones at the
// oldest point.
class TrailRenderer : public Renderer {
public:
    float time = 0.5f;  // seconds a point lives
    float startWidth = 0.2f, endWidth = 0;
    Color startColor = Color::white(), endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;  // world units between laid points
    bool emitting = true;            // false: lays no new points, the old ones still fade

    // Forgets every point (after a teleport, so no streak crosses the level).
    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }

    Bounds bounds() const override;
    void Draw(RenderContext& ctx) override;
    void OnEnable() override;
    void LateUpdate() override;

    static void Reflect(TypeInfo<TrailRenderer>& t);

private:
    struct Point {
        Vector2 position;
        float born;
    };
    std::deque<Point> points_;  // oldest first
    std::vector<Vector2> scratch_;
};

}  // namespace tw
