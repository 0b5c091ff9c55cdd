/*
 * Feeds SVG text to ParseSvgSpriteInfo and checks the size, pivot and border it reads, or the
 * fault it reports. Both tests run over tables of cases and need neither files nor an engine.
 * Sizes come out in world units, at 100 drawing units to one, while pivot and border come out as
 * fractions of the drawing.
 */
#include "engine/render/SvgSprite.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(SvgSpriteTest, ReadsSizePivotAndBorderFromTheRootElement) {
    struct Case {
        const char* what;
        const char* svg;
        Vector2 world;
        Vector2 pivot;
        SpriteBorder border;
    };
    // A viewBox of 120 by 80 gives 1.2 by 0.8 units. The commented-out element in the second case
    // is a decoy: reading it would give a size of 0.01. For the pivot at the feet, x is (0 + 50) /
    // 100 = 0.5 and y is 200 / 200 = 1, measured downwards from the top. The border numbers are
    // divided by width and height in turn: 10/100, 5/50, 20/100 and 15/50.
    const Case cases[] = {
        {"viewBox",
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 80"></svg>)",
         {1.2f, 0.8f},
         {0.5f, 0.5f},
         {}},
        {"prolog, comment, commas, single quotes",
         "<?xml version='1.0'?>\n<!-- <svg viewBox='0 0 1 1'> -->\n<!DOCTYPE svg>\n<svg "
         "viewBox='10,20,200,100'/>",
         {2, 1},
         {0.5f, 0.5f},
         {}},
        {"width and height without viewBox",
         R"(<svg width="50px" height="150"></svg>)",
         {0.5f, 1.5f},
         {0.5f, 0.5f},
         {}},
        // The pivot is a point of the drawing, so the viewBox origin counts.
        {"pivot at the feet", R"(<svg viewBox="-50 0 100 200" data-pivot="0 200"/>)", {1, 2}, {0.5f, 1}, {}},
        {"nine-patch border",
         R"(<svg viewBox="0 0 100 50" data-border="10 5 20 15"/>)",
         {1, 0.5f},
         {0.5f, 0.5f},
         {0.1f, 0.1f, 0.2f, 0.3f}},
    };
    for (const Case& c : cases) {
        SpriteInfo info;
        std::string error;
        // Fatal, because the values below mean nothing after a failed parse.
        ASSERT_TRUE(ParseSvgSpriteInfo(c.svg, info, error)) << c.what << ": " << error;
        EXPECT_TRUE(info.found);
        EXPECT_NEAR(info.worldSize.x, c.world.x, 1e-5f) << c.what;
        EXPECT_NEAR(info.worldSize.y, c.world.y, 1e-5f) << c.what;
        EXPECT_NEAR(info.pivot.x, c.pivot.x, 1e-5f) << c.what;
        EXPECT_NEAR(info.pivot.y, c.pivot.y, 1e-5f) << c.what;
        EXPECT_NEAR(info.border.left, c.border.left, 1e-5f) << c.what;
        EXPECT_NEAR(info.border.top, c.border.top, 1e-5f) << c.what;
        EXPECT_NEAR(info.border.right, c.border.right, 1e-5f) << c.what;
        EXPECT_NEAR(info.border.bottom, c.border.bottom, 1e-5f) << c.what;
    }
}

TEST(SvgSpriteTest, FaultsSayWhatIsWrong) {
    struct Case {
        const char* svg;
        const char* error;
    };
    // Borders of 60 and 50 fail because together they exceed the width of 100. The svgx case
    // demands a match on the whole element name, not its beginning.
    const Case cases[] = {
        {"", "no <svg> element"},
        {"<html><svg viewBox='0 0 1 1'/></html>", "root element is not <svg>"},
        {"<svgx viewBox='0 0 1 1'/>", "root element is not <svg>"},
        {"<svg/>", "neither a viewBox nor width and height"},
        {"<svg viewBox='0 0 100'/>", "is not four numbers"},
        {"<svg viewBox='0 0 0 100'/>", "is not positive"},
        {"<svg viewBox='0 0 100 100' data-pivot='50'/>", "data-pivot"},
        {"<svg viewBox='0 0 100 100' data-border='60 0 50 0'/>", "does not fit"},
        {"<svg viewBox='0 0 100 100' data-border='-1 0 0 0'/>", "does not fit"},
        {"<!-- never closed <svg viewBox='0 0 1 1'/>", "ends inside its prolog"},
    };
    for (const Case& c : cases) {
        SpriteInfo info;
        std::string error;
        EXPECT_FALSE(ParseSvgSpriteInfo(c.svg, info, error)) << c.svg;
        // Matching a part of the message leaves the rest of its wording free to change.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.svg << " gave: " << error;
        // A failed parse must leave found unset, so a caller looking at info alone does not take
        // it for a sprite.
        EXPECT_FALSE(info.found);
    }
}

}  // namespace
}  // namespace tw
