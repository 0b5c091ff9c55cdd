#include "game/core/SaveLoadData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Md5.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/Base64.h"
#include "game/core/BuildSettings.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameConfig.h"
#include "game/core/SaveRecordCodec.h"

namespace tw {
namespace {

constexpr std::string_view kTamperedLine =
    "-------------------------------- Phat hien nghi van hack. Tao data moi. "
    "--------------------------------";

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); });
}

void GrowTo(std::vector<int32_t>& list, int32_t size) {
    if (list.size() < static_cast<size_t>(size)) list.resize(static_cast<size_t>(size), 0);
}

// The stored record cannot be used: start the player over from a fresh one, saved at once.
void Discard(const std::string& why) {
    Log::Warning("Save record under \"" + std::string(GameConfig::FILE_SAVE_NAME) + "\": " + why);
    Log::Error(kTamperedLine);
    SaveLoadData::Data = SaveLoadData();
    SaveLoadData::SaveData();
}

// Lives earned since the reference time. The reference moves on by the whole periods granted, so
// the part of a period already waited for still counts and the next load grants nothing twice. A
// clock set back grants nothing and takes nothing: the period starts again from now.
void RefillLives() {
    SaveLoadData& data = SaveLoadData::Data;
    if (data.ActiveLifeCount == 0) return;  // the life system is off: nothing changes
    std::optional<DateTime> last = DateTime::ParseInvariant(data.LastDateTimeAddLife);
    if (!last) return;  // decoding already refused such records; a fresh record always parses
    const DateTime now = Clock::Now();
    const int64_t elapsed = SecondsBetween(*last, now);
    if (elapsed < 0) {
        data.LastDateTimeAddLife = now.ToInvariantString();
        return;
    }
    const int64_t periods = elapsed / GameConfig::COUNTDOWN_TIME_PER_FREE_LIFE;
    if (periods == 0) return;
    data.LastDateTimeAddLife =
        last->AddSeconds(periods * GameConfig::COUNTDOWN_TIME_PER_FREE_LIFE).ToInvariantString();
    SaveLoadData::AddLife(static_cast<int>(std::min<int64_t>(periods, GameConfig::MAX_LIFE)));
}

}  // namespace

SaveLoadData SaveLoadData::Data;

SaveLoadData::SaveLoadData()
    : PlayerData(static_cast<size_t>(GameConfig::MAX_Skin)),
      LastDateTimeAddLife(Clock::Now().ToInvariantString()),
      LstDeco_Room_Coin(static_cast<size_t>(GameConfig::MAX_Deco_Room_Coin), 0),
      LstDeco_Room_Ads(static_cast<size_t>(GameConfig::MAX_Deco_Room_Ads), 0),
      LstDeco_SelectMap_Pieces(static_cast<size_t>(GameConfig::MAX_Deco_SelectMap_Pieces), 0),
      LstDeco_SelectMap_Rewards(static_cast<size_t>(GameConfig::MAX_Deco_SelectMap_Rewards), 0),
      LstLevel_Pieces_active(static_cast<size_t>(GameConfig::MAX_LEVEL), 0) {
    PlayerData[0].StatusSkin = 1;
}

std::string SaveLoadData::HashSuffix() const {
    return std::to_string(CurrentLevelMax) + BuildSettings::Current().SaveHashSeparator +
           std::to_string(Coin);
}

void SaveLoadData::GrowLists() {
    if (PlayerData.size() < static_cast<size_t>(GameConfig::MAX_Skin))
        PlayerData.resize(static_cast<size_t>(GameConfig::MAX_Skin), tw::PlayerData{});
    GrowTo(LstDeco_Room_Coin, GameConfig::MAX_Deco_Room_Coin);
    GrowTo(LstDeco_Room_Ads, GameConfig::MAX_Deco_Room_Ads);
    GrowTo(LstDeco_SelectMap_Pieces, GameConfig::MAX_Deco_SelectMap_Pieces);
    GrowTo(LstDeco_SelectMap_Rewards, GameConfig::MAX_Deco_SelectMap_Rewards);
    GrowTo(LstLevel_Pieces_active, GameConfig::MAX_LEVEL);
}

void SaveLoadData::LoadData() {
    KeyValueStore& store = KeyValueStore::Current();
    const std::string stored = store.GetString(GameConfig::FILE_SAVE_NAME);
    if (IsBlank(stored)) {
        Data = SaveLoadData();
        SaveData();
        return;
    }

    std::string error;
    std::optional<DecodedSaveRecord> decoded = DecodeSaveRecord(stored, error);
    if (!decoded) {
        Discard("damaged record, " + error);
    } else {
        Data = std::move(decoded->Record);
        Data.GrowLists();
        const std::string hash = store.GetString(GameConfig::FILE_SAVE_HASH);
        if (hash != Md5Hex(decoded->JsonText + Data.HashSuffix()))
            Discard("the hash under \"" + std::string(GameConfig::FILE_SAVE_HASH) + "\" does not match");
        else if (Data.DataVersion != LatestDataVersion)
            UpdateDataToLatestVersion();
    }
    RefillLives();
    SaveData();
}

void SaveLoadData::SaveData() {
    const std::string json = SaveRecordToJson(Data);
    KeyValueStore& store = KeyValueStore::Current();
    // The store writes both in one transaction: a crash keeps the old pair or the new pair.
    store.SetString(GameConfig::FILE_SAVE_HASH, Md5Hex(json + Data.HashSuffix()));
    store.SetString(GameConfig::FILE_SAVE_NAME, Base64Encode(json));
    store.Save();
}

void SaveLoadData::AddLife(int lifeAdd) {
    if (lifeAdd == 0 || Data.ActiveLifeCount == 0) return;
    // The refill clock starts when the first life is lost from a full stock.
    if (lifeAdd < 0 && Data.LifeCount == GameConfig::MAX_LIFE)
        Data.LastDateTimeAddLife = Clock::Now().ToInvariantString();
    Data.LifeCount = static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(Data.LifeCount) + lifeAdd, 0, GameConfig::MAX_LIFE));
    if (Data.LifeCount <= 0) EventDispatcherExtension::PostEvent(EventID::Life_Change);
    SaveData();
}

void SaveLoadData::AddCoin(int coinAdd) {
    Data.Coin = Saturate(static_cast<int64_t>(Data.Coin) + coinAdd);
    SaveData();
    EventDispatcherExtension::PostEvent(EventID::Coin_Change);
}

void SaveLoadData::UpdateDataToLatestVersion() {
    Log::Info("Update Data To Latest Version");
    Data.DataVersion = LatestDataVersion;
    SaveData();
}

}  // namespace tw
