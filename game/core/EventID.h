#pragma once
#include <cstdint>

namespace tw {

// Numbers of the events on the game's bus. The numbers are fixed: 18 and 19 are taken (unused) so that
// the later ones keep their values.
enum class EventID : int32_t {
    Score_Change = 0,
    Collect_Bubble = 1,
    Life_Change = 2,
    Bullet_Count_Change = 3,
    Start_New_Game = 4,
    Game_Over = 5,
    Game_Win = 6,
    User_Exit_Game = 7,
    Coin_Change = 8,
    Piece_Change = 9,
    Gem_Change = 10,
    Have_Daily_Quest_Wait_Collect = 11,
    Have_Daily_Quest_Done = 12,
    Have_Achievement_Wait_Collect = 13,
    Have_Achievement_Done = 14,
    Hero_Select_Changed = 15,
    Hero_Init_Skin = 16,
    GooglePlayService_SignIn_Success = 17,
    // 18 and 19: reserved.
    RewardVideo_Available = 20,
    RewardVideo_Unavailable = 21,
};

}  // namespace tw
