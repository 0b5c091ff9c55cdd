#pragma once
#include <string>

#include "engine/render/Affine2D.h"
#include "engine/ui/Graphic.h"

namespace tw {

class Transform;

// Internals shared by the canvas and the graphics.

// The 2D part of a transform's local pose: scale, turn about z (and the x/y turns flattened), move.
Affine2D LocalAffine(const Transform* t);
// Local → world of a transform, composed up its parents.
Affine2D WorldAffine(const Transform* t);

// Draws a mesh in the graphic's local space, textured with a sprite when one is named.
void DrawUiMesh(UiDrawContext& ctx, const UiMesh& mesh, const std::string& sprite = {},
                Vector2 spriteCanvasSize = {});

}  // namespace tw
