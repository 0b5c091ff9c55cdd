#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/core/SaveLoadData.h"

namespace tw {

// The compact JSON of a record, keys in field order.
std::string SaveRecordToJson(const SaveLoadData& record);

struct DecodedSaveRecord {
    SaveLoadData Record;   // keys the JSON lacks keep a fresh record's values; lists not yet grown
    std::string JsonText;  // the JSON exactly as stored, which is what the hash covers
};

// Decodes a stored text (Base64 of UTF-8 JSON). On failure returns nothing and says in error what is
// wrong and where (offset, field). Never throws.
std::optional<DecodedSaveRecord> DecodeSaveRecord(std::string_view stored, std::string& error);

}  // namespace tw
