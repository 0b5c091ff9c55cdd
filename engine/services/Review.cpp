/*
 * Simulates asking the player for a rating: a request issues a numbered ticket and a launch uses
 * it up, each answering through ServiceLoop. Settings, counters and open tickets live in one
 * shared state, so separate ReviewManager objects see the same ones. Outcomes and counters are
 * settled at the call; only the failure warning and the callback wait for the delay, so a settings
 * change in between does not affect an answer already queued.
 */
#include "engine/services/Review.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/services/ServiceLoop.h"

namespace tw {
namespace {
struct ReviewState {
    ReviewSettings settings;
    ReviewJournal journal;
    uint64_t nextTicket = 1;
    std::set<uint64_t> open;  // tickets given and not yet used
};
ReviewState& State() {
    static ReviewState state;
    return state;
}
}  // namespace

const ReviewSettings& ReviewSettings::Current() {
    return State().settings;
}

void ReviewSettings::Set(const ReviewSettings& settings) {
    State().settings = settings;
}

// Replacing the whole state also drops the open tickets and restarts the numbering at 1.
void ReviewSettings::Reset() {
    State() = ReviewState{};
}

const ReviewJournal& ReviewManager::Journal() {
    return State().journal;
}

std::string ReviewManager::ErrorName(ReviewError error) {
    switch (error) {
        case ReviewError::None:
            return "none";
        case ReviewError::ServiceUnavailable:
            return "review service unavailable";
        case ReviewError::InvalidTicket:
            return "no valid review ticket";
        case ReviewError::LaunchFailed:
            return "the review sheet could not be shown";
    }
    return "unknown";
}

void ReviewManager::RequestReviewFlow(RequestDone done) {
    ReviewState& s = State();
    s.journal.requests += 1;
    const bool fails = s.settings.outcome == ReviewOutcome::RequestFails;
    std::optional<ReviewInfo> ticket;
    if (!fails) {
        ticket = ReviewInfo{s.nextTicket++};
        s.open.insert(ticket->id);
        s.journal.ticketsGiven += 1;
    }
    ServiceLoop::Get().PostAfter(s.settings.requestLatency, [done = std::move(done), ticket, fails] {
        if (fails)
            Log::Warning("Review: ticket request failed: " + ErrorName(ReviewError::ServiceUnavailable));
        if (done) done(ticket, fails ? ReviewError::ServiceUnavailable : ReviewError::None);
    });
}

void ReviewManager::LaunchReviewFlow(std::optional<ReviewInfo> ticket, LaunchDone done) {
    ReviewState& s = State();
    s.journal.launches += 1;
    ReviewError error = ReviewError::None;
    double latency = 0;
    // erase returns how many entries it removed, 0 or 1, so this line both checks the ticket and
    // spends it. That happens before the outcome is looked at, so another try after LaunchFailed
    // needs a new ticket.
    if (!ticket || !s.open.erase(ticket->id)) {
        error = ReviewError::InvalidTicket;
    } else if (s.settings.outcome == ReviewOutcome::LaunchFails) {
        error = ReviewError::LaunchFailed;
    } else {
        s.journal.sheetsShown += 1;
        latency = s.settings.launchLatency;
        const bool reviewed = s.settings.outcome == ReviewOutcome::Reviewed;
        if (reviewed) s.journal.reviewsLeft += 1;
        Log::Info(reviewed ? "Review: the review sheet is shown; the player leaves a review"
                           : "Review: the review sheet is shown; the player closes it");
    }
    // Failures keep the latency of 0 but still answer through the loop. A closed sheet and a
    // review both report None.
    ServiceLoop::Get().PostAfter(latency, [done = std::move(done), error] {
        if (error != ReviewError::None) Log::Warning("Review: launch failed: " + ErrorName(error));
        if (done) done(error);
    });
}

}  // namespace tw
