/*
 * Records events through EventTable and reads them back, from the running table and from its
 * database file, with the writer on a thread and on the frame loop. An event goes from Record
 * through the writer to Read or ReadFile; one that holds a service key is altered or dropped on
 * the way. Tests that look at the table's file call SetFolder before they create the engine, and
 * TearDown unsets the folder again.
 */
#include "engine/services/EventTable.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/services/ServiceKeys.h"
#include "tests/support/TestEngine.h"
#include "tests/support/ThreadingMode.h"

namespace tw::test {
namespace {

// The writer is a thread natively and the frame loop single-threaded: every case runs in both.
class EventTableTest : public ThreadingModeTest<> {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tw-events-XXXXXX").string();
        // mkdtemp writes the final name into the string it is given, so it needs a buffer it may
        // change.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        Log::SetQuiet(true);
    }
    void TearDown() override {
        // The table lets go of the folder before the folder is removed.
        EventTable::SetFolder({});
        ServiceKeys::Reset();
        std::filesystem::remove_all(dir_);
        Log::SetQuiet(false);
    }
    std::filesystem::path dir_;
};
INSTANTIATE_TEST_SUITE_P(, EventTableTest, BothThreadingModes(), ThreadingName);

TEST_P(EventTableTest, ParametersKeepTheirTypesAndTextIsStoredAsGiven) {
    TestEngine t;
    // Quotes, brackets and comment marks would break a statement pasted together from text; the
    // same text coming back shows that values are stored as data.
    const std::string tricky = "x'); DROP TABLE events; --";
    EventTable::Get().Record("analytics", "LevelStart",
                             {{"level", "1"}, {"n", 42}, {"value", 0.0042}, {"q", tricky}});
    EventTable::Get().Record("attribution", "af_inters_call_show");
    // Read has to see events recorded just before, in both modes and without a step in between.
    auto all = EventTable::Get().Read();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, "LevelStart");
    EXPECT_EQ(all[0].params,
              (std::vector<EventParam>{{"level", "1"}, {"n", 42}, {"value", 0.0042}, {"q", tricky}}));
    EXPECT_EQ(EventTable::Get().Read("attribution").size(), 1u);
    // With a limit of 1 the newest event is kept, not the first one recorded.
    EXPECT_EQ(EventTable::Get().Read({}, {}, 1)[0].name, "af_inters_call_show");
}

TEST_P(EventTableTest, EventsLastInTheDataFolderAndReadBackWithoutAnEngine) {
    EventTable::SetFolder(dir_);
    {
        TestEngine t;
        for (int i = 0; i < 5; ++i)
            EventTable::Get().Record("analytics", "e" + std::to_string(i), {{"i", i}});
    }  // the engine goes; the writer finishes first
    std::string error;
    // Of e0 to e4, a limit of 2 keeps the last two, and they come oldest first.
    auto last = EventTable::ReadFile(dir_ / EventTable::FileName, 2, error);
    ASSERT_TRUE(last) << error;
    ASSERT_EQ(last->size(), 2u);
    EXPECT_EQ((*last)[0].name, "e3");
    EXPECT_EQ((*last)[1].name, "e4");
    EXPECT_NE(FormatEvent((*last)[1]).find("analytics  e4  i=4"), std::string::npos)
        << FormatEvent((*last)[1]);
}

TEST_P(EventTableTest, UnreadableFilesAreReportedByName) {
    std::string error;
    // Failure is an empty optional with error filled in, which differs from the empty list a valid
    // file without events gives.
    EXPECT_FALSE(EventTable::ReadFile(dir_ / "missing.db", 0, error));
    EXPECT_NE(error.find("missing.db: no such file"), std::string::npos);
    std::ofstream(dir_ / "junk.db") << "this is not a database";
    EXPECT_FALSE(EventTable::ReadFile(dir_ / "junk.db", 0, error));
    EXPECT_NE(error.find("junk.db: not an event table"), std::string::npos) << error;
}

TEST_P(EventTableTest, AValueHoldingAServiceKeyIsWithheld) {
    ServiceKeys k;
    k.mediation.interstitial = "unit-abc-123";
    // The keys are in place before anything is recorded, so the table can recognise the unit id.
    ServiceKeys::Set(k);
    TestEngine t;
    LogCapture log;
    EventTable::Get().Record("analytics", "ad_impression",
                             {{"ad_unit_name", "unit-abc-123"}, {"value", 0.5}});
    // A key in a parameter is replaced and its event kept, but a key in the event's name drops the
    // whole event. That leaves one event to read and two log lines.
    EventTable::Get().Record("analytics", "leak unit-abc-123");
    auto all = EventTable::Get().Read();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].params[0], (EventParam{"ad_unit_name", "[withheld]"}));
    EXPECT_EQ(all[0].params[1], (EventParam{"value", 0.5}));
    EXPECT_EQ(log.Count("held a service key"), 2);
    // The log lines about a withheld key may not repeat the key themselves.
    for (auto& l : log.Lines()) EXPECT_EQ(l.text.find("unit-abc-123"), std::string::npos);
}

// Single-threaded, the events of a frame wait for its end and are written together, one write for
// them all, without anybody asking for a flush.
TEST_P(EventTableTest, TheEventsOfAFrameAreWrittenTogetherAfterIt) {
    if (!SingleThreaded()) GTEST_SKIP() << "a thread writes whenever it wakes";
    EventTable::SetFolder(dir_);
    TestEngine t;
    for (int i = 0; i < 3; ++i) EventTable::Get().Record("analytics", "e" + std::to_string(i));
    // The three records share one pending piece of work instead of queueing one each.
    EXPECT_EQ(Background::PendingFrameWork(), 1u);
    std::string error;
    auto before = EventTable::ReadFile(dir_ / EventTable::FileName, 0, error);
    ASSERT_TRUE(before) << error;
    EXPECT_TRUE(before->empty()) << "nothing is written during the frame";
    t.Step();
    EXPECT_EQ(Background::PendingFrameWork(), 0u);
    // A limit of 0 reads everything, here e0 to e2.
    auto after = EventTable::ReadFile(dir_ / EventTable::FileName, 0, error);
    ASSERT_TRUE(after) << error;
    EXPECT_EQ(after->size(), 3u);
}

}  // namespace
}  // namespace tw::test
