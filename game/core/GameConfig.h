#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

// The game's shared vocabulary and limits. Read them from here; never repeat the literals.
class GameConfig {
public:
    // Tags of scene objects. Contact handlers compare them exactly (case and blanks count).
    static constexpr std::string_view Ground = "Ground";
    static constexpr std::string_view Treasure = "Treasure";
    static constexpr std::string_view Hero = "Hero";
    static constexpr std::string_view Lava = "Lava";
    static constexpr std::string_view Fire = "Fire";
    static constexpr std::string_view SpringLv5 = "SpringLv5";
    static constexpr std::string_view CartLv5 = "CartLv5";
    static constexpr std::string_view SharpLv7 = "SharpLv7";
    static constexpr std::string_view RockBall = "RockBall";
    static constexpr std::string_view Snail = "Snail";
    static constexpr std::string_view Water = "Water";
    static constexpr std::string_view Leaves_ball = "Leaves_ball";
    static constexpr std::string_view Trap = "Trap";
    static constexpr std::string_view Rope = "Rope";
    static constexpr std::string_view Glover = "Glover";
    static constexpr std::string_view Slippery = "Slippery";
    static constexpr std::string_view Monster = "Monster";
    static constexpr std::string_view BoxWood = "BoxWood";
    static constexpr std::string_view GroundWaterSound = "GroundWaterSound";
    static constexpr std::string_view PiPe = "PiPe";
    static constexpr std::string_view StoneLava = "StoneLava";
    static constexpr std::string_view RockLava = "RockLava";
    static constexpr std::string_view Bubble = "Bubble";
    static constexpr std::string_view absorb_pipe = "absorb_pipe";
    static constexpr std::string_view TrapLightning = "TrapLightning";
    static constexpr std::string_view Bee = "Bee";
    static constexpr std::string_view Fan = "Fan";
    static constexpr std::string_view Squirrel = "Squirrel";
    static constexpr std::string_view Mirror = "Mirror";

    // Prefix of a level scene's name: level n is "Level " followed by n (see LevelSceneName).
    static constexpr std::string_view ScenceName = "Level ";
    static constexpr int32_t MAX_LEVEL = 100;  // levels 0 … 99; also the per-level piece list length
    static constexpr int32_t MAX_LIFE = 3;
    static constexpr int32_t MAX_Skin = 26;
    static constexpr int32_t MAX_Deco_Room_Coin = 10;
    static constexpr int32_t MAX_Deco_Room_Ads = 5;
    static constexpr int32_t MAX_Deco_SelectMap_Pieces = 6;
    static constexpr int32_t MAX_Deco_SelectMap_Rewards = 4;
    static constexpr int32_t COUNTDOWN_TIME_PER_FREE_LIFE = 300;          // seconds to refill one life
    static constexpr std::string_view FILE_SAVE_NAME = "girxkrihwf";      // store key of the encoded record
    static constexpr std::string_view FILE_SAVE_HASH = "prevqoukhevmng";  // store key of its hash
    static constexpr std::string_view SETTING_SOUND_EFFECT_VOLUME = "Sound Effect Volume";
    static constexpr std::string_view SETTING_MUSIC_VOLUME = "Music Volume";
    static constexpr std::string_view SETTING_UI_VOLUME = "Ui Volume";

    // Store page address prefix for the rate and share buttons; the caller appends the application
    // identifier. A setting of the build, so it is read, not written here.
    static const std::string& LinkShare();

    // "Level 7" for level 7: the prefix and the number in decimal, no padding.
    static std::string LevelSceneName(int level);
};

}  // namespace tw
