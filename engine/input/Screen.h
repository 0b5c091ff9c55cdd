#pragma once
#include "engine/core/Math.h"

namespace tw {

// The screen as the game sees it: "screen pixels" of a phone at the reference resolution, y up with
// the origin at the bottom-left. Whatever the real output (a 540 × 960 window, a 1080 × 2340
// screenshot), the reference rectangle 1080 × 1920 fits inside the screen exactly along one axis, so
// pointer positions, replays and pixel distances mean the same on every output. With no output at all
// the screen is the reference rectangle.
class Screen {
public:
    static constexpr int kReferenceWidth = 1080;
    static constexpr int kReferenceHeight = 1920;
    // Dots per inch assumed when the screen reports none.
    static constexpr float kFallbackDpi = 72.0f;

    static int width();
    static int height();
    static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
    // Dots per inch of the screen pixels; 0 when the screen does not report one.
    static float dpi();
    // Screen pixels per centimetre: dpi ÷ 2.54, using 72 dpi when none is reported.
    static float DotsPerCentimetre();

    // Sets the screen for an output of this many real pixels (window or off-screen picture); a
    // physical dpi of the output, when known, is turned into screen pixels' dpi.
    static void SetOutputSize(int outputWidth, int outputHeight, float outputDpi = 0);
    // Sets the screen directly in screen pixels (tests, replays).
    static void SetSize(int screenWidth, int screenHeight);
    static void SetDpi(float screenDpi);
    // Real output pixels per screen pixel (1 without an output).
    static float outputScale();

    // The screen size that an output of this many pixels gets.
    static Vector2 ScreenSizeForOutput(int outputWidth, int outputHeight);
};

}  // namespace tw
