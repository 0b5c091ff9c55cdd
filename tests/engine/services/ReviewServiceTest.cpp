/*
 * Runs the two-step review flow, a request that yields a ticket and a launch that spends it, and
 * checks the answers and the journal. Use installs an outcome with fixed latencies, and the
 * answers arrive while the engine is stepped. The settings are shared, so the fixture resets them
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Log.h"
#include "engine/services/Review.h"
#include "tests/support/TestEngine.h"

namespace tw {
namespace {

class ReviewServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        ReviewSettings::Reset();
    }
    void TearDown() override {
        ReviewSettings::Reset();
        Log::SetQuiet(false);
    }
    void Use(ReviewOutcome outcome) {
        ReviewSettings s;
        s.outcome = outcome;
        s.requestLatency = 0.3f;
        s.launchLatency = 1.0f;
        ReviewSettings::Set(s);
    }
    test::TestEngine t;
    ReviewManager review;
};

TEST_F(ReviewServiceTest, EachOutcomeAnswersOnTheMainLoop) {
    // The launch is made even when the request failed, with an empty ticket, and then answers
    // InvalidTicket. A cancelled review is no error to the caller: launch is None and only the
    // journal tells that no review was left.
    struct Case {
        ReviewOutcome outcome;
        bool ticket;
        ReviewError launch;
        int reviews;
    } cases[] = {{ReviewOutcome::Reviewed, true, ReviewError::None, 1},
                 {ReviewOutcome::Cancelled, true, ReviewError::None, 0},
                 {ReviewOutcome::RequestFails, false, ReviewError::InvalidTicket, 0},
                 {ReviewOutcome::LaunchFails, true, ReviewError::LaunchFailed, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        // The counts below are for one case alone, such as one sheet and not two in the second
        // round, so nothing may carry over from the case before.
        ReviewSettings::Reset();
        Use(c.outcome);
        bool answered = false;
        std::optional<ReviewInfo> ticket;
        review.RequestReviewFlow([&](std::optional<ReviewInfo> got, ReviewError error) {
            answered = true;
            ticket = got;
            EXPECT_EQ(error == ReviewError::None, c.ticket);
        });
        // 0.2 s is short of the 0.3 s request latency, and the next step brings the total to 0.4
        // s, past it.
        t.StepSeconds(0.2f);
        EXPECT_FALSE(answered);  // not before the latency
        t.StepSeconds(0.2f);
        ASSERT_TRUE(answered);
        EXPECT_EQ(ticket.has_value(), c.ticket);

        std::optional<ReviewError> launched;
        review.LaunchReviewFlow(ticket, [&](ReviewError error) { launched = error; });
        t.StepSeconds(1.1f);
        ASSERT_TRUE(launched.has_value());
        EXPECT_EQ(*launched, c.launch);
        EXPECT_EQ(ReviewManager::Journal().reviewsLeft, c.reviews);
        // A launch that fails, for want of a ticket or by its outcome, shows no sheet.
        EXPECT_EQ(ReviewManager::Journal().sheetsShown, c.launch == ReviewError::None ? 1 : 0);
    }
}

TEST_F(ReviewServiceTest, ATicketServesOneLaunch) {
    std::optional<ReviewInfo> ticket;
    // Use is not called here, so the default settings have to answer the request within 0.5 s and
    // the launch within 1.5 s.
    review.RequestReviewFlow([&](std::optional<ReviewInfo> got, ReviewError) { ticket = got; });
    t.StepSeconds(0.5f);
    ASSERT_TRUE(ticket.has_value());
    std::vector<ReviewError> results;
    // The first launch spends the ticket at once, so the second is refused while the first is
    // still under way.
    review.LaunchReviewFlow(ticket, [&](ReviewError e) { results.push_back(e); });
    review.LaunchReviewFlow(ticket, [&](ReviewError e) { results.push_back(e); });
    // A ticket the caller made up, and no request handed out, is refused too.
    review.LaunchReviewFlow(ReviewInfo{999}, [&](ReviewError e) { results.push_back(e); });
    t.StepSeconds(1.5f);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results, (std::vector<ReviewError>{ReviewError::InvalidTicket, ReviewError::InvalidTicket,
                                                 ReviewError::None}));  // failures answer at once
    EXPECT_EQ(ReviewManager::Journal().sheetsShown, 1);
}

}  // namespace
}  // namespace tw
