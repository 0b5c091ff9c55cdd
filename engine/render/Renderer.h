#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"

namespace tw {

template <class T>
class TypeInfo;
class Camera;
class Painter;
class Transform;

// An axis-aligned box in world units.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size
    Vector3 size() const { return extents * 2; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(Vector2 p) const {
        return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
               p.y <= center.y + extents.y;
    }
    // The smallest box holding these points (z 0).
    static Bounds Around(const Vector2* points, int count);
};

// What a renderer draws with: the painter and the mapping of the camera that is drawing.
struct RenderContext {
    Painter& painter;
    const Camera& camera;
    Affine2D worldToOutput;     // world (y up) → output pixels (y down)
    float pixelsPerUnit = 100;  // output pixels per world unit

    // The object's local space (y up) to output pixels, for the painter's y-down local coordinates:
    // a painter point (x, y) is the object's local point (x, −y). Carries parents, rotation about any
    // axis and mirroring.
    Affine2D LocalToOutput(const Transform& t) const;
    // World points (y up) for the painter: a painter point (x, y) is the world point (x, −y).
    Affine2D WorldSpace() const { return worldToOutput * Affine2D::Scale({1, -1}); }
};

// Per-renderer material settings. Every renderer has its own: changing one never touches another.
struct MaterialProperties {
    std::vector<std::pair<std::string, Color>> colors;  // "_Black", "_Color", …
    std::array<Vector2, 2> textureOffsets{};            // material 0 and 1, in texture sizes
};

// The sorting layers in drawing order, from content/settings/sortingLayers.json
// ({"sortingLayers": ["Background", "Default", "Front"]}); only "Default" when the file is absent.
class SortingLayers {
public:
    static int ValueOf(const std::string& name);  // -1 when unknown
    static const std::vector<std::string>& Names();
    static void SetNames(std::vector<std::string> names);  // "Default" is added when missing
    // False, with the file and the fault in error, when the file is broken.
    static bool Load(std::string& error);
};

// Base of everything drawn in the world. Drawn by sorting layer, then sortingOrder, then the order
// the renderers were created in.
class Renderer : public Behaviour {
public:
    Renderer();

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // Position of sortingLayerName in the sorting layer list (unknown names draw as "Default").
    int sortingLayerValue() const;
    uint64_t creationIndex() const { return creationIndex_; }
    // Drawn by the render system when its object is active and it is enabled.
    bool isVisible() const { return isActiveAndEnabled(); }

    virtual void Draw(RenderContext& ctx) = 0;
    // World-space box of what is drawn.
    virtual Bounds bounds() const;

    // Material properties of this renderer only.
    void SetColor(const std::string& property, Color color);
    // Transparent black when never set; "_Black" reads opaque black then.
    Color GetColor(const std::string& property) const;
    bool HasColor(const std::string& property) const;
    // Offset of material 0 or 1's main texture, in texture sizes (+y slides the picture down).
    void SetTextureOffset(int materialIndex, Vector2 offset);
    Vector2 GetTextureOffset(int materialIndex) const;
    const MaterialProperties& material() const { return material_; }
    // Two material slots: the main picture and a second one (a shape's edge).
    virtual int materialCount() const { return 1; }

    // Subclasses that override these call them.
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<Renderer>& t);

protected:
    // The "_Color" and "_Black" properties applied to a tint.
    Color MaterialTint(Color tint) const;

private:
    MaterialProperties material_;
    uint64_t creationIndex_ = 0;
};

}  // namespace tw
