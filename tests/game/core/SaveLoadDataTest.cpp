/*
 * Checks how the save record is written to the key-value store and read back. The store holds
 * Base64 of the JSON text and, beside it, an MD5 over that text, CurrentLevelMax, a separator and
 * Coin. A load that finds a wrong hash or unreadable text logs a message and puts a fresh record
 * in place of the stored one; blank text does so silently, and older or incomplete records are
 * completed and kept. Tests store a pair through SaveData() or by hand, load it, then compare the
 * record in memory and often the stored one too.
 */
#include "game/core/SaveLoadData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Md5.h"
#include "game/core/Base64.h"
#include "game/core/SaveRecordCodec.h"
#include "tests/game/core/SaveRecordFixture.h"

namespace tw {
namespace {

// Logged when a stored record is discarded. It tells that case from a blank record, which ends in
// the same fresh data.
constexpr const char* kTampered =
    "-------------------------------- Phat hien nghi van hack. Tao data moi. "
    "--------------------------------";

class SaveLoadDataTest : public SaveRecordFixture {
protected:
    // Stores JSON as a well-formed record with the hash a build would have written for it.
    void StoreJson(const std::string& json, int levelMax = 0, int coin = 0) {
        // The hash takes the level and the coins a second time, after the JSON, so the arguments
        // must repeat what the JSON says, or 0 for an absent key. {"Coin":9} needs coin = 9, which
        // ends the hashed text in "0|tw|9"; with another value the load would discard the record.
        StoreRaw(Base64Encode(json),
                 Md5Hex(json + std::to_string(levelMax) + "|tw|" + std::to_string(coin)));
    }
    // What the store holds, decoded; fails the test if it is not a record.
    SaveLoadData StoredDecoded() {
        std::string error;
        auto decoded = DecodeSaveRecord(StoredRecord(), error);
        EXPECT_TRUE(decoded) << error;
        // EXPECT_TRUE lets the test run on, so a default record is returned here and an empty
        // result is not dereferenced.
        return decoded ? decoded->Record : SaveLoadData();
    }
};

TEST_F(SaveLoadDataTest, FreshRecordSurvivesReopeningWithMatchingHash) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tw-save-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    {
        // Lives only in this inner scope, so the second store on the same directory must get the
        // record from disk. It has to be made current before the next load, as this one is gone by
        // then.
        KeyValueStore disk(tmpl);
        KeyValueStore::SetCurrent(&disk);
        SaveLoadData::LoadData();  // nothing stored: a fresh record, saved
    }
    KeyValueStore disk(tmpl);
    KeyValueStore::SetCurrent(&disk);
    std::string error;
    auto decoded = DecodeSaveRecord(disk.GetString("girxkrihwf"), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(disk.GetString("prevqoukhevmng"), Md5Hex(decoded->JsonText + "0|tw|0"));

    LogCapture log;
    // A value that is not in the stored record, so the comparison fails if the load leaves Data as
    // it was.
    SaveLoadData::Data.Coin = 99;
    SaveLoadData::LoadData();
    EXPECT_EQ(SaveLoadData::Data, SaveLoadData());
    EXPECT_EQ(SaveLoadData::Data.PlayerData[0].StatusSkin, 1);
    EXPECT_EQ(SaveLoadData::Data.PlayerData[25].StatusSkin, -1);
    EXPECT_EQ(SaveLoadData::Data.LastDateTimeAddLife, "12/20/2026 11:41:52");
    EXPECT_FALSE(log.Contains(kTampered));
    // Puts the fixture's store back while disk still exists, so that later calls do not reach a
    // destroyed store.
    KeyValueStore::SetCurrent(store_.get());
    std::filesystem::remove_all(tmpl);
}

// The record below was written as a Python dict in field order and encoded with
//   json.dumps(rec, separators=(",", ":"), ensure_ascii=False)  -> text
//   base64.b64encode(text.encode("utf-8"))                       -> stored record
//   hashlib.md5((text + "7" + "|tw|" + "1234").encode("utf-8")).hexdigest()  -> stored hash
// Its lists are shorter than the limits on purpose: the stored form writes what the record holds.
TEST_F(SaveLoadDataTest, KnownRecordHasExactStoredForm) {
    SaveLoadData r;
    r.OpenGameCount = 4;
    r.CountSkin = 2;
    r.IdSkinCharacter = 1;
    r.PlayerData = {{1, 0}, {0, 2}};
    r.Coin = 1234;
    r.IsMusicOn = false;
    // Letters beyond ASCII are stored as plain UTF-8 bytes, and only the quotes are escaped.
    r.UserName = "T\xC3\xAD N\xE1\xBB\x9F \"q\"";
    r.CurrentLevelMax = 7;
    r.CurrentLevel = 5;
    r.LastDateTimeAddLife = "12/20/2026 11:41:52";
    r.LifeCount = 2;
    r.ActiveLifeCount = 1;
    r.CountPieces = -1;
    r.LstDeco_Room_Coin = {1, 0};
    r.LstDeco_Room_Ads = {0};
    r.LstDeco_SelectMap_Pieces = {};
    r.LstDeco_SelectMap_Rewards = {0, 1};
    r.LstLevel_Pieces_active = {1, 0, 1};
    SaveLoadData::Data = r;
    SaveLoadData::SaveData();

    // The whole text is compared, so a change in key order, spacing, escaping or the form of an
    // empty list shows up here.
    EXPECT_EQ(
        StoredRecord(),
        "eyJEYXRhVmVyc2lvbiI6MCwiT3BlbkdhbWVDb3VudCI6NCwiQ291bnRTa2luIjoyLCJJZFNraW5DaGFyYWN0ZXIiOjEsIklk"
        "U2tpblNob3dXYXRjaEFkcyI6MCwiUGxheWVyRGF0YSI6W3siU3RhdHVzU2tpbiI6MSwiQ291bnRXYXRjaEFkcyI6MH0seyJT"
        "dGF0dXNTa2luIjowLCJDb3VudFdhdGNoQWRzIjoyfV0sIkNvaW4iOjEyMzQsIklzU291bmRPbiI6dHJ1ZSwiSXNNdXNpY09u"
        "IjpmYWxzZSwiSXNSYXRlZCI6ZmFsc2UsIlVzZXJOYW1lIjoiVMOtIE7hu58gXCJxXCIiLCJJc1NlY29uZFRpbWVzT3BlbkFw"
        "cCI6ZmFsc2UsIkN1cnJlbnRMZXZlbE1heCI6NywiQ3VycmVudExldmVsIjo1LCJMYXN0RGF0ZVRpbWVBZGRMaWZlIjoiMTIv"
        "MjAvMjAyNiAxMTo0MTo1MiIsIkxpZmVDb3VudCI6MiwiQWN0aXZlTGlmZUNvdW50IjoxLCJBY3RpdmVCdXR0b25TaGllbGQi"
        "OjAsIkNvdW50UGllY2VzIjotMSwiTHN0RGVjb19Sb29tX0NvaW4iOlsxLDBdLCJMc3REZWNvX1Jvb21fQWRzIjpbMF0sIkxz"
        "dERlY29fU2VsZWN0TWFwX1BpZWNlcyI6W10sIkxzdERlY29fU2VsZWN0TWFwX1Jld2FyZHMiOlswLDFdLCJMc3RMZXZlbF9Q"
        "aWVjZXNfYWN0aXZlIjpbMSwwLDFdfQ==");
    EXPECT_EQ(StoredHash(), "a6510c7d2f9a1fea0a7ab594934364b0");

    // Loading it back keeps every value and only grows the lists.
    SaveLoadData::LoadData();
    r.GrowLists();
    EXPECT_EQ(SaveLoadData::Data, r);
}

TEST_F(SaveLoadDataTest, AnyChangeToTheStoredPairDiscardsTheRecord) {
    // Neither value is a default, so a record that was kept differs from a fresh one. The
    // replacements below also search for exactly these numbers.
    SaveLoadData::Data.Coin = 50;
    SaveLoadData::Data.CurrentLevelMax = 3;
    SaveLoadData::SaveData();
    const std::string record = StoredRecord();
    const std::string hash = StoredHash();
    const std::string json = *Base64Decode(record);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string j = json;
        // The text in from must occur in the JSON: a failed find gives npos, and replace then
        // throws std::out_of_range.
        j.replace(j.find(from), from.size(), to);
        return Base64Encode(j);
    };
    // The same digest in other letters. It is refused as well, because the hash is compared as
    // text.
    std::string upperHash = hash;
    for (char& c : upperHash) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string flippedHash = hash;
    // Index 31 is the last of the 32 hex digits, so a comparison that stops early would miss the
    // change.
    flippedHash[31] = flippedHash[31] == '0' ? '1' : '0';

    struct Case {
        std::string name, record, hash;
    };
    std::vector<Case> cases = {
        {"hash changed", record, flippedHash},
        {"hash in upper case", record, upperHash},
        {"hash missing", record, ""},
        {"only Coin changed", replaced("\"Coin\":50", "\"Coin\":5000"), hash},
        {"only CurrentLevelMax changed", replaced("\"CurrentLevelMax\":3", "\"CurrentLevelMax\":99"), hash},
    };
    // Characters of the Base64 text swapped for another alphabet character: a spread over the text and
    // all of the last group, where the padding is.
    for (size_t i = 0; i < record.size(); i += (i + 8 >= record.size() ? 1 : 7)) {
        // Padding is left alone, since these cases swap one alphabet character for another.
        if (record[i] == '=') continue;
        std::string r = record;
        // 'A' turns into 'B' and any other character into 'A', so the text really differs at the
        // chosen place.
        r[i] = r[i] == 'A' ? 'B' : 'A';
        cases.push_back({"Base64 character " + std::to_string(i), r, hash});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreRaw(c.record, c.hash);
        SaveLoadData::Data = SaveLoadData();
        // 7 is neither the stored 50 nor the default 0, so a load that leaves Data alone cannot
        // pass.
        SaveLoadData::Data.Coin = 7;
        LogCapture log;
        SaveLoadData::LoadData();
        EXPECT_EQ(log.Count(kTampered), 1);
        EXPECT_EQ(SaveLoadData::Data, SaveLoadData());
        EXPECT_EQ(StoredDecoded(), SaveLoadData());  // the fresh record was written back
    }
}

TEST_F(SaveLoadDataTest, DamagedStoredTextGivesFreshRecordWithoutThrowing) {
    auto b64 = [](const std::string& s) { return Base64Encode(s); };
    struct Case {
        const char* name;
        // A std::string because one row holds a NUL byte, at which a C string would end.
        std::string record;
        const char* reason;  // part of the warning that says what is wrong
    };
    // The rows go from Base64 through UTF-8 and JSON syntax to the types and ranges of single
    // values. Positions count from zero: in the row with the 0xFF byte, 13 bytes come before it.
    // The surrogate row encodes U+D800, which UTF-8 does not allow, and 4294967296 is 2 to the
    // power of 32. In "QR==" the R is 17, binary 010001, so an unused bit is set.
    const Case cases[] = {
        {"not Base64", "not base64!", "not valid Base64 at character 3"},
        {"Base64 without padding", "e30", "not valid Base64 at character 0"},
        {"Base64 with line break", "e30=\n", "not valid Base64"},
        {"unused bits set", "QR==", "not valid Base64 at character 1"},
        {"broken UTF-8", b64("{\"UserName\":\"\xff\"}"), "not valid UTF-8 at byte 13"},
        {"UTF-8 surrogate", b64("{\"UserName\":\"\xed\xa0\x80\"}"), "not valid UTF-8"},
        {"truncated JSON", b64("{\"Coin\":"), "not JSON"},
        {"JSON array", b64("[1,2]"), "not an object"},
        {"NUL byte", b64(std::string("{}\0{", 4)), "not JSON: NUL byte at 2"},
        {"Coin a text", b64("{\"Coin\":\"many\"}"), "\"Coin\" must be a whole number"},
        {"Coin a fraction", b64("{\"Coin\":1.5}"), "\"Coin\" must be a whole number"},
        {"Coin beyond 32 bits", b64("{\"Coin\":4294967296}"), "\"Coin\" is out of the 32-bit range"},
        {"flag a number", b64("{\"IsSoundOn\":1}"), "\"IsSoundOn\" must be true or false"},
        {"skin entry not an object", b64("{\"PlayerData\":[1]}"), "\"PlayerData\"[0] must be an object"},
        {"list an object", b64("{\"LstDeco_Room_Ads\":{\"a\":1}}"), "\"LstDeco_Room_Ads\" must be a list"},
        {"date in another format", b64("{\"LastDateTimeAddLife\":\"2026-12-20 11:41:52\"}"),
         "\"LastDateTimeAddLife\" is \"2026-12-20 11:41:52\""},
        {"date that does not exist", b64("{\"LastDateTimeAddLife\":\"02/30/2026 10:00:00\"}"),
         "not a MM/dd/yyyy HH:mm:ss date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A hash that would match if the text were a record: only the damage can reject it.
        StoreRaw(c.record, Md5Hex(Base64Decode(c.record).value_or("") + "0|tw|0"));
        SaveLoadData::Data.Coin = 7;
        LogCapture log;
        EXPECT_NO_THROW(SaveLoadData::LoadData());
        EXPECT_EQ(log.Count(kTampered), 1);
        // The rows share the same kTampered line, so only this reason shows that the intended
        // check refused the record.
        EXPECT_TRUE(log.Contains(c.reason));
        EXPECT_EQ(SaveLoadData::Data, SaveLoadData());
        EXPECT_EQ(StoredDecoded(), SaveLoadData());
    }
}

TEST_F(SaveLoadDataTest, BlankRecordStartsFreshWithoutComplaint) {
    for (const char* blank : {"", "   ", "\t\r\n"}) {
        SCOPED_TRACE(std::string("record \"") + blank + "\"");
        // The hash matches nothing, so a load that compared it for a blank record would log a
        // complaint.
        StoreRaw(blank, "whatever");
        SaveLoadData::Data.Coin = 7;
        LogCapture log;
        SaveLoadData::LoadData();
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(SaveLoadData::Data, SaveLoadData());
        EXPECT_EQ(StoredDecoded(), SaveLoadData());
    }
}

TEST_F(SaveLoadDataTest, AbsentKeysTakeDefaultsAndShortListsGrow) {
    std::string skins;
    // Builds 20 entries, the first two with status 1 and the rest with 0. Each leaves out its
    // second field, so absent fields are tested along with absent entries.
    for (int i = 0; i < 20; ++i)
        skins += std::string(i ? "," : "") + "{\"StatusSkin\":" + (i < 2 ? "1" : "0") + "}";
    // The trailing 12 and 40 repeat CurrentLevelMax and Coin from the JSON, without which the hash
    // would not match.
    StoreJson(
        "{\"Coin\":40,\"PlayerData\":[" + skins +
            "],\"CurrentLevelMax\":12,\"LstDeco_Room_Ads\":[1,0,0,0,0,1,1],\"LstLevel_Pieces_active\":[1],"
            "\"Unknown\":{\"kept\":false}}",
        12, 40);
    LogCapture log;
    SaveLoadData::LoadData();
    EXPECT_FALSE(log.Contains(kTampered));

    const SaveLoadData& d = SaveLoadData::Data;
    EXPECT_EQ(d.Coin, 40);
    EXPECT_EQ(d.CurrentLevelMax, 12);
    ASSERT_EQ(d.PlayerData.size(), 26u);
    EXPECT_EQ(d.PlayerData[1], (PlayerData{1, 0}));
    EXPECT_EQ(d.PlayerData[19], (PlayerData{0, 0}));
    // Entries added by growing the list get status -1, unlike the stored entries before them,
    // which keep their 0 or 1.
    for (size_t i = 20; i < 26; ++i) EXPECT_EQ(d.PlayerData[i], (PlayerData{-1, 0})) << "skin " << i;
    EXPECT_EQ(d.LstDeco_Room_Ads, (std::vector<int32_t>{1, 0, 0, 0, 0, 1, 1}));  // longer: kept as it is
    ASSERT_EQ(d.LstLevel_Pieces_active.size(), 100u);
    EXPECT_EQ(d.LstLevel_Pieces_active[0], 1);
    EXPECT_EQ(d.LstLevel_Pieces_active[99], 0);
    // Everything the JSON lacked is as in a fresh record.
    SaveLoadData expected;
    expected.Coin = 40;
    expected.CurrentLevelMax = 12;
    // The lists were checked above and are copied over, so that the comparison below is about the
    // other fields.
    expected.PlayerData = d.PlayerData;
    expected.LstDeco_Room_Ads = d.LstDeco_Room_Ads;
    expected.LstLevel_Pieces_active = d.LstLevel_Pieces_active;
    EXPECT_EQ(d, expected);
    EXPECT_EQ(StoredDecoded(), expected);  // written back grown
}

TEST_F(SaveLoadDataTest, OlderLayoutIsUpdatedAndKept) {
    StoreJson("{\"DataVersion\":3,\"Coin\":9}", 0, 9);
    LogCapture log;
    SaveLoadData::LoadData();
    EXPECT_EQ(log.Count("Update Data To Latest Version"), 1);
    // The stored 3 is higher than the 0 it ends with, and the update runs all the same.
    EXPECT_EQ(SaveLoadData::Data.DataVersion, 0);
    EXPECT_EQ(SaveLoadData::Data.Coin, 9);
    EXPECT_EQ(StoredDecoded().DataVersion, 0);
}

TEST_F(SaveLoadDataTest, HashSeparatorComesFromTheBuildSettings) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tw-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const auto file = std::filesystem::path(tmpl) / "settings.json";
    std::ofstream(file) << R"({"SaveHashSeparator": "~other~"})";
    ASSERT_TRUE(BuildSettings::LoadFile(file));

    SaveLoadData::Data.Coin = 5;
    SaveLoadData::SaveData();
    // CurrentLevelMax is 0 and Coin is 5, joined here by the separator from the file.
    EXPECT_EQ(StoredHash(), Md5Hex(*Base64Decode(StoredRecord()) + "0~other~5"));
    // Covers both loads below, so the single kTampered line at the end also shows that the first
    // load did not complain.
    LogCapture log;
    SaveLoadData::LoadData();
    EXPECT_EQ(SaveLoadData::Data.Coin, 5);

    // Record and hash stay as they are, but the recomputed hash now ends in "0|tw|5" and no longer
    // matches. The reset also keeps the changed separator out of later tests.
    BuildSettings::Reset();  // another build reads it as tampered
    SaveLoadData::LoadData();
    EXPECT_EQ(SaveLoadData::Data.Coin, 0);
    EXPECT_EQ(log.Count(kTampered), 1);
    std::filesystem::remove_all(tmpl);
}

}  // namespace
}  // namespace tw
