#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tw {

// Stand-in for the platform's in-app review service. Asking for a review-flow ticket and launching
// the review sheet are asynchronous, answered on the main loop like the real service. A setting says
// how the player and the service behave.
enum class ReviewOutcome {
    Reviewed,      // the sheet shows and the player leaves a review
    Cancelled,     // the sheet shows and the player closes it; the service reports no error either way
    RequestFails,  // no ticket can be had (no store account, no network)
    LaunchFails,   // a ticket is given but the sheet cannot be shown
};

enum class ReviewError { None, ServiceUnavailable, InvalidTicket, LaunchFailed };

struct ReviewSettings {
    ReviewOutcome outcome = ReviewOutcome::Reviewed;
    float requestLatency = 0.3f;  // seconds of real time from a ticket request to its answer
    float launchLatency = 1.0f;   // seconds the review sheet stays up

    static const ReviewSettings& Current();
    static void Set(const ReviewSettings& settings);
    static void Reset();  // the defaults, and the counters back to 0
};

// A review-flow ticket: good for one launch.
struct ReviewInfo {
    uint64_t id = 0;
};

// What the service did since the last ReviewSettings::Reset, for tests and logs.
struct ReviewJournal {
    int requests = 0;
    int ticketsGiven = 0;
    int launches = 0;
    int sheetsShown = 0;
    int reviewsLeft = 0;
};

class ReviewManager {
public:
    using RequestDone = std::function<void(std::optional<ReviewInfo> ticket, ReviewError error)>;
    using LaunchDone = std::function<void(ReviewError error)>;

    // Asks for a ticket; `done` runs on the main loop after the request latency.
    void RequestReviewFlow(RequestDone done);
    // Shows the review sheet for the ticket; `done` runs when the sheet is gone. No ticket, or one
    // already used, fails with InvalidTicket.
    void LaunchReviewFlow(std::optional<ReviewInfo> ticket, LaunchDone done);

    static const ReviewJournal& Journal();
    static std::string ErrorName(ReviewError error);
};

}  // namespace tw
