#pragma once
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/render/RenderDevice.h"

namespace tw {

// Triangles in pixels, ready for the device.
struct TriangleList {
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
};

// A thick line through points; widths in local units, interpolated along the length.
struct LineStyle {
    float startWidth = 1, endWidth = 1;
    Color startColor = Color::white(), endColor = Color::white();
    bool loop = false;  // joins the last point back to the first
};

RenderVertex MakeVertex(Vector2 pixel, Color color, Vector2 uv = {});

// Everything below appends to out, mapping local points through xf.
namespace tessellate {

// A textured rectangle from local corner p0 to p1 whose texture coordinates run from uv0 to uv1.
// Coordinates outside [0, 1] repeat the texture: the rectangle is cut where they wrap.
void TexturedQuad(TriangleList& out, const Affine2D& xf, Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1,
                  Color color);

// A nine-patch from local corner p0 to p1: the corners keep their local size (left, top, right,
// bottom in inset), the edges stretch along one axis and the middle along both. uvInset is the same
// border as a fraction of the texture; uvPad (half a texel) keeps the middle's sampling inside it.
// Insets too large for the size shrink in proportion.
void NinePatch(TriangleList& out, const Affine2D& xf, Vector2 p0, Vector2 p1, const float inset[4],
               const float uvInset[4], Vector2 uvPad, Color color);

// A filled simple polygon (convex or not, either winding).
void Polygon(TriangleList& out, const Affine2D& xf, std::span<const Vector2> points, Color color);
// A filled convex outline around a centre point.
// feather (local units, about one pixel) smooths the border from solid to clear; 0 leaves it hard.
// Which triangles of a feathered fan: the solid inside and the fading edge can go to separate
// batches, so that an opaque inside is copied rather than blended.
enum class FanPart { All, Inside, Edge };
void Fan(TriangleList& out, const Affine2D& xf, Vector2 centre, std::span<const Vector2> ring, Color color,
         float feather = 0, FanPart part = FanPart::All);
void Polyline(TriangleList& out, const Affine2D& xf, std::span<const Vector2> points, const LineStyle& style,
              float feather = 0);

// Outline points of shapes (local units), counter-clockwise on screen.
void CirclePoints(std::vector<Vector2>& out, Vector2 centre, float radius, int segments);
void CapsulePoints(std::vector<Vector2>& out, Vector2 a, Vector2 b, float radius, int segments);
// Enough segments for a circle of this radius on screen to look round.
int CircleSegments(float pixelRadius);

}  // namespace tessellate
}  // namespace tw
