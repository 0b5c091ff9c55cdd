/*
 * Checks how lives refill when a save is loaded, and how AddLife and AddCoin limit their result,
 * save it and post events. The fixture listens to both events and records each post, while the
 * tests set the clock and the stored record themselves. The refill happens inside LoadData(), so
 * those tests save a record, move the clock and load it back.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/core/Base64.h"
#include "game/core/SaveRecordCodec.h"
#include "tests/game/core/SaveRecordFixture.h"

namespace tw {
namespace {

class LifeAndCoinTest : public SaveRecordFixture {
protected:
    void SetUp() override {
        SaveRecordFixture::SetUp();
        for (EventID id : {EventID::Life_Change, EventID::Coin_Change})
            EventDispatcherExtension::AddListener(
                id, {this, HandlerKey::Tag(this), [this, id](const std::any& p) {
                         posts.push_back(id);
                         // Throws std::bad_any_cast if the post carried anything but an EventID,
                         // so a wrong parameter type cannot pass unnoticed.
                         params.push_back(std::any_cast<EventID>(p));
                     }});
    }
    int Posts(EventID id) const { return static_cast<int>(std::count(posts.begin(), posts.end(), id)); }

    // Both grow by one entry for each post, so a test that compares params has to clear both
    // beforehand.
    std::vector<EventID> posts, params;
};

const DateTime kStart{2026, 12, 20, 8, 0, 0};

constexpr int64_t kRestamped = INT64_MIN;  // the refill time was moved to the load's own time

TEST_F(LifeAndCoinTest, RefillOnLoadGrantsWholePeriodsAndMovesTheReferenceOn) {
    struct Case {
        int64_t elapsed;  // seconds from the stored refill time to now
        int active, lives;
        int expectedLives;
        int64_t stampAfter;  // seconds after the stored refill time, or kRestamped
        int lifeChangePosts;
    };
    // A period is 300 s and the stock is capped at 3. The refill time moves on by whole periods
    // even when the cap takes fewer lives: 1000 s from 2 lives adds one, yet moves it by three
    // periods, 900 s. 400000000 s holds 1333333 periods, which is 399999900 s.
    const Case cases[] = {
        {299, 1, 0, 0, 0, 0},
        {300, 1, 0, 1, 300, 0},
        {1000, 1, 0, 3, 900, 0},  // the 100 s already waited for still count
        {1000, 1, 2, 3, 900, 0},
        {400000000, 1, 0, 3, 399999900, 0},
        // A clock set back grants nothing, takes nothing and starts the period again.
        {-1, 1, 1, 1, kRestamped, 0},
        {-299, 1, 3, 3, kRestamped, 0},
        {-1000, 1, 3, 3, kRestamped, 0},
        {-1000, 1, 0, 0, kRestamped, 0},
        // The life system off: nothing moves.
        {1000, 0, 0, 0, 0, 0},
        {-1000, 0, 3, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("elapsed " + std::to_string(c.elapsed) + " s, ActiveLifeCount " +
                     std::to_string(c.active) + ", lives " + std::to_string(c.lives));
        SaveLoadData::Data = SaveLoadData();
        SaveLoadData::Data.LastDateTimeAddLife = kStart.ToInvariantString();
        SaveLoadData::Data.LifeCount = c.lives;
        SaveLoadData::Data.ActiveLifeCount = c.active;
        SaveLoadData::SaveData();
        Clock::SetNow(kStart.AddSeconds(c.elapsed));
        // Cleared after the save, so that only posts made by the load are counted.
        posts.clear();

        SaveLoadData::LoadData();
        EXPECT_EQ(SaveLoadData::Data.LifeCount, c.expectedLives);
        EXPECT_EQ(SaveLoadData::Data.LastDateTimeAddLife,
                  (c.stampAfter == kRestamped ? Clock::Now() : kStart.AddSeconds(c.stampAfter)).ToInvariantString());
        EXPECT_EQ(Posts(EventID::Life_Change), c.lifeChangePosts);
    }
}

TEST_F(LifeAndCoinTest, StartsInQuickSuccessionGrantEachPeriodOnce) {
    SaveLoadData::Data = SaveLoadData();
    SaveLoadData::Data.LastDateTimeAddLife = kStart.ToInvariantString();
    SaveLoadData::Data.LifeCount = 0;
    SaveLoadData::Data.ActiveLifeCount = 1;
    SaveLoadData::SaveData();
    // Seconds from kStart; each load goes on from the refill time the one before it left. 300
    // grants a life and moves that time to 300, so 301, 302 and 599 are short of a period, and 600
    // completes the next. 1250 is 650 s later, two periods, but the cap allows only one more life.
    const std::pair<int64_t, int> loads[] = {{300, 1}, {301, 1}, {302, 1}, {599, 1}, {600, 2}, {1250, 3}};
    for (auto [at, lives] : loads) {
        SCOPED_TRACE(at);
        Clock::SetNow(kStart.AddSeconds(at));
        SaveLoadData::LoadData();
        EXPECT_EQ(SaveLoadData::Data.LifeCount, lives);
    }
}

TEST_F(LifeAndCoinTest, AddLifeStampsFromFullStockAndPostsOnlyAtZero) {
    // Differs from the default refill time, so a stamp can be told from a time left alone.
    const DateTime later = kNow.AddSeconds(60);
    struct Step {
        int add;
        int expectedLives;
        bool stamped;
        // Adds up over the steps of a case and is not a count per step.
        int posts;
    };
    struct Case {
        const char* name;
        int active;
        std::vector<Step> steps;
    };
    // Losing a life from a full stock stamps the refill time, as the wait starts there; a stock
    // already short keeps its time. Losing one at zero posts again, while adding 0 there does not.
    // INT_MAX and INT_MIN would overflow a plain int sum.
    const Case cases[] = {
        {"switched off", 0, {{-1, 3, false, 0}, {-5, 3, false, 0}, {2, 3, false, 0}}},
        {"losing lives one by one",
         1,
         {{-1, 2, true, 0}, {-1, 1, false, 0}, {-1, 0, false, 1}, {-1, 0, false, 2}, {0, 0, false, 2}}},
        {"clamped at both ends",
         1,
         {{-7, 0, true, 1}, {5, 3, false, 1}, {INT_MAX, 3, false, 1}, {INT_MIN, 0, true, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveLoadData::Data = SaveLoadData();  // 3 lives, refill time kNow
        SaveLoadData::Data.ActiveLifeCount = c.active;
        // Emptied so that the key check after the steps shows whether AddLife saved anything.
        Store().DeleteAll();
        Clock::SetNow(later);
        posts.clear();
        for (const Step& s : c.steps) {
            SCOPED_TRACE("AddLife(" + std::to_string(s.add) + ")");
            std::string stampBefore = SaveLoadData::Data.LastDateTimeAddLife;
            SaveLoadData::AddLife(s.add);
            EXPECT_EQ(SaveLoadData::Data.LifeCount, s.expectedLives);
            EXPECT_EQ(SaveLoadData::Data.LastDateTimeAddLife,
                      s.stamped ? later.ToInvariantString() : stampBefore);
            EXPECT_EQ(Posts(EventID::Life_Change), s.posts);
        }
        // A life system that is off never touches the store.
        EXPECT_EQ(Store().HasKey("girxkrihwf"), c.active != 0);
    }
}

TEST_F(LifeAndCoinTest, AddCoinSavesThenPostsEvenBelowZero) {
    struct Case {
        int start, add, expected;
    };
    // Zero is no lower limit: 10 - 25 gives -15. Sums beyond the int range stop at its ends and do
    // not wrap.
    const Case cases[] = {
        {10, 5, 15}, {10, -25, -15}, {INT_MAX - 1, 10, INT_MAX}, {INT_MIN + 1, -10, INT_MIN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.add));
        SaveLoadData::Data.Coin = c.start;
        posts.clear();
        params.clear();
        // None of the expected values is 0, so a probe that never ran makes the comparison fail.
        int storedWhenPosted = 0;
        // Reads the store from inside the event, the one moment when the order of saving and
        // posting can be seen.
        EventListener probe{&storedWhenPosted, HandlerKey::Tag(&storedWhenPosted), [&](const std::any&) {
                                std::string error;
                                storedWhenPosted = DecodeSaveRecord(StoredRecord(), error)->Record.Coin;
                            }};
        EventDispatcherExtension::AddListener(EventID::Coin_Change, probe);
        SaveLoadData::AddCoin(c.add);
        // The probe refers to locals of this loop body and must be gone before they are.
        EventDispatcherExtension::RemoveListener(EventID::Coin_Change, probe);

        EXPECT_EQ(SaveLoadData::Data.Coin, c.expected);
        EXPECT_EQ(storedWhenPosted, c.expected);  // saved before listeners hear of it
        EXPECT_EQ(posts, std::vector<EventID>{EventID::Coin_Change});
        EXPECT_EQ(params, std::vector<EventID>{EventID::Coin_Change});  // posted without a parameter
    }
}

}  // namespace
}  // namespace tw
