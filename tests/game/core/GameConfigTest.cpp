/*
 * Checks the level scene names, the build settings read from a JSON file and the Base64 codec. The
 * settings are shared by the whole process and GameConfig::LinkShare() shows the prefix they hold,
 * so the settings test resets them at both ends and reads the prefix after each load. The codec is
 * run in both directions, then given texts that it must refuse at a known position.
 */
#include "game/core/GameConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "game/core/Base64.h"
#include "game/core/BuildSettings.h"

namespace tw {
namespace {

TEST(GameConfig, LevelSceneNames) {
    EXPECT_EQ(GameConfig::LevelSceneName(0), "Level 0");
    EXPECT_EQ(GameConfig::LevelSceneName(7), "Level 7");
    EXPECT_EQ(GameConfig::LevelSceneName(99), "Level 99");
}

TEST(BuildSettings, FileOverridesDefaultsAndBadFilesAreNamed) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tw-build-XXXXXX").string();
    // mkdtemp writes the real name over the XXXXXX in place, so the path may be built from tmpl
    // only after this call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::filesystem::path dir = tmpl;
    auto write = [&](const char* name, const char* text) {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before LoadFile opens it.
        std::ofstream(dir / name) << text;
        return dir / name;
    };
    BuildSettings::Reset();
    const std::string defaultPrefix = GameConfig::LinkShare();
    ASSERT_FALSE(defaultPrefix.empty());

    ASSERT_TRUE(
        BuildSettings::LoadFile(write("good.json", R"({"StorePagePrefix": "https://store.test/app?id="})")));
    EXPECT_EQ(GameConfig::LinkShare(), "https://store.test/app?id=");
    // The file sets one key only; the one it leaves out must keep its default.
    EXPECT_EQ(BuildSettings::Current().SaveHashSeparator, BuildSettings{}.SaveHashSeparator);

    struct Case {
        const char* file;
        const char* text;
        const char* error;
    };
    // The rows fail on syntax, on a key name and on a value type. The second also has a valid
    // prefix "x" ahead of the unknown key, so the unchanged prefix below shows that a refused file
    // is not applied in part.
    const Case bad[] = {
        {"broken.json", "{\"StorePagePrefix\": ", "not valid JSON"},
        {"unknown.json", R"({"StorePagePrefix": "x", "StorePage": "y"})", "unknown key \"StorePage\""},
        {"number.json", R"({"SaveHashSeparator": 3})", "\"SaveHashSeparator\" must be a text"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        EXPECT_FALSE(BuildSettings::LoadFile(write(c.file, c.text)));
        EXPECT_TRUE(log.Contains((dir / c.file).string() + ": " + c.error));
        EXPECT_EQ(GameConfig::LinkShare(), "https://store.test/app?id=");  // unchanged
    }
    LogCapture log;
    EXPECT_FALSE(BuildSettings::LoadFile(dir / "missing.json"));
    EXPECT_TRUE(log.Contains("missing.json: cannot open"));

    BuildSettings::Reset();
    EXPECT_EQ(GameConfig::LinkShare(), defaultPrefix);
    std::filesystem::remove_all(dir);
}

TEST(Base64, StandardVectorsAndStrictDecoding) {
    // Lengths 0 to 6 cover each form of padding. The last pair has bytes above 0x7F, which go
    // wrong if a signed char is widened.
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"},
                                                           {"\xff\xfe", "//4="}};
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(Base64Encode(plain), encoded);
        EXPECT_EQ(Base64Decode(encoded), plain);
    }
    // The number is the zero-based index of the character reported. In "Zh==" the h stands for 33,
    // binary 100001, and its low four bits belong to no byte, so they must be zero; g, which is
    // 32, passes.
    const std::pair<const char*, size_t> rejected[] = {{"Zg=", 2},      {"Zg", 0},   {"Z===", 1},
                                                       {"Zm8=Zm8=", 3}, {"Zh==", 1}, {"Zm9=", 2},
                                                       {"Zm 9v", 2},    {"Zm-9", 2}};
    for (auto [text, at] : rejected) {
        SCOPED_TRACE(text);
        // 99 lies outside these texts, so a decoder that leaves the position unset is noticed.
        size_t where = 99;
        EXPECT_FALSE(Base64Decode(text, &where));
        EXPECT_EQ(where, at);
    }
}

}  // namespace
}  // namespace tw
