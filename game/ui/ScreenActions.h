#pragma once
#include <functional>
#include <string>

namespace tw {

class GamePopup;

// Steps the screens share: the click, the ad requests, the ways out of a level, the store page and
// the share sheet. Every screen goes through these, so each rule lives once.
class ScreenActions {
public:
    // ButtonUI at volume 1, on the interface channel or the effects channel.
    static void Click(bool uiChannel = false);

    // Full-screen ad with its continuation, which always follows. Without the ad facade (a scene
    // started on its own) it follows at once, as on a desktop build.
    static void ShowFull(std::function<void()> closed);
    // Rewarded video; the reward runs only when earned. Without the facade it runs at once.
    static void ShowVideo(std::function<void()> rewarded);
    static void ShowMRecAds();
    static void HideMRecAds();
    static void ShowBannerAdMob();
    static void ShowBannerMax();
    static void HideBanner();

    // The hero of the loaded level is dead or has won: the level is ending and the bars stand still.
    static bool HeroHasEnded();
    // Freezes the hero and moves it out of sight (the lose popup covers the level).
    static void RemoveHeroFromView();
    static void HideTutorialHands();

    // The popups close and the loading overlay starts CurrentLevel (or the updating popup at 100).
    static void LoadCurrentLevel();
    // CurrentLevel = min(CurrentLevelMax, MAX_LEVEL), saved.
    static void HomeLevelChoice();
    // Stops the music, clears the popups and shows PanelHome.
    static void GoHome();

    // Coins of the level just won: Coin_Per_Level[CurrentLevel - 1], 0 outside the table.
    static int WonLevelCoins();

    // The application identifier and the privacy page: settings of the build.
    static std::string ApplicationIdentifier();
    static std::string PrivacyPolicyAddress();
    // LinkShare followed by the application identifier.
    static std::string StorePageAddress();
    static bool OpenStorePage();
    // Opens the store page and marks the game rated (even when the page cannot open), saved.
    static void RateGame();
    // The share sheet with the game's name and its store page.
    static void ShareGame();
    static constexpr const char* ShareText = "Quillow";
    static constexpr const char* ShareTitle = "Quillow";

    // Shows a popup by its type name, as ShowPopup<T> does (the screenshot command, tools). Null,
    // with an error line, when there is no popup manager or no such popup type.
    static GamePopup* ShowPopupByName(const std::string& typeName);
};

}  // namespace tw
