#pragma once
#include <vector>

#include "engine/anim/IAlphaTarget.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"

namespace tw {

template <class T>
class TypeInfo;
class Painter;
class RectTransform;

// Triangles of a graphic in its local rectangle space (canvas units, y up, origin at the pivot).
struct UiVertex {
    Vector2 position;
    Color color = Color::white();
    Vector2 uv{};  // [0, 1], v down as textures run
};

class UiMesh {
public:
    std::vector<UiVertex> vertices;
    std::vector<int> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    int AddVert(Vector2 position, Color color, Vector2 uv = {}) {
        vertices.push_back({position, color, uv});
        return static_cast<int>(vertices.size()) - 1;
    }
    void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    // A filled rectangle with texture coordinates over the whole texture.
    void AddRect(const Rect& r, Color color);
};

// Where a graphic draws this frame. `local` maps its rectangle space (y up) to painter pixels;
// `localDown` is the same map for y-down drawing (sprites, text: their top has the smaller y).
struct UiDrawContext {
    Painter& painter;
    Affine2D local;
    Affine2D localDown;
    float alpha = 1;       // inherited from canvas groups
    float pixelScale = 1;  // painter pixels per canvas unit along y
};

// Something drawn on a canvas: a rectangle that can take taps. The colour multiplies everything
// drawn; a pressed button's tint multiplies it again without changing it. Subclasses build
// triangles in OnPopulateMesh or draw in Draw.
class Graphic : public Behaviour, public IAlphaTarget {
public:
    Color color = Color::white();
    bool raycastTarget = true;  // taps on it stop here (and go to the handlers above it)

    RectTransform* rectTransform() const;
    // Runtime multiplier set by buttons for their pressed and disabled looks.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    // The drawn colour: colour × tint with the groups' alpha.
    Color DrawColor(float inheritedAlpha) const;

    void SetColor(Color c) { color = c; }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    void SetAnimatedAlpha(float a) override { color.a = a; }
    void Show() { SetEnabled(true); }
    void Hide() { SetEnabled(false); }

    // Draws the graphic; the default draws the mesh of OnPopulateMesh, untextured.
    virtual void Draw(UiDrawContext& ctx);
    // Triangles in local rectangle space. The default fills the rectangle with the colour.
    virtual void OnPopulateMesh(UiMesh& mesh, const Rect& rect, Color drawColor);
    // Whether a tap at this local point counts: lets holes and shapes pass taps through.
    virtual bool IsRaycastLocationValid(Vector2 localPoint) const {
        (void)localPoint;
        return true;
    }
    // Inside the rectangle and valid there.
    bool Raycast(Vector2 localPoint) const;
    // Meshes are built each frame from the fields; kept so that callers can say a rebuild is due.
    void SetVerticesDirty() {}

    static void Reflect(TypeInfo<Graphic>& t);

protected:
    UiMesh mesh_;  // reused between frames

private:
    Color tint_ = Color::white();
};

}  // namespace tw
