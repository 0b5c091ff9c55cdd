#pragma once
#include <string>
#include <vector>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteMask.h"

namespace tw {

template <class T>
class TypeInfo;

// An animated skeleton in the world, drawn by the render system as its parts' sprites. Its material
// colours are the renderer's: "_Black" is the dark tint the hero's shield flashes.
class SkeletonAnimation : public Renderer, public SkeletonPlayer {
public:
    bool rendererEnabled = true;  // off: it keeps animating but draws nothing
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetRendererEnabled(bool on) { rendererEnabled = on; }
    // Material colour properties as the game names them ("_Black", "_Color").
    void SetColorProperty(const std::string& name, Color c) { SetColor(name, c); }

    // Skeleton space to world: the object's transform (parents, turns, mirroring included).
    Matrix2D ToWorld() const;
    // The parts to draw this frame, back to front (none when hidden, inactive or not loaded).
    void CollectParts(std::vector<SkeletonPart>& out) const;

    void Draw(RenderContext& ctx) override;
    Bounds bounds() const override;

    static void Reflect(TypeInfo<SkeletonAnimation>& t);

protected:
    Component* Owner() override { return this; }
};

}  // namespace tw
