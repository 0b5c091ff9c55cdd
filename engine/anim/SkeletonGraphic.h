#pragma once
#include <vector>

#include "engine/anim/SkeletonPlayer.h"
#include "engine/ui/Graphic.h"

namespace tw {

template <class T>
class TypeInfo;

// An animated skeleton on an interface canvas (the store's and loading screen's hero previews). It
// runs on unscaled time unless told otherwise, so previews move while a level is paused.
class SkeletonGraphic : public Graphic, public SkeletonPlayer {
public:
    SkeletonGraphic();
    float canvasUnitsPerUnit = 100;  // skeleton world units to canvas units (a sprite's SVG units)

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Parts in the graphic's rectangle space (canvas units, y up, origin at the pivot).
    void CollectParts(std::vector<SkeletonPart>& out) const;
    void Draw(UiDrawContext& ctx) override;

    static void Reflect(TypeInfo<SkeletonGraphic>& t);

protected:
    Component* Owner() override { return this; }
};

}  // namespace tw
