/*
 * Loads the game's palette and a set of broken ones through Palette::Load, checking lookups by
 * name on the first and the error text on the rest.
 */
#include "engine/render/Palette.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Content.h"

namespace tw {
namespace {

TEST(PaletteTest, GamePaletteHasTheArtStyleColours) {
    Palette p;
    std::string error;
    ASSERT_TRUE(Palette::Load(Content::Path("sprites/palette.json"), p, error)) << error;
    for (const char* name : {"outline", "sky", "grass", "wood", "lavaOrange", "lavaRed", "metal", "gold"}) {
        Color c;
        EXPECT_TRUE(p.Find(name, c)) << name;
    }
    Color outline = p.Get("outline");
    EXPECT_LT(outline.r + outline.g + outline.b, 0.6f);  // outlines are dark
    // An unknown name yields opaque magenta, compared exactly, rather than a failure.
    EXPECT_EQ(p.Get("no such colour"), (Color{1, 0, 1, 1}));
}

TEST(PaletteTest, BrokenFilesNameTheFaultyEntry) {
    const auto file = std::filesystem::temp_directory_path() / "tapwalk_palette_test.json";
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"colors": {"sky": "#5ec8f8", "grass": "green"}})", "colors.grass is \"green\""},
        {R"({"colors": {"sky": 12}})", "colors.sky is 12"},
        {R"({"colours": {}})", "\"colors\" object"},
        {R"({"colors": )", "not valid JSON"},
    };
    for (const Case& c : cases) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it; each case overwrites the previous one.
        std::ofstream(file) << c.json;
        Palette p;
        std::string error;
        EXPECT_FALSE(Palette::Load(file, p, error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The message must carry the path as well as the entry.
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace tw
