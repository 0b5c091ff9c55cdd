#pragma once
#include <array>
#include <string>

#include "engine/ui/Graphic.h"

namespace tw {

class RectTransform;

// The dim overlay behind an open popup: a filled rectangle, or a frame around a clear hole through
// which the player still sees and taps what lies under it.
class SuperImage : public Graphic {
public:
    std::string texture;            // its main texture (unused by the plain dim colour)
    Ref<RectTransform> hole;        // may be empty
    std::array<float, 4> margin{};  // left, top, right, bottom insets of the hole

    void OnPopulateMesh(UiMesh& mesh, const Rect& rect, Color drawColor) override;
    bool IsRaycastLocationValid(Vector2 localPoint) const override;

    void UpdateVertices() { SetVerticesDirty(); }
    void UpdateVertices(RectTransform* newHole, std::array<float, 4> newMargin);

    static void Reflect(TypeInfo<SuperImage>& t);

private:
    bool HasHole() const;
    Rect HoleRect() const;  // in this graphic's local space
};

}  // namespace tw
