#pragma once
#include <vector>

#include "engine/render/Renderer.h"

namespace tw {

// A thick line through points: lasers, ropes. Widths are world units (local units when the points
// are local), interpolated from the first point to the last, as are the colours.
class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::white(), endColor = Color::white();
    bool useWorldSpace = true;  // false: the points move with the object's transform
    bool loop = false;          // joins the last point back to the first

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with copies of the last point (or zero) and shrinks from the end.
    void SetPositionCount(int count);
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points) { positions = points; }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }

    Bounds bounds() const override;
    void Draw(RenderContext& ctx) override;

    static void Reflect(TypeInfo<LineRenderer>& t);

private:
    std::vector<Vector2> scratch_;
};

}  // namespace tw
