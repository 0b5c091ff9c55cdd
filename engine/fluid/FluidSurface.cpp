/*
 * Turns particle positions into coloured triangles for one merged surface. Build sums a soft blob
 * per particle into a grid of field values, then runs Extract over that grid, first for the halo
 * if the look has one, then for the liquid itself. Extract appends to the mesh, so the halo's
 * triangles come before the body's in the index list. The grid, its origin and its cell size are
 * members that Build must set before Extract reads them.
 */
#include "engine/fluid/FluidSurface.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tw::fluid {

void SurfaceMesh::Build(std::span<const Vector2> particles, float radius, float cell, Rect view,
                        const SurfaceLook& look) {
    vertices.clear();
    indices.clear();
    if (particles.empty() || radius <= 0) return;
    const float reach = radius * std::max(look.blob, 0.5f);
    Vector2 lo = particles.front(), hi = particles.front();
    for (Vector2 p : particles) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Grown by the reach so the outermost blobs fit, then clipped to the view. Particles outside
    // the view still add their blobs below, so the surface near its border keeps its shape.
    lo = {std::max(lo.x - reach, view.x), std::max(lo.y - reach, view.y)};
    hi = {std::min(hi.x + reach, view.xMax()), std::min(hi.y + reach, view.yMax())};
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    // At most 512 cells a side: a liquid spread over a huge area gets a coarser grid.
    cell_ = std::max({cell, (hi.x - lo.x) / 512, (hi.y - lo.y) / 512, 1e-4f});
    origin_ = lo;
    cols_ = static_cast<int>(std::ceil((hi.x - lo.x) / cell_));
    rows_ = static_cast<int>(std::ceil((hi.y - lo.y) / cell_));
    const int stride = cols_ + 1;
    field_.assign(static_cast<size_t>(stride) * static_cast<size_t>(rows_ + 1), 0.0f);

    // Each particle adds (1 − d²/R²)² to the grid points within R of it.
    const float inv2 = 1.0f / (reach * reach);
    for (Vector2 p : particles) {
        const float gx = (p.x - origin_.x) / cell_, gy = (p.y - origin_.y) / cell_, gr = reach / cell_;
        // Grid points the blob can touch: gx = 5.3 and gr = 2 give ceil(3.3) = 4 to int(7.3) = 7.
        const int x0 = std::max(0, static_cast<int>(std::ceil(gx - gr))), x1 = std::min(cols_, static_cast<int>(gx + gr));
        const int y0 = std::max(0, static_cast<int>(std::ceil(gy - gr))), y1 = std::min(rows_, static_cast<int>(gy + gr));
        for (int y = y0; y <= y1; ++y) {
            const float dy = origin_.y + static_cast<float>(y) * cell_ - p.y;
            float* row = &field_[static_cast<size_t>(y * stride)];
            for (int x = x0; x <= x1; ++x) {
                const float dx = origin_.x + static_cast<float>(x) * cell_ - p.x;
                const float t = 1 - (dx * dx + dy * dy) * inv2;
                // Past R, t is negative and its square would add field again, hence the test. At
                // half of R, t = 0.75 and the point gains 0.5625.
                if (t > 0) row[x] += t * t;
            }
        }
    }

    const float level = look.threshold;
    if (look.glow.a > 0 && look.glowLevel < level) {
        const float glowLevel = look.glowLevel;
        Extract(glowLevel, level, [&](float f) {
            Color c = look.glow;
            c.a *= Mathf::InverseLerp(glowLevel, level, f);
            return c;
        });
    }
    // With the default look the outline is at 0.5, the body colour at 0.85 and the deep colour at
    // 2.0. The max keeps deepAt from falling below bodyAt.
    const float bodyAt = level + look.edgeBand, deepAt = level + std::max(look.deepBand, look.edgeBand);
    Extract(level, deepAt, [&](float f) {
        if (f <= bodyAt) return Color::Lerp(look.edge, look.body, Mathf::InverseLerp(level, bodyAt, f));
        return Color::Lerp(look.body, look.deep, Mathf::InverseLerp(bodyAt, deepAt, f));
    });
}

void SurfaceMesh::Extract(float level, float fullLevel, const std::function<Color(float)>& colourOf) {
    const int stride = cols_ + 1;
    auto f = [&](int x, int y) { return field_[static_cast<size_t>(y * stride + x)]; };
    auto corner = [&](int x, int y) {
        return Vector2{origin_.x + static_cast<float>(x) * cell_, -(origin_.y + static_cast<float>(y) * cell_)};
    };
    const Color full = colourOf(fullLevel);
    for (int y = 0; y < rows_; ++y) {
        int x = 0;
        while (x < cols_) {
            // A run of cells wholly at the full colour: one quad.
            int end = x;
            // end + 1 reaches cols_ at most, which exists because a row has cols_ + 1 points.
            // Cells 3, 4 and 5 leave end at 6 and share one quad.
            while (end < cols_ && f(end, y) >= fullLevel && f(end + 1, y) >= fullLevel && f(end, y + 1) >= fullLevel &&
                   f(end + 1, y + 1) >= fullLevel)
                ++end;
            if (end > x) {
                const int base = static_cast<int>(vertices.size());
                vertices.push_back({corner(x, y), full, {}});
                vertices.push_back({corner(end, y), full, {}});
                vertices.push_back({corner(end, y + 1), full, {}});
                vertices.push_back({corner(x, y + 1), full, {}});
                indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
                x = end;
                continue;
            }
            // The part of the cell at or above the level, corners in turn with the crossings between.
            const int cx[4] = {x, x + 1, x + 1, x}, cy[4] = {y, y, y + 1, y + 1};
            float v[4];
            bool any = false;
            // |= does not short-circuit, so all four values are filled in even after a hit.
            for (int k = 0; k < 4; ++k) any |= (v[k] = f(cx[k], cy[k])) >= level;
            if (any) {
                const int base = static_cast<int>(vertices.size());
                int count = 0;
                for (int k = 0; k < 4; ++k) {
                    const int n = (k + 1) % 4;
                    const Vector2 a = corner(cx[k], cy[k]);
                    if (v[k] >= level) {
                        vertices.push_back({a, colourOf(v[k]), {}});
                        ++count;
                    }
                    if ((v[k] >= level) != (v[n] >= level)) {
                        // The two values lie on opposite sides of the level, so the divisor is not
                        // zero: 0.2 and 0.8 with level 0.5 give t = 0.5.
                        const float t = (level - v[k]) / (v[n] - v[k]);
                        vertices.push_back({Vector2::Lerp(a, corner(cx[n], cy[n]), t), colourOf(level), {}});
                        ++count;
                    }
                }
                // A fan from the first point. One corner inside gives 3 points; two opposite
                // corners give 6, a hexagon of 4 triangles that joins them across the cell.
                for (int k = 1; k + 1 < count; ++k) indices.insert(indices.end(), {base, base + k, base + k + 1});
            }
            ++x;
        }
    }
}

}  // namespace tw::fluid
