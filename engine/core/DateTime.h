#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// A local calendar date and time with whole-second precision, like the phone's clock shows it.
struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    static DateTime FromUnixSeconds(int64_t seconds);  // seconds since 1970-01-01 00:00:00 of this calendar
    int64_t ToUnixSeconds() const;

    DateTime AddSeconds(int64_t s) const { return FromUnixSeconds(ToUnixSeconds() + s); }
    DateTime AddDays(int64_t d) const { return AddSeconds(d * 86400); }
    int DayOfWeek() const;  // 0 = Sunday … 6 = Saturday
    DateTime Date() const { return {year, month, day, 0, 0, 0}; }

    // The invariant "MM/dd/yyyy HH:mm:ss" form.
    std::string ToInvariantString() const;
    static std::optional<DateTime> ParseInvariant(std::string_view text);

    auto operator<=>(const DateTime&) const = default;
};

// Seconds from a to b (b − a).
inline int64_t SecondsBetween(const DateTime& a, const DateTime& b) { return b.ToUnixSeconds() - a.ToUnixSeconds(); }

// The device's local clock. Tests and the command line set it; the game only reads it.
class Clock {
public:
    static DateTime Now();
    static void SetNow(const DateTime& now);  // freeze the clock at this time
    static void Advance(int64_t seconds);     // move a frozen clock (freezes the real time first)
    // From now on the clock shows `start` plus 1/60 s for every frame run (whole seconds), so that
    // runs without a window give the same times, ad capping and refills on every machine.
    static void FollowFrames(const DateTime& start);
    static constexpr int kFramesPerSecond = 60;
    static void UseRealTime();
};

}  // namespace tw
