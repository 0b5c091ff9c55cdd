/*
 * Holds the size, density and output scale of the game's screen and converts real output sizes
 * into them. Reads and writes go through state kept on the current engine; without an engine the
 * getters return the reference values and the setters change nothing. SetOutputSize derives size,
 * scale and density together, while SetSize and SetDpi write values directly.
 */
#include "engine/input/Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace tw {
namespace {

// One screen per engine, so a test that changes it never leaks into the next one.
struct ScreenState : EngineSystem {
    int width = Screen::kReferenceWidth;
    int height = Screen::kReferenceHeight;
    float dpi = 0;
    float outputScale = 1;
};

ScreenState* State() {
    return Engine::HasInstance() ? &Engine::Get().System<ScreenState>() : nullptr;
}

}  // namespace

int Screen::width() {
    auto* s = State();
    return s ? s->width : kReferenceWidth;
}

int Screen::height() {
    auto* s = State();
    return s ? s->height : kReferenceHeight;
}

float Screen::dpi() {
    auto* s = State();
    return s ? s->dpi : 0.0f;
}

float Screen::outputScale() {
    auto* s = State();
    return s ? s->outputScale : 1.0f;
}

float Screen::DotsPerCentimetre() {
    const float d = dpi();
    return (d > 0 ? d : kFallbackDpi) / 2.54f;
}

// The smaller ratio sets the scale, so the other axis grows past the reference and never shrinks
// below it. A 1920 × 1080 output gives min(1.78, 0.5625) = 0.5625, hence a screen of 3413 × 1920.
Vector2 Screen::ScreenSizeForOutput(int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0) return {kReferenceWidth, kReferenceHeight};
    const float scale = std::min(static_cast<float>(outputWidth) / kReferenceWidth,
                                 static_cast<float>(outputHeight) / kReferenceHeight);
    return {std::round(static_cast<float>(outputWidth) / scale),
            std::round(static_cast<float>(outputHeight) / scale)};
}

void Screen::SetOutputSize(int outputWidth, int outputHeight, float outputDpi) {
    auto* s = State();
    if (!s || outputWidth <= 0 || outputHeight <= 0) return;
    const Vector2 size = ScreenSizeForOutput(outputWidth, outputHeight);
    s->width = static_cast<int>(size.x);
    s->height = static_cast<int>(size.y);
    s->outputScale = static_cast<float>(outputHeight) / size.y;
    // With that scale of 0.5625, 96 output dpi become about 171. A dpi of 0 or less keeps the
    // earlier value.
    if (outputDpi > 0) s->dpi = outputDpi / s->outputScale;
}

void Screen::SetSize(int screenWidth, int screenHeight) {
    auto* s = State();
    if (!s || screenWidth <= 0 || screenHeight <= 0) return;
    s->width = screenWidth;
    s->height = screenHeight;
    s->outputScale = 1;
}

void Screen::SetDpi(float screenDpi) {
    if (auto* s = State()) s->dpi = std::max(0.0f, screenDpi);
}

}  // namespace tw
