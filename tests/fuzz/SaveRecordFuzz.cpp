// Feeds arbitrary stored texts to the save record loader. The first byte picks the layer: odd takes the
// rest as the stored text itself; even takes it as the JSON inside well-formed Base64 with a matching
// hash, so that inputs get past the hash check into the version update and the life refill.
//
// Whatever the input, LoadData must leave a record that the store holds in a form that decodes back to
// it with a matching hash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Md5.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/Base64.h"
#include "game/core/GameConfig.h"
#include "game/core/SaveLoadData.h"
#include "game/core/SaveRecordCodec.h"

using namespace tw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static KeyValueStore* store = [] {
        Log::SetQuiet(true);
        new Engine();  // the loader's events and timers need one, for the whole run
        Clock::SetNow({2026, 12, 20, 11, 41, 52});
        auto* s = new KeyValueStore();
        KeyValueStore::SetCurrent(s);
        return s;
    }();
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::string record = rest, hash = "0123456789abcdef0123456789abcdef";
    if ((data[0] & 1) == 0) {
        record = Base64Encode(rest);
        std::string error;
        if (auto decoded = DecodeSaveRecord(record, error))
            hash = Md5Hex(decoded->JsonText + decoded->Record.HashSuffix());
    }
    store->DeleteAll();
    store->SetString(GameConfig::FILE_SAVE_NAME, record);
    store->SetString(GameConfig::FILE_SAVE_HASH, hash);

    SaveLoadData::LoadData();

    const SaveLoadData& d = SaveLoadData::Data;
    if (d.PlayerData.size() < GameConfig::MAX_Skin ||
        d.LstDeco_Room_Coin.size() < GameConfig::MAX_Deco_Room_Coin ||
        d.LstLevel_Pieces_active.size() < GameConfig::MAX_LEVEL)
        __builtin_trap();
    std::string error;
    auto stored = DecodeSaveRecord(store->GetString(GameConfig::FILE_SAVE_NAME), error);
    if (!stored || !(stored->Record == d) ||
        store->GetString(GameConfig::FILE_SAVE_HASH) !=
            Md5Hex(stored->JsonText + stored->Record.HashSuffix()))
        __builtin_trap();
    return 0;
}
