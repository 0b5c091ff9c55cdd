/*
 * Turns a save record into compact JSON and stored text back into a record. Both directions walk
 * ForEachField, which hands each key and field to a visitor: Writer fills an ordered JSON object,
 * Reader overwrites the defaults of a fresh record. Decoding checks Base64, UTF-8, NUL bytes and
 * JSON in that order, then reads the fields and tests the date; the first failure ends it with a
 * text in error. Base64 encoding and hashing on the way out belong to SaveLoadData::SaveData.
 */
#include "game/core/SaveRecordCodec.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/DateTime.h"
#include "game/core/Base64.h"

namespace tw {
namespace {

// The one list of the stored fields, in stored order; writing and reading both walk it.
template <class R, class F>
void ForEachField(R& r, F&& f) {
    // The key strings are the stored format: after a rename the old key is ignored and the field
    // falls back to its fresh value. Order shapes only the written text, since Reader looks keys
    // up by name.
    f("DataVersion", r.DataVersion);
    f("OpenGameCount", r.OpenGameCount);
    f("CountSkin", r.CountSkin);
    f("IdSkinCharacter", r.IdSkinCharacter);
    f("IdSkinShowWatchAds", r.IdSkinShowWatchAds);
    f("PlayerData", r.PlayerData);
    f("Coin", r.Coin);
    f("IsSoundOn", r.IsSoundOn);
    f("IsMusicOn", r.IsMusicOn);
    f("IsRated", r.IsRated);
    f("UserName", r.UserName);
    f("IsSecondTimesOpenApp", r.IsSecondTimesOpenApp);
    f("CurrentLevelMax", r.CurrentLevelMax);
    f("CurrentLevel", r.CurrentLevel);
    f("LastDateTimeAddLife", r.LastDateTimeAddLife);
    f("LifeCount", r.LifeCount);
    f("ActiveLifeCount", r.ActiveLifeCount);
    f("ActiveButtonShield", r.ActiveButtonShield);
    f("CountPieces", r.CountPieces);
    f("LstDeco_Room_Coin", r.LstDeco_Room_Coin);
    f("LstDeco_Room_Ads", r.LstDeco_Room_Ads);
    f("LstDeco_SelectMap_Pieces", r.LstDeco_SelectMap_Pieces);
    f("LstDeco_SelectMap_Rewards", r.LstDeco_SelectMap_Rewards);
    f("LstLevel_Pieces_active", r.LstLevel_Pieces_active);
}

using OrderedJson = nlohmann::ordered_json;
using Json = nlohmann::json;

// OrderedJson keeps insertion order, which is what makes the keys follow ForEachField. A field of
// a new type needs an overload here and in Reader.
struct Writer {
    OrderedJson& out;
    void operator()(const char* name, const int32_t& v) { out[name] = v; }
    void operator()(const char* name, const bool& v) { out[name] = v; }
    void operator()(const char* name, const std::string& v) { out[name] = v; }
    void operator()(const char* name, const std::vector<int32_t>& v) { out[name] = v; }
    void operator()(const char* name, const std::vector<PlayerData>& v) {
        OrderedJson list = OrderedJson::array();
        for (const PlayerData& p : v) {
            OrderedJson entry = OrderedJson::object();
            entry["StatusSkin"] = p.StatusSkin;
            entry["CountWatchAds"] = p.CountWatchAds;
            list.push_back(std::move(entry));
        }
        out[name] = std::move(list);
    }
};

// Carries a field error out of the nested reads; DecodeSaveRecord catches it and uses its text as
// the error.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Takes JSON integers only: 5.0, "5", true and null are refused, not converted. 2147483647 passes
// and 2147483648 is out of range. A number too large even for 64 bits is parsed as floating point,
// so it ends at the last throw.
int32_t ReadInt(const Json& v, const std::string& where) {
    if (v.is_number_integer()) {
        // Unsigned values above the signed range land here too: compare as the wider type.
        if (v.is_number_unsigned()) {
            // The parser stores non-negative integers as unsigned, so 3 comes this way and -1
            // takes the signed branch.
            auto u = v.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                return static_cast<int32_t>(u);
        } else {
            auto s = v.get<int64_t>();
            if (s >= std::numeric_limits<int32_t>::min() && s <= std::numeric_limits<int32_t>::max())
                return static_cast<int32_t>(s);
        }
        throw Malformed(where + " is out of the 32-bit range");
    }
    throw Malformed(where + " must be a whole number, found " + std::string(v.type_name()));
}

// A missing key leaves the field as it was, so records written before a field existed still load.
// A key that is present with the wrong type, null included, throws Malformed and refuses the whole
// record.
struct Reader {
    const Json& doc;
    const Json* Find(const char* name) {
        auto it = doc.find(name);
        return it == doc.end() ? nullptr : &*it;
    }
    void operator()(const char* name, int32_t& v) {
        if (const Json* j = Find(name)) v = ReadInt(*j, std::string("\"") + name + "\"");
    }
    void operator()(const char* name, bool& v) {
        if (const Json* j = Find(name)) {
            if (!j->is_boolean()) throw Malformed(std::string("\"") + name + "\" must be true or false");
            v = j->get<bool>();
        }
    }
    void operator()(const char* name, std::string& v) {
        if (const Json* j = Find(name)) {
            if (!j->is_string()) throw Malformed(std::string("\"") + name + "\" must be a text");
            v = j->get<std::string>();
        }
    }
    void operator()(const char* name, std::vector<int32_t>& v) {
        const Json* j = Find(name);
        if (!j) return;
        if (!j->is_array()) throw Malformed(std::string("\"") + name + "\" must be a list");
        // Drops the fresh record's entries so that the stored list replaces them. A short list
        // stays short until GrowLists fills it up.
        v.clear();
        for (size_t i = 0; i < j->size(); ++i)
            v.push_back(ReadInt((*j)[i], std::string("\"") + name + "\"[" + std::to_string(i) + "]"));
    }
    void operator()(const char* name, std::vector<PlayerData>& v) {
        const Json* j = Find(name);
        if (!j) return;
        if (!j->is_array()) throw Malformed(std::string("\"") + name + "\" must be a list");
        v.clear();
        for (size_t i = 0; i < j->size(); ++i) {
            const Json& e = (*j)[i];
            std::string where = std::string("\"") + name + "\"[" + std::to_string(i) + "]";
            if (!e.is_object()) throw Malformed(where + " must be an object");
            // Starts as not owned with no videos watched, which is what an entry lacking either
            // key keeps.
            PlayerData p;
            if (auto it = e.find("StatusSkin"); it != e.end())
                p.StatusSkin = ReadInt(*it, where + ".StatusSkin");
            if (auto it = e.find("CountWatchAds"); it != e.end())
                p.CountWatchAds = ReadInt(*it, where + ".CountWatchAds");
            v.push_back(p);
        }
    }
};

}  // namespace

std::string SaveRecordToJson(const SaveLoadData& record) {
    OrderedJson out = OrderedJson::object();
    Writer w{out};
    ForEachField(record, w);
    // A name with broken UTF-8 must not stop the save: such bytes are written as U+FFFD.
    return out.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::optional<DecodedSaveRecord> DecodeSaveRecord(std::string_view stored, std::string& error) {
    size_t at = 0;
    std::optional<std::string> bytes = Base64Decode(stored, &at);
    if (!bytes) {
        error = "not valid Base64 at character " + std::to_string(at);
        return std::nullopt;
    }
    if (!IsValidUtf8(*bytes, &at)) {
        error = "not valid UTF-8 at byte " + std::to_string(at);
        return std::nullopt;
    }
    // The parser would take a NUL for the end of the text and ignore what follows.
    if (size_t nul = bytes->find('\0'); nul != std::string::npos) {
        error = "not JSON: NUL byte at " + std::to_string(nul);
        return std::nullopt;
    }
    try {
        Json doc = Json::parse(*bytes);
        // Needed because find on a non-object reports every key as missing: without this test the
        // text [] would decode as a fresh record.
        if (!doc.is_object()) {
            error = "the JSON is " + std::string(doc.type_name()) + ", not an object";
            return std::nullopt;
        }
        // Record is built as a fresh one here, and its values stand for whatever keys the JSON
        // lacks.
        DecodedSaveRecord out;
        Reader r{doc};
        ForEachField(out.Record, r);
        // RefillLives counts from this date, so an unreadable one refuses the record. A missing
        // key passes, because the fresh record's own time is still there.
        if (!DateTime::ParseInvariant(out.Record.LastDateTimeAddLife)) {
            error = "\"LastDateTimeAddLife\" is \"" + out.Record.LastDateTimeAddLife +
                    "\", not a MM/dd/yyyy HH:mm:ss date";
            return std::nullopt;
        }
        // The original bytes are kept instead of a new dump: a record lacking newer keys would be
        // written differently and no longer match its hash.
        out.JsonText = std::move(*bytes);
        return out;
    } catch (const Json::exception& e) {
        error = std::string("not JSON: ") + e.what();
    } catch (const Malformed& e) {
        error = e.what();
    }
    return std::nullopt;
}

}  // namespace tw
