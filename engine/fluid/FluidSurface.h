#pragma once
#include <functional>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Painter.h"

namespace tw::fluid {

// Colours of a liquid's surface by how deep inside it a point lies: `edge` on the outline, `body`
// just inside, `deep` well inside; `glow` is a soft halo around the outside (clear: none).
struct SurfaceLook {
    Color edge{0.16f, 0.42f, 0.86f, 0.9f};
    Color body{0.33f, 0.63f, 0.98f, 0.6f};
    Color deep{0.14f, 0.4f, 0.86f, 0.72f};
    Color glow = Color::clear();
    float blob = 2.2f;       // each particle's soft blob, in radii
    float threshold = 0.5f;  // field level of the outline; a lone particle's blob peaks at 1
    float edgeBand = 0.35f;  // field levels from the outline to the body colour
    float deepBand = 1.5f;   // field levels from the outline to the deep colour
    float glowLevel = 0.15f; // field level where the glow fades out
};

// One surface over particle blobs: the blobs are summed on a grid, and the region above the
// threshold is cut out cell by cell (marching squares), so neighbouring particles merge into one
// body with a smooth outline. Triangles are in world units with y negated, ready for the painter's
// world space; cells wholly deep inside are merged into runs.
class SurfaceMesh {
public:
    std::vector<Painter::MeshVertex> vertices;
    std::vector<int> indices;

    // cell: grid spacing in world units; view: only this world rectangle is built.
    void Build(std::span<const Vector2> particles, float radius, float cell, Rect view, const SurfaceLook& look);
    bool empty() const { return indices.empty(); }

private:
    void Extract(float level, float fullLevel, const std::function<Color(float)>& colourOf);
    std::vector<float> field_;
    int cols_ = 0, rows_ = 0;
    Vector2 origin_;
    float cell_ = 1;
};

}  // namespace tw::fluid
