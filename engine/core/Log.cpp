/*
 * Hands each log line to all live captures and then, if the level and the quiet flag allow, prints
 * it to standard error. Captures enrol themselves in a shared list of plain pointers on
 * construction and leave it on destruction.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace tw {
namespace {
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}
LogLevel g_printLevel = LogLevel::Info;
bool g_quiet = false;
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    // Runs before the print filter, so captures also receive lines that are too low in level or
    // silenced by quiet.
    for (LogCapture* c : Captures()) c->lines_.push_back({level, std::string(line)});
    if (g_quiet || level < g_printLevel) return;
    // Standard output belongs to the program's results; the log never writes there.
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "info: ";
    // A string_view need not end in a null character, hence the explicit length.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

void Log::SetPrintLevel(LogLevel level) { g_printLevel = level; }
void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() { std::erase(Captures(), this); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts lines, not occurrences; an empty text matches every line.
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.text.find(text) != std::string::npos; }));
}

}  // namespace tw
