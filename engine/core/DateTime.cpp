/*
 * Converts between calendar fields and seconds since 1970, reads and writes one fixed text format,
 * and supplies the current time. The conversions go through a day count and apply no time zone.
 * Clock::Now picks its source in order: a frozen time, then a start time moved on by the frame
 * count, then the system's local time. The two optional globals hold that choice for the whole
 * process.
 */
#include "engine/core/DateTime.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Time.h"

namespace tw {
namespace {
// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first: -1 gives era -1 and
    // year 399 within it.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the year is 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 -
    // 719468 gives 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Undoes the month formula above: doy 306 gives mp 10, which is January, and day 1.
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

std::optional<DateTime> g_frozen;
std::optional<DateTime> g_frameStart;  // the clock follows the frames from this time
}  // namespace

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    // Rounds down before 1970 too: -1 gives day -1 and rest 86399, so 1969-12-31 23:59:59.
    int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    int64_t rest = seconds - days * 86400;
    DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

int64_t DateTime::ToUnixSeconds() const {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
           minute * 60 + second;
}

int DateTime::DayOfWeek() const {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // Sunday is 0. Adding 11 keeps the sum positive for earlier days: day 0 gives 4, day -1 gives
    // 3.
    return static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

std::string DateTime::ToInvariantString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour, minute, second);
    return buf;
}

std::optional<DateTime> DateTime::ParseInvariant(std::string_view text) {
    // Exactly "MM/dd/yyyy HH:mm:ss".
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    auto number = [&](size_t at, size_t len, int& out) {
        out = 0;
        for (size_t i = at; i < at + len; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    DateTime t;
    if (!number(0, 2, t.month) || !number(3, 2, t.day) || !number(6, 4, t.year) || !number(11, 2, t.hour) ||
        !number(14, 2, t.minute) || !number(17, 2, t.second))
        return std::nullopt;
    // The month is checked before DaysInMonth uses it as a table index. Digits alone cannot give a
    // negative number, so the time fields need just an upper limit.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) ||
        t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

DateTime Clock::Now() {
    if (g_frozen) return *g_frozen;
    if (g_frameStart) return g_frameStart->AddSeconds(Time::frameCount / Clock::kFramesPerSecond);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void Clock::SetNow(const DateTime& now) { g_frozen = now; }
// Leaves the clock frozen at the new time, even if it was running before.
void Clock::Advance(int64_t seconds) { g_frozen = Now().AddSeconds(seconds); }
void Clock::FollowFrames(const DateTime& start) {
    // A frozen time would win in Now, so it has to go before the frames can drive the clock.
    g_frozen.reset();
    g_frameStart = start;
}
void Clock::UseRealTime() {
    g_frozen.reset();
    g_frameStart.reset();
}

}  // namespace tw
