#pragma once
#include <string>

#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Graphic.h"

namespace tw {

template <class T>
class TypeInfo;

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

// A sprite (content/sprites/<name>.svg) stretched over the rectangle, tinted by the colour; without
// a sprite, a plain coloured rectangle. One SVG unit is one canvas unit at the native size.
class Image : public Graphic {
public:
    std::string sprite;
    ImageType imageType = ImageType::Simple;
    bool preserveAspect = false;  // Simple: fit the sprite inside the rectangle, centred
    // Sliced: the corners' size is the sprite's border divided by this.
    float pixelsPerUnitMultiplier = 1;
    // Filled: how much is shown (0…1) and from where. fillOrigin: Horizontal 0 left, 1 right;
    // Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;

    void SetSprite(const std::string& name) { sprite = name; }
    void SetFillAmount(float amount) { fillAmount = Mathf::Clamp01(amount); }
    // Sizes the rectangle to the sprite's viewBox.
    void SetNativeSize();

    void Draw(UiDrawContext& ctx) override;
    void OnPopulateMesh(UiMesh& mesh, const Rect& rect, Color drawColor) override;

    static void Reflect(TypeInfo<Image>& t);

private:
    void DrawSprite(UiDrawContext& ctx, const Rect& r, Color c, bool sliced);
};

}  // namespace tw

TW_ENUM_NAMES(tw::ImageType, {"Simple", 0}, {"Sliced", 1}, {"Filled", 2});
TW_ENUM_NAMES(tw::FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2});
