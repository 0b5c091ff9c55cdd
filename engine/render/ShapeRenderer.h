#pragma once
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace tw {

enum class ShapeKind { Rectangle = 0, Circle = 1, Capsule = 2, Polygon = 3 };

// A flat shape in the object's local space: ground, platforms, fluids. The outline is centred on the
// edge. With an edgeSprite the outline is drawn with that picture repeated along it (material 1,
// whose texture offset slides it: a chain running round its gears).
class ShapeRenderer : public Renderer {
public:
    ShapeKind shape = ShapeKind::Rectangle;
    Vector2 offset{};              // centre in local units
    Vector2 size{1, 1};            // rectangle and capsule (the longer side is the capsule's axis)
    float radius = 0.5f;           // circle
    std::vector<Vector2> points;   // polygon, local units, either winding
    Color color = Color::white();  // fill; clear draws none
    Color outlineColor = Color::clear();
    float outlineWidth = 0;  // local units; 0 draws no outline
    std::string edgeSprite;  // picture along the outline, drawn instead of outlineColor

    int materialCount() const override { return edgeSprite.empty() ? 1 : 2; }
    Bounds bounds() const override;
    void Draw(RenderContext& ctx) override;
    // The outline in local units (y up), counter-clockwise; circles and capsules as polygons.
    std::vector<Vector2> Outline(int segments = 32) const;

    static void Reflect(TypeInfo<ShapeRenderer>& t);

private:
    void DrawEdge(RenderContext& ctx, const std::vector<Vector2>& ring, Color tint);
};

}  // namespace tw
