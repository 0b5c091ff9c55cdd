#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

enum class LogLevel { Info, Warning, Error };

// The engine's log. Lines go to every capture and, from the print level up, to standard error with
// their level ("info: ", "warning: ", "error: "); standard output is left to the program's results.
class Log {
public:
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    // Lines below this level are not printed (they still reach captures).
    static void SetPrintLevel(LogLevel level);
    static void SetQuiet(bool quiet);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Records every line written while it lives; tests assert on the game's log through it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;  // some line contains the text
    int Count(std::string_view text) const;      // lines that contain the text
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace tw
