#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/PlayerData.h"

namespace tw {

// The player's whole persistent state. One record is current (Data); every screen and mechanism reads and
// changes it directly and calls SaveData afterwards. A default-constructed record is a fresh one.
//
// Stored form, in the key-value store: under GameConfig::FILE_SAVE_NAME the record as compact JSON (keys
// in the order of the fields below), UTF-8, in Base64; under GameConfig::FILE_SAVE_HASH the MD5 of that
// JSON followed by CurrentLevelMax, the build's separator and Coin. The hash only makes hand edits
// noticeable; it is no protection against anyone who knows the form.
class SaveLoadData {
public:
    static constexpr int32_t LatestDataVersion = 0;

    // Fields in stored order.
    int32_t DataVersion = 0;
    int32_t OpenGameCount = 0;
    int32_t CountSkin = 1;
    int32_t IdSkinCharacter = 0;
    int32_t IdSkinShowWatchAds = 0;
    std::vector<tw::PlayerData> PlayerData;  // one per skin; skin 0 owned in a fresh record
    int32_t Coin = 0;
    bool IsSoundOn = true;
    bool IsMusicOn = true;
    bool IsRated = false;
    std::string UserName;
    bool IsSecondTimesOpenApp = false;
    int32_t CurrentLevelMax = 0;      // highest level unlocked, 0-based
    int32_t CurrentLevel = 0;         // level being played or selected, 0-based
    std::string LastDateTimeAddLife;  // local time, "MM/dd/yyyy HH:mm:ss"; the life refill counts from it
    int32_t LifeCount = 3;
    int32_t ActiveLifeCount = 0;  // 0 switches the life system off: AddLife then changes nothing
    int32_t ActiveButtonShield = 0;
    int32_t CountPieces = 0;
    std::vector<int32_t> LstDeco_Room_Coin;
    std::vector<int32_t> LstDeco_Room_Ads;
    std::vector<int32_t> LstDeco_SelectMap_Pieces;
    std::vector<int32_t> LstDeco_SelectMap_Rewards;
    std::vector<int32_t> LstLevel_Pieces_active;

    SaveLoadData();  // a fresh record, its refill time now
    bool operator==(const SaveLoadData&) const = default;

    static SaveLoadData Data;  // the current record

    // Reads the stored record into Data, checks it, applies the life refill and writes it back. A
    // missing record gives a fresh one; a damaged or tampered one is logged and replaced by a fresh one.
    // Never throws.
    static void LoadData();
    // Writes Data (hash and record together, in one store transaction).
    static void SaveData();
    // Changes LifeCount by a signed amount, within 0 … MAX_LIFE; nothing while ActiveLifeCount is 0.
    static void AddLife(int lifeAdd);
    // Adds a signed amount to Coin (no lower bound: spenders check first), saves, posts Coin_Change.
    static void AddCoin(int coinAdd);
    static void UpdateDataToLatestVersion();

    // The text the hash covers after the JSON: CurrentLevelMax, the separator, Coin.
    std::string HashSuffix() const;
    // Appends fresh entries to lists shorter than their limits; longer lists stay as they are.
    void GrowLists();
};

}  // namespace tw
