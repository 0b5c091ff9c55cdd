#pragma once
#include <string>

#include "engine/render/Renderer.h"

namespace tw {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };
enum class TextVerticalAnchor { Upper = 0, Middle = 1, Lower = 2 };

// Text placed in the world (DejaVu Sans): signs, counters over mechanisms. The object's position is
// the anchor point: `alignment` puts it at the text's left edge, centre or right edge (and aligns the
// lines the same way), `verticalAnchor` at its top, middle or bottom.
class WorldText : public Renderer {
public:
    std::string text;
    float fontSize = 0.5f;  // world units, the height of one line of text
    Color color = Color::white();
    bool bold = false;
    TextAlignment alignment = TextAlignment::Center;
    TextVerticalAnchor verticalAnchor = TextVerticalAnchor::Middle;
    float maxWidth = 0;  // world units; lines longer than this wrap (0: only at '\n')
    float lineSpacing = 1;

    Bounds bounds() const override;
    void Draw(RenderContext& ctx) override;

    static void Reflect(TypeInfo<WorldText>& t);

private:
    Vector2 lastSize_{};  // world units, as last drawn
};

}  // namespace tw
