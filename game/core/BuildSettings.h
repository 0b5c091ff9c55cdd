#pragma once
#include <filesystem>
#include <string>

namespace tw {

// Values that differ between builds of the game rather than between plays: page addresses and the text
// that binds the save hash to this build. Fixed at start-up; nothing changes them while the game runs.
struct BuildSettings {
    // Store page address without the application identifier (the caller appends it).
    std::string StorePagePrefix = "https://play.google.com/store/apps/details?id=";
    // Text between CurrentLevelMax and Coin in the save hash's suffix. Changing it makes every existing
    // save record read as tampered, so it is chosen once per product.
    std::string SaveHashSeparator = "|tw|";
    // The application identifier the store page address ends with.
    std::string ApplicationIdentifier = "com.tapwalk.game";
    // The privacy-policy page the settings screen opens.
    std::string PrivacyPolicyAddress = "https://tapwalk.example/privacy";
    // Video-capture mode for filming the game: every level and decoration open, a button that hides
    // the interface. Off in every build players get.
    bool VideoCaptureMode = false;

    // The settings of this run: the defaults, or what LoadFile read.
    static const BuildSettings& Current();

    // Reads a JSON object whose keys are the field names above; keys it does not name keep their
    // values. On a bad file nothing changes and the error, naming the file and the key, is logged.
    static bool LoadFile(const std::filesystem::path& path);
    // Puts the defaults back (tests).
    static void Reset();
};

}  // namespace tw
