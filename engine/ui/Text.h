#pragma once
#include <string>

#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Graphic.h"

namespace tw {

template <class T>
class TypeInfo;

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

// A UTF-8 label laid out in the rectangle: wrapped at its width (or running past it), lines that do
// not fit its height dropped (or running past it). Sizes are canvas units, so a 56-unit label is
// 56 pixels tall on a 1080-wide screen and scales with the canvas. Taps pass through text unless
// raycastTarget is set.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 48;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    // Shrinks the size (down to resizeTextMinSize) until the text fits the rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 16;
    // A dark rim keeps light text readable on busy pictures; width in canvas units, 0 for none.
    Color outlineColor = Color{0, 0, 0, 0.6f};
    float outlineWidth = 0;

    void SetText(const std::string& value) { text = value; }
    // The size best fit chose in the last draw (fontSize without best fit).
    int drawnFontSize() const { return drawnFontSize_; }

    void Draw(UiDrawContext& ctx) override;

    static void Reflect(TypeInfo<Text>& t);

private:
    int drawnFontSize_ = 0;
};

}  // namespace tw

TW_ENUM_NAMES(tw::TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
              {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
              {"LowerRight", 8});
TW_ENUM_NAMES(tw::HorizontalWrapMode, {"Wrap", 0}, {"Overflow", 1});
TW_ENUM_NAMES(tw::VerticalWrapMode, {"Truncate", 0}, {"Overflow", 1});
