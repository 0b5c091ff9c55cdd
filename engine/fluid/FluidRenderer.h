#pragma once
#include <vector>

#include "engine/fluid/FluidSurface.h"
#include "engine/render/Renderer.h"

namespace tw {

template <class T>
class TypeInfo;

enum class LiquidLook {
    Water = 0,   // translucent blue with a darker rim
    Lava = 1,    // glowing orange with a bright crust
    Custom = 2,  // the colours below
};

// Draws the liquid of the FluidSpawner on its object as one merged surface (see SurfaceMesh),
// through the painter, so that windows and screenshots show the same.
class FluidRenderer : public Renderer {
public:
    LiquidLook look = LiquidLook::Water;
    // Custom look.
    Color edgeColor{0.16f, 0.42f, 0.86f, 0.9f};
    Color color{0.33f, 0.63f, 0.98f, 0.6f};
    Color deepColor{0.14f, 0.4f, 0.86f, 0.72f};
    Color glowColor = Color::clear();
    float blobSize = 2.2f;  // in particle radii
    float cellPixels = 5;   // grid spacing of the surface, output pixels

    // The colours in use: a preset's, or the fields' for Custom.
    fluid::SurfaceLook Look() const;
    Bounds bounds() const override;
    void Draw(RenderContext& ctx) override;

    static void Reflect(TypeInfo<FluidRenderer>& t);

private:
    std::vector<Vector2> positions_;
    fluid::SurfaceMesh mesh_;
};

}  // namespace tw
