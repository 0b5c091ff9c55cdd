/*
 * Checks how JSON text with a number too large for a double is refused: the parse fails with one
 * line giving the file, the path to the field and the number. The first test calls ParseJsonText
 * directly; the second passes such a number to several readers and expects the same wording from
 * each, whether they return false or throw.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Content.h"
#include "engine/core/JsonText.h"
#include "engine/input/Replay.h"
#include "engine/services/SettingsReader.h"

namespace tw::test {
namespace {

TEST(JsonText, NumbersBeyondADoubleNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"dpi": 1e400})", "f.json: dpi: number out of range: 1e400"},
        {R"({"a": {"b": [1, 2, {"c": -1e999}]}})", "f.json: a.b[2].c: number out of range: -1e999"},
        {R"({"events": [{"x": 1}, {"x": 1}, {"x": 1}, {"x": 1e400}]})", "f.json: events[3].x: number out of range"},
        {R"([[1], [2, 3e500]])", "f.json: [1][1]: number out of range"},
        {"1e400", "f.json: number out of range: 1e400"},
        {R"({"a": )", "f.json: not valid JSON: "},
    };
    // Errors are matched by their beginning, so a row can leave out the parser's own words after
    // "not valid JSON: ". A number at the top level has no path, and that part of the message
    // drops out.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseJsonText<nlohmann::json>(c.text, "f.json", error)) << c.text;
        EXPECT_TRUE(error.starts_with(c.error)) << "wanted: " << c.error << "\ngot: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    std::string error;
    // A full path here would take 5000 steps of "[0]", or 15000 characters. It has to be shortened
    // in such a way that the steps next to the number survive.
    const std::string deep = std::string(5000, '[') + "1e400" + std::string(5000, ']');
    EXPECT_FALSE(ParseJsonText<nlohmann::json>(deep, "f.json", error));
    EXPECT_LT(error.size(), 200u);  // one short line, however deep the number sits
    EXPECT_NE(error.find("[0][0]: number out of range"), std::string::npos) << error;
    // A number too close to zero is no error: 1e-400 is accepted, and reading b shows that the
    // rest of the object came through.
    auto tiny = ParseJsonText<nlohmann::ordered_json>(R"({"a": 1e-400, "b": 2})", "f.json", error);
    ASSERT_TRUE(tiny) << error;
    EXPECT_EQ((*tiny)["b"], 2);
}

TEST(JsonText, EveryReaderReportsAnOutOfRangeNumberAsItsOwnError) {
    std::string error;
    Replay replay;
    EXPECT_FALSE(Replay::Parse(R"({"dpi": 1e400, "events": []})", "r.json", replay, error));
    EXPECT_EQ(error, "r.json: dpi: number out of range: 1e400");

    nlohmann::json settings;
    EXPECT_FALSE(SettingsReader::ParseJson(R"({"seed": 1e400})", "ads.json", settings, error));
    EXPECT_EQ(error, "ads.json: seed: number out of range: 1e400");

    try {
        SynthesizeClip(R"({"layers": [{"wave": "sine", "duration": 1e400}]})", "beep", "sounds/beep.json");
        // This reader reports by throwing, so a normal return has to be turned into a failure by
        // hand.
        ADD_FAILURE() << "no error";
    } catch (const AudioClipError& e) {
        EXPECT_STREQ(e.what(), "sounds/beep.json: layers[0].duration: number out of range: 1e400");
    }

    auto file = std::filesystem::temp_directory_path() / "tapwalk-json-range.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // ReadJson opens the file.
    std::ofstream(file) << R"({"objects": [{"name": "A", "position": [0, 1e400]}]})";
    EXPECT_FALSE(Content::ReadJson(file, error));
    EXPECT_EQ(error, file.string() + ": objects[0].position[1]: number out of range: 1e400");
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace tw::test
