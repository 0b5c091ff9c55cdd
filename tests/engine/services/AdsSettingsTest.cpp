/*
 * Feeds JSON text and the shipped files to the settings parsers and checks the values they yield
 * and the errors they report. Parse fills an object the caller passes in, while LoadFile works on
 * the shared settings, so the test that uses it resets them at its end.
 */
#include "engine/services/AdsSettings.h"

#include <gtest/gtest.h>

#include "engine/services/ServiceKeys.h"

namespace tw {
namespace {

TEST(AdsSettingsTest, KindsStartFromTheDefaultsAndOverrideThem) {
    AdsSettings s;
    std::string error;
    // The text names "rewarded" before "default", yet rewarded must get the default fillRate of
    // 0.25 beside its own rewardRate of 0.5, so the order of the keys may not matter.
    ASSERT_TRUE(AdsSettings::Parse(R"({"seed": 9, "autoClose": "never",
        "mediation": {"rewarded": {"rewardRate": 0.5}, "default": {"fillRate": 0.25, "latency": [1, 2]}}})",
                                   "ads.json", s, error))
        << error;
    EXPECT_EQ(s.seed, 9u);
    EXPECT_EQ(s.autoClose, AutoClose::Never);
    EXPECT_FLOAT_EQ(s.mediation.Of(AdKind::Banner).fillRate, 0.25f);
    EXPECT_FLOAT_EQ(s.mediation.Of(AdKind::Rewarded).fillRate, 0.25f);
    EXPECT_FLOAT_EQ(s.mediation.Of(AdKind::Rewarded).rewardRate, 0.5f);
    EXPECT_FLOAT_EQ(s.mediation.Of(AdKind::Interstitial).latencyMax, 2.0f);
    EXPECT_FLOAT_EQ(s.direct.Of(AdKind::Banner).fillRate, 1.0f) << "the other network keeps its defaults";
}

TEST(AdsSettingsTest, BadFilesSayWhatAndWhere) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Messages begin with the file name and, where the JSON itself could be read, go on with the
    // dotted path of the bad value. List items count from 0, so failures.1.code is the code of the
    // second failure.
    const Case cases[] = {
        {R"({"mediation": {"rewarded": {"fillRate": 2}}})",
         "ads.json: mediation.rewarded.fillRate: expected a number from 0 to 1"},
        {R"({"direct": {"banners": {}}})", "ads.json: direct.banners: unknown key"},
        {R"({"device": "yes"})", "ads.json: device: expected true or false, got string"},
        {R"({"mediation": {"default": {"latency": [2, 1]}}})",
         "ads.json: mediation.default.latency: min is above max"},
        {R"({"mediation": {"default": {"failures": [{"code": 1}, {"code": "x", "message": ""}]}}})",
         "ads.json: mediation.default.failures.1.code: expected a whole number"},
        {R"({"analytics": {"unavailableStatus": "Available"}})", "ads.json: analytics.unavailableStatus"},
        {R"({"autoClose": "sometimes"})", "ads.json: autoClose: must be"},
        {"{\n  \"seed\": 1,\n  oops\n}", "ads.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        AdsSettings s;
        std::string error;
        EXPECT_FALSE(AdsSettings::Parse(c.text, "ads.json", s, error)) << c.text;
        // The expected text need only occur in the message, so a case may give just its beginning,
        // as "autoClose: must be" does.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(AdsSettingsTest, TheShippedSettingsFilesAreValid) {
    const std::filesystem::path content = TAPWALK_DEFAULT_CONTENT_DIR;
    std::string error;
    ASSERT_TRUE(AdsSettings::LoadFile(content / "settings/ads.json", error)) << error;
    ASSERT_TRUE(ServiceKeys::LoadFile(content / "settings/services.json", error)) << error;
    const ServiceKeys& keys = ServiceKeys::Current();
    EXPECT_FALSE(keys.mediationSdkKey.empty());
    EXPECT_FALSE(keys.attributionDevKey.empty());
    // UnitName turns a configured unit id into the name of its role, and a text that is not
    // configured into "unlisted".
    EXPECT_EQ(keys.UnitName(keys.mediation.rewarded), "rewarded");
    EXPECT_EQ(keys.UnitName("something-else"), "unlisted");
    // Both loads changed shared state; without the resets, later tests in this process would see
    // the shipped values.
    AdsSettings::Reset();
    ServiceKeys::Reset();
}

TEST(AdsSettingsTest, ABrokenKeysFileDoesNotEchoItsValues) {
    ServiceKeys k;
    std::string error;
    // The comma after the key is missing, so parsing stops right beside the value, and the error
    // may not quote the text around that place.
    EXPECT_FALSE(ServiceKeys::Parse(R"({"mediation": {"sdkKey": "very-secret-key" "units": {}}})",
                                    "services.json", k, error));
    EXPECT_EQ(error.find("very-secret"), std::string::npos) << error;
    // A value of the wrong type is reported by its type, so the message says number and not 12.
    EXPECT_FALSE(ServiceKeys::Parse(R"({"mediation": {"sdkKey": 12}})", "services.json", k, error));
    EXPECT_EQ(error, "services.json: mediation.sdkKey: expected a text, got number");
}

}  // namespace
}  // namespace tw
