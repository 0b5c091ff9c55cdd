/*
 * Stores events in an SQLite table without making the caller wait for the disk. Record screens an
 * event for service keys, stamps it and queues it; a background writer then stores all that has
 * gathered in one transaction. Read flushes the queue first, so it sees the events recorded before
 * it. queueMutex_ guards the queue and the task handles, while dbMutex_ guards the shared
 * connection. Separate helpers read a table file directly and format its events as text.
 */
#include "engine/services/EventTable.h"

#include <cstdio>
#include <sstream>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/ServiceKeys.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteStatement.h"

namespace tw {
namespace {

// A function-local static is created on first use, so the folder can be set during start-up
// regardless of initialisation order. The constructor reads it once; a later change does not move
// an open table.
std::filesystem::path& ConfiguredFolder() {
    static std::filesystem::path folder;
    return folder;
}

// The value column has no declared type, so SQLite keeps integers, doubles and text as they were
// bound. Query depends on this to restore each parameter's type. The position column preserves the
// parameter order.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time TEXT NOT NULL,"
    " frame INTEGER NOT NULL,"
    " source TEXT NOT NULL,"
    " name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS event_params("
    " event_id INTEGER NOT NULL REFERENCES events(id),"
    " position INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " value,"
    " PRIMARY KEY(event_id, position));";

std::string Text(sqlite3_stmt* s, int column) {
    const unsigned char* t = sqlite3_column_text(s, column);
    // SQLite returns a null pointer for a NULL value, from which a std::string must not be built.
    return t ? reinterpret_cast<const char*>(t) : "";
}

// Opens a table file, creating the schema. Null with error on failure.
sqlite3* OpenTable(const std::string& path, int flags, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        // Waits up to 2000 milliseconds for a lock held by another connection before reporting the
        // table as busy.
        sqlite3_busy_timeout(db, 2000);
        // Write-ahead logging without a flush per event, folded in by a later open rather than on
        // close: a crash keeps the table whole, and recording an event costs no wait on the disk.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (flags & SQLITE_OPEN_CREATE)
            rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
        else
            rc = sqlite3_exec(db, "SELECT count(*) FROM events", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        // The message is copied before closing, because it belongs to the connection. A failed
        // open can still return a handle, which has to be closed.
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// Events in id order, newest `last` when last > 0, with their parameters.
bool Query(sqlite3* db, std::string_view source, std::string_view name, int last,
           std::vector<RecordedEvent>& out, std::string& error) {
    // The inner query takes the newest rows and the outer one restores ascending order: with ids 1
    // to 10 and a limit of 3 it picks 10, 9, 8 and returns 8, 9, 10. An empty source or name
    // switches that filter off.
    SqliteStatement events(db,
                           "SELECT id, time, frame, source, name FROM ("
                           " SELECT * FROM events WHERE (?1 = '' OR source = ?1) AND (?2 = '' OR name = ?2)"
                           " ORDER BY id DESC LIMIT ?3) ORDER BY id");
    SqliteStatement params(db, "SELECT name, value FROM event_params WHERE event_id = ?1 ORDER BY position");
    if (!events.Ok() || !params.Ok()) {
        error = sqlite3_errmsg(db);
        return false;
    }
    // An empty view may carry no pointer at all, which would bind NULL: bind owned text.
    const std::string sourceText(source), nameText(name);
    sqlite3_bind_text(events.Get(), 1, sourceText.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(events.Get(), 2, nameText.c_str(), -1, SQLITE_TRANSIENT);
    // A negative LIMIT means no limit in SQLite, so a last of zero or less returns all matching
    // events.
    sqlite3_bind_int64(events.Get(), 3, last > 0 ? last : -1);
    int rc;
    while ((rc = sqlite3_step(events.Get())) == SQLITE_ROW) {
        RecordedEvent e;
        e.id = sqlite3_column_int64(events.Get(), 0);
        e.time = Text(events.Get(), 1);
        e.frame = sqlite3_column_int64(events.Get(), 2);
        e.source = Text(events.Get(), 3);
        e.name = Text(events.Get(), 4);
        // One prepared statement serves all events; it must be reset before it can be bound to the
        // next id.
        sqlite3_reset(params.Get());
        sqlite3_bind_int64(params.Get(), 1, e.id);
        while (sqlite3_step(params.Get()) == SQLITE_ROW) {
            std::string pname = Text(params.Get(), 0);
            switch (sqlite3_column_type(params.Get(), 1)) {
                case SQLITE_INTEGER:
                    e.params.emplace_back(pname, int64_t{sqlite3_column_int64(params.Get(), 1)});
                    break;
                case SQLITE_FLOAT:
                    e.params.emplace_back(pname, sqlite3_column_double(params.Get(), 1));
                    break;
                default:
                    e.params.emplace_back(pname, Text(params.Get(), 1));
                    break;
            }
        }
        out.push_back(std::move(e));
    }
    // The loop also ends on errors, and only SQLITE_DONE means that the rows were read to the end.
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

}  // namespace

void EventTable::SetFolder(std::filesystem::path folder) {
    ConfiguredFolder() = std::move(folder);
}
const std::filesystem::path& EventTable::Folder() {
    return ConfiguredFolder();
}

// Uses the configured folder, or else the one holding the open key-value store. With neither, or
// when the file cannot be opened, the table lives in memory and path_ stays empty.
EventTable::EventTable() {
    std::filesystem::path folder = ConfiguredFolder();
    if (folder.empty() && KeyValueStore::Current().IsOpen())
        folder = KeyValueStore::Current().FilePath().parent_path();
    std::string error;
    if (!folder.empty()) {
        std::error_code ec;
        // The error_code overload avoids an exception; if the folder cannot be created, the open
        // below fails and reports it.
        std::filesystem::create_directories(folder, ec);
        path_ = folder / FileName;
        db_ = OpenTable(path_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
        if (!db_ && std::filesystem::exists(path_, ec)) {
            // A damaged file is kept for inspection; recording goes on in a fresh one.
            auto aside = path_;
            aside += ".damaged";
            std::filesystem::rename(path_, aside, ec);
            Log::Error("Event table: " + path_.string() + " cannot be used (" + error + "); moved to " +
                       aside.string());
            db_ = OpenTable(path_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
        }
        if (!db_) {
            Log::Error("Event table: cannot open " + path_.string() + ": " + error +
                       "; events are kept in memory");
            path_.clear();
        }
    }
    if (!db_) db_ = OpenTable(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
}

EventTable::~EventTable() {
    // The writer uses db_, so it must have finished before the connection closes.
    writer_.Finish();  // writes what is left first
    sqlite3_close_v2(db_);
}

void EventTable::Record(std::string_view source, std::string_view name, std::vector<EventParam> params) {
    const ServiceKeys& keys = ServiceKeys::Current();
    // A name holding a key drops the whole event, and the warning leaves the name out so that the
    // key does not reach the log.
    if (keys.ContainsSecret(name)) {
        Log::Warning("Event table: an event name held a service key; the event was not recorded");
        return;
    }
    for (auto& p : params) {
        auto* text = std::get_if<std::string>(&p.value);
        // For parameters only the affected entry is masked and the event is still recorded. The
        // name is replaced only if it held the key itself.
        if (keys.ContainsSecret(p.name) || (text && keys.ContainsSecret(*text))) {
            Log::Warning("Event table: a parameter of \"" + std::string(name) +
                         "\" held a service key; its value was withheld");
            p.value = std::string("[withheld]");
            if (keys.ContainsSecret(p.name)) p.name = "[withheld]";
        }
    }
    // Time and frame are taken here, on the caller's side, so they tell when the event happened
    // rather than when it was written.
    Pending item{Clock::Now().ToInvariantString(), Time::frameCount, std::string(source), std::string(name),
                 std::move(params)};
    // Queueing and posting share one lock. Otherwise WriteQueued could clear nextWrite_ before it
    // was assigned, leaving a stale handle that would stop further writes from being posted.
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(item));
    // Events recorded before the writer starts go in the same batch.
    if (!nextWrite_) nextWrite_ = lastWrite_ = writer_.Post([this] { WriteQueued(); });
}

void EventTable::Flush() {
    BackgroundTaskPtr last;
    {
        std::lock_guard lock(queueMutex_);
        // lastWrite_ stays set after the writer has taken its batch, so a write still in progress
        // is waited for too. The wait happens outside the lock because WriteQueued needs the same
        // mutex.
        last = lastWrite_;
    }
    // The writer takes its work in order: once the newest write is done, so is everything before it.
    if (last) last->Wait();
}

std::vector<RecordedEvent> EventTable::Read(std::string_view source, std::string_view name, int last) {
    Flush();
    std::vector<RecordedEvent> out;
    std::string error;
    std::lock_guard lock(dbMutex_);
    if (!Query(db_, source, name, last, out, error)) Log::Error("Event table: cannot read: " + error);
    return out;
}

void EventTable::WriteQueued() {
    std::deque<Pending> batch;
    {
        std::lock_guard lock(queueMutex_);
        // Emptying the queue and clearing nextWrite_ belong under the same lock: an event arriving
        // afterwards finds no pending write and posts a new one. Storing the batch outside the
        // lock lets Record continue meanwhile.
        batch.swap(queue_);
        nextWrite_.reset();
    }
    WriteBatch(batch);
}

void EventTable::WriteBatch(std::deque<Pending>& batch) {
    // Read uses the same connection, so the lock also keeps it from running in the middle of this
    // transaction.
    std::lock_guard lock(dbMutex_);
    // One transaction covers the whole batch, which saves a commit per event and keeps each event
    // together with its parameters.
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    SqliteStatement event(db_, "INSERT INTO events(time, frame, source, name) VALUES(?1, ?2, ?3, ?4)");
    SqliteStatement param(db_,
                          "INSERT INTO event_params(event_id, position, name, value) VALUES(?1, ?2, ?3, ?4)");
    bool ok = event.Ok() && param.Ok();
    for (auto& e : batch) {
        if (!ok) break;
        sqlite3_reset(event.Get());
        sqlite3_bind_text(event.Get(), 1, e.time.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(event.Get(), 2, e.frame);
        sqlite3_bind_text(event.Get(), 3, e.source.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(event.Get(), 4, e.name.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(event.Get()) == SQLITE_DONE;
        // Must be read before the parameters are inserted, because those inserts change the
        // connection's last row id.
        int64_t id = sqlite3_last_insert_rowid(db_);
        for (size_t i = 0; ok && i < e.params.size(); ++i) {
            const EventParam& p = e.params[i];
            sqlite3_reset(param.Get());
            sqlite3_bind_int64(param.Get(), 1, id);
            sqlite3_bind_int(param.Get(), 2, static_cast<int>(i));
            sqlite3_bind_text(param.Get(), 3, p.name.c_str(), -1, SQLITE_TRANSIENT);
            if (auto* s = std::get_if<std::string>(&p.value))
                sqlite3_bind_text(param.Get(), 4, s->c_str(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            else if (auto* n = std::get_if<int64_t>(&p.value))
                sqlite3_bind_int64(param.Get(), 4, *n);
            else
                sqlite3_bind_double(param.Get(), 4, std::get<double>(p.value));
            ok = sqlite3_step(param.Get()) == SQLITE_DONE;
        }
    }
    if (ok) {
        ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // A single failure rolls back the whole batch, and its events are not queued again. The
    // message is copied first, since ROLLBACK can replace it.
    if (!ok) {
        std::string why = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        Log::Error("Event table: " + std::to_string(batch.size()) + " event(s) could not be written: " + why);
    }
}

std::optional<std::vector<RecordedEvent>> EventTable::ReadFile(const std::filesystem::path& file, int last,
                                                               std::string& error) {
    std::error_code ec;
    // Checked first to give a clearer message than SQLite's; a read-only open would not create the
    // file.
    if (!std::filesystem::exists(file, ec)) {
        error = file.string() + ": no such file (no events were recorded in this data folder yet)";
        return std::nullopt;
    }
    std::string why;
    sqlite3* db = OpenTable(file.string(), SQLITE_OPEN_READONLY, why);
    if (!db) {
        error = file.string() + ": not an event table: " + why;
        return std::nullopt;
    }
    std::vector<RecordedEvent> out;
    // Empty filters select events from all sources. A table without events yields an empty list,
    // whereas nullopt means failure.
    bool ok = Query(db, {}, {}, last, out, why);
    sqlite3_close_v2(db);
    if (!ok) {
        error = file.string() + ": cannot read: " + why;
        return std::nullopt;
    }
    return out;
}

// Gives one line per event, such as 7, the time, consent, info_updated, form_required=1 and
// under_age=0, with two spaces between the parts. Text values are quoted, which tells "1" from the
// number 1, but quotes inside them are not escaped. Doubles use the stream's default six
// significant digits, so 0.12345678 prints as 0.123457.
std::string FormatEvent(const RecordedEvent& e) {
    std::ostringstream line;
    line << e.id << "  " << e.time << "  " << e.source << "  " << e.name;
    for (auto& p : e.params) {
        line << "  " << p.name << "=";
        if (auto* s = std::get_if<std::string>(&p.value))
            line << '"' << *s << '"';
        else if (auto* n = std::get_if<int64_t>(&p.value))
            line << *n;
        else
            line << std::get<double>(p.value);
    }
    return line.str();
}

}  // namespace tw
