#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Background.h"
#include "engine/core/Engine.h"

struct sqlite3;

namespace tw {

// A parameter of a recorded event: text, integer or double.
struct EventParam {
    using Value = std::variant<std::string, int64_t, double>;
    std::string name;
    Value value;
    EventParam(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    EventParam(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    EventParam(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    EventParam(std::string n, int v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
    EventParam(std::string n, double v) : name(std::move(n)), value(v) {}
    bool operator==(const EventParam&) const = default;
};

struct RecordedEvent {
    int64_t id = 0;
    std::string time;  // local clock, "MM/dd/yyyy HH:mm:ss"
    int64_t frame = 0;
    std::string source;  // "analytics", "attribution"
    std::string name;
    std::vector<EventParam> params;
};

// What the stand-in analytics and attribution services record: a table of events with their
// parameters in a SQLite file ("events.db") in the data folder, written in batches by a background
// writer (a thread, or the frame loop when the engine is single-threaded) so a frame never waits for
// the disk. Values go in through bound parameters only. A value that contains a
// service key or unit identifier is withheld (see ServiceKeys).
class EventTable : public EngineSystem {
public:
    static constexpr const char* FileName = "events.db";

    EventTable();
    ~EventTable() override;
    static EventTable& Get() { return Engine::Get().System<EventTable>(); }

    // Where the file goes for tables opened from now on. Empty (the default): the folder of the
    // current key-value store when it has a file, else memory only.
    static void SetFolder(std::filesystem::path folder);
    static const std::filesystem::path& Folder();

    // From any thread.
    void Record(std::string_view source, std::string_view name, std::vector<EventParam> params = {});
    // Waits until everything recorded so far is written.
    void Flush();
    // The events written so far, oldest first (after a Flush). source and name filter when not empty;
    // last > 0 keeps only the newest `last`.
    std::vector<RecordedEvent> Read(std::string_view source = {}, std::string_view name = {}, int last = 0);
    const std::filesystem::path& FilePath() const { return path_; }  // empty when in memory

    // Reads a table file without an engine (the events command). nullopt, with error, on failure.
    static std::optional<std::vector<RecordedEvent>> ReadFile(const std::filesystem::path& file, int last,
                                                              std::string& error);

private:
    struct Pending {
        std::string time;
        int64_t frame;
        std::string source, name;
        std::vector<EventParam> params;
    };
    void WriteQueued();
    void WriteBatch(std::deque<Pending>& batch);

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    std::mutex dbMutex_;

    std::mutex queueMutex_;
    std::deque<Pending> queue_;   // recorded, not yet taken by the writer
    BackgroundTaskPtr nextWrite_;  // posted, not yet started: takes everything queued by then
    BackgroundTaskPtr lastWrite_;  // the newest write posted; waiting for it flushes
    BackgroundQueue writer_;
};

// One line per event for people: "12 03/01/2025 10:00:00 analytics LevelStart level=1 current_gold=0".
std::string FormatEvent(const RecordedEvent& e);

}  // namespace tw
