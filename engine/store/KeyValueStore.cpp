/*
 * Keeps int, float and text values in memory and writes changes to a SQLite table in one
 * transaction. Getters read values_ alone; setters and deletions change values_ at once and note
 * the change in pending_ or clearPending_, which Save turns into SQL. Open loads the whole table,
 * and moves a damaged file aside to start a new one. When the file cannot be used, db_ is null and
 * the store carries on in memory, with Save dropping the notes and returning true. Open and Close
 * discard unsaved changes, so call Save before them.
 */
#include "engine/store/KeyValueStore.h"

#include <cstdio>
#include <limits>
#include <system_error>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/store/SqliteStatement.h"

namespace tw {
namespace {

// Not owned; the store's destructor clears it, so Current never returns a store that has been
// destroyed.
KeyValueStore* g_current = nullptr;

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// SQLite keeps only the state of the latest call on db, so this must run before any other call, a
// ROLLBACK included.
std::string Describe(sqlite3* db) {
    return std::string(sqlite3_errmsg(db)) + " (code " + std::to_string(sqlite3_extended_errcode(db)) + ")";
}

// Only a file whose contents are not a sound database is damaged. Permissions, a missing folder
// entry, a full disk or a busy lock say nothing about what is in it, so such a file is left alone.
bool IsDamage(int code) {
    // Extended codes carry the primary code in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// The file or its folder refuses writes: saving cannot work until someone changes that.
bool IsRefusedWrite(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN ||
           primary == SQLITE_AUTH;
}

// Appends ".damaged-" and a zero-padded date and time to the full file name. If that name is
// taken, as by a second move within the same second, it tries "-2", "-3" and so on, since a rename
// could replace the earlier file.
std::filesystem::path AsideName(const std::filesystem::path& path) {
    DateTime now = Clock::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    std::string base = path.string() + ".damaged-" + stamp;
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

}  // namespace

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(const std::filesystem::path& folder) {
    Open(folder);
}

KeyValueStore::~KeyValueStore() {
    Close();
    if (g_current == this) g_current = nullptr;
}

// True means that saves go to the file. False still leaves a usable store in memory, which holds
// the file's values if the file could be read but not written.
bool KeyValueStore::Open(const std::filesystem::path& folder) {
    Close();
    movedAside_.clear();
    path_ = folder / FileName;

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("Key-value store: cannot create the data folder " + folder.string() + ": " + ec.message() +
                   "; values are kept in memory only");
        return false;
    }

    // Asked before OpenFile, which may create the file. symlink_status does not follow a link, so
    // a link without a target also counts as existing.
    bool existed = std::filesystem::exists(std::filesystem::symlink_status(path_, ec));
    std::string error;
    Fault fault = Fault::None;
    if (OpenFile(error, fault)) return true;
    if (fault == Fault::ReadOnly) return false;  // said so already; the values read are in memory

    if (!existed || fault != Fault::Damaged) {
        Log::Error("Key-value store: cannot open " + path_.string() + ": " + error +
                   (existed ? "; the file is left as it is" : "") + "; values are kept in memory only");
        return false;
    }
    MoveAside(error);
    // movedAside_ stays empty when the rename failed. The damaged file is then not opened again,
    // and MoveAside has already logged why.
    if (!movedAside_.empty() && OpenFile(error, fault)) return true;
    if (!movedAside_.empty())
        Log::Error("Key-value store: cannot create a new " + path_.string() + ": " + error +
                   "; values are kept in memory only");
    return false;
}

// On true, db_ is open and values_ is loaded. On false, db_ is null and values_ is empty, except
// with Fault::ReadOnly, where the loaded values stay and error is not set.
bool KeyValueStore::OpenFile(std::string& error, Fault& fault) {
    fault = Fault::None;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        // The text belongs to the handle, so it is read before closing. A failed open usually
        // still yields a handle that has to be closed.
        error = db_ ? Describe(db_) : std::string(sqlite3_errstr(code));
        fault = IsDamage(code) ? Fault::Damaged : Fault::Unusable;
        // Some callers still hold a prepared statement here. sqlite3_close_v2 puts off the release
        // until that statement is finalized, where sqlite3_close would refuse with SQLITE_BUSY.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        values_.clear();
        return false;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to 2000 ms for another connection's lock before a call gives up as busy.
    sqlite3_busy_timeout(db_, 2000);

    // Reading the header and the schema is what exposes a file that is not a database.
    {
        SqliteStatement check(db_, "PRAGMA quick_check");
        if (!check.Ok()) return fail(sqlite3_errcode(db_));
        rc = sqlite3_step(check.Get());
        // Ending without a row is no error to SQLite, so there is no code to read and the file is
        // counted as corrupt.
        if (rc != SQLITE_ROW) return fail(rc == SQLITE_DONE ? SQLITE_CORRUPT : sqlite3_errcode(db_));
        const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
        if (!verdict || std::string_view(verdict) != "ok") {
            std::string detail = verdict ? verdict : "no verdict";
            // The check itself ran without an SQLite error, so the text fail puts in error says
            // nothing useful; the verdict replaces it afterwards.
            fail(SQLITE_CORRUPT);
            error = "integrity check failed: " + detail;
            return false;
        }
    }
    // Write-ahead logging: a save appends to the log, which is synced only when it is folded back
    // into the file, so a save costs no disk flush yet a crash still leaves every value old or new.
    // A new file is made without flushes: until it holds a value there is nothing a crash could lose.
    if (!Exec(db_, "PRAGMA synchronous=OFF") || !Exec(db_, "PRAGMA journal_mode=WAL") ||
        !Exec(db_, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value)") ||
        !Exec(db_, "PRAGMA synchronous=NORMAL"))
        return fail(sqlite3_errcode(db_));
    if (!LoadAll(error)) {
        // fail overwrites error, so LoadAll's text is kept and put back. If SQLite shows no error
        // code although loading failed, the file counts as damaged.
        std::string detail = error;
        fail(sqlite3_errcode(db_) == SQLITE_OK ? SQLITE_CORRUPT : sqlite3_errcode(db_));
        error = detail;
        return false;
    }
    // A file that can be read but not written keeps its values for this run; saves stay in memory.
    std::string why = "the file is read-only";
    // Opening for writing also succeeds on a write-protected file, with a read-only connection, so
    // that is asked first. ProbeWrite then tries a real write.
    int refused = sqlite3_db_readonly(db_, "main") == 1 ? SQLITE_READONLY : ProbeWrite(why);
    // Other probe failures, such as a busy lock or a full disk, may pass, so the file stays open
    // and Save can try later.
    if (IsRefusedWrite(refused)) {
        KeepInMemory(why);
        fault = Fault::ReadOnly;
        return false;
    }
    return true;
}

int KeyValueStore::ProbeWrite(std::string& why) {
    // A schema change rolled back: needs the journal beside the file, and leaves the file as it was.
    int rc = SQLITE_OK;
    if (!Exec(db_, "BEGIN IMMEDIATE") || !Exec(db_, "CREATE TABLE write_probe (x)")) {
        // Both are read before the ROLLBACK below, which would replace them. If BEGIN was what
        // failed, that ROLLBACK has nothing to undo and its own failure is ignored.
        rc = sqlite3_extended_errcode(db_);
        why = Describe(db_);
    }
    Exec(db_, "ROLLBACK");
    return rc;
}

// Leaves values_ alone, so getters go on working. The pending notes go, as there is no longer a
// file to write them to.
void KeyValueStore::KeepInMemory(const std::string& reason) {
    Log::Error("Key-value store: " + path_.string() + " cannot be written (" + reason +
               "); the file is left as it is and values are kept in memory only");
    sqlite3_close_v2(db_);
    db_ = nullptr;
    pending_.clear();
    clearPending_ = false;
}

bool KeyValueStore::LoadAll(std::string& error) {
    values_.clear();
    SqliteStatement select(db_, "SELECT key, value FROM kv");
    if (!select.Ok()) {
        error = Describe(db_);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.Get();
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The length comes from SQLite and not from a terminator, so a key with a zero byte inside
        // stays whole.
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        // The value column has no declared type, so SQLite keeps what was bound: the text "12"
        // comes back as text and the float 5.0 as a float. The stored type alone picks the type in
        // memory.
        switch (sqlite3_column_type(s, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(s, 1);
                // 3000000000, for example, does not fit an int. The key is missing from memory,
                // but its row stays in the file.
                if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                    Log::Warning("Key-value store " + path_.string() + ": integer under key \"" + key +
                                 "\" is out of range; ignored");
                    continue;
                }
                values_[key] = static_cast<int>(v);
                break;
            }
            case SQLITE_FLOAT:
                values_[key] = static_cast<float>(sqlite3_column_double(s, 1));
                break;
            case SQLITE_TEXT: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                values_[key] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
                break;
            }
            default:
                Log::Warning("Key-value store " + path_.string() + ": value under key \"" + key +
                             "\" is neither integer, float nor text; ignored");
                break;
        }
    }
    // The loop also ends on a read error, with only part of the table in values_; OpenFile then
    // clears it.
    if (rc != SQLITE_DONE) {
        error = Describe(db_);
        return false;
    }
    return true;
}

void KeyValueStore::MoveAside(const std::string& reason) {
    std::filesystem::path target = AsideName(path_);
    std::error_code ec;
    std::filesystem::rename(path_, target, ec);
    if (ec) {
        Log::Error("Key-value store: " + path_.string() + " is damaged (" + reason +
                   ") and could not be moved aside: " + ec.message() + "; values are kept in memory only");
        return;
    }
    // A journal left next to the file belongs to it; keep them together.
    for (const char* side : {"-journal", "-wal", "-shm"}) {
        // SQLite finds these files by the database's name plus a suffix, so they take the new name
        // as well. One left behind would lie beside the new database made under the old name.
        std::filesystem::path from = path_.string() + side;
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, target.string() + side, ec);
    }
    movedAside_ = target;
    Log::Error("Key-value store: " + path_.string() + " is damaged (" + reason + "); moved it to " +
               target.string() + " and started empty");
}

void KeyValueStore::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    values_.clear();
    pending_.clear();
    clearPending_ = false;
}

// pending_ has one entry per key, so setting a key to 1 and then to 2 before a Save writes only
// the 2.
void KeyValueStore::Set(std::string_view key, Value value) {
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), std::move(value));
}

// The pointer leads into values_, so use it before the next change to the store.
const KeyValueStore::Value* KeyValueStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void KeyValueStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

// Types are not converted: after SetInt("a", 3), GetFloat("a", 0.5f) gives 0.5, although
// HasKey("a") is true.
int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v)
                                                        : std::string(defaultValue);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void KeyValueStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    // An empty optional means delete, and it replaces an unsaved Set of the key. It is noted even
    // when values_ lacks the key, because the file may hold a row that LoadAll ignored.
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

// Earlier notes no longer matter. Later ones are kept and Save applies them after emptying the
// table, so Set a, DeleteAll, Set b leaves only b.
void KeyValueStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    clearPending_ = true;
}

// All pending changes reach the file or none do. After a failure they stay noted for the next
// Save, unless the file refuses writes, in which case the store goes over to memory only.
bool KeyValueStore::Save() {
    if (!HasPendingChanges()) return true;
    if (!db_) {
        pending_.clear();
        clearPending_ = false;
        return true;
    }
    size_t changes = pending_.size() + (clearPending_ ? 1 : 0);
    auto fail = [&] {
        // Text and code are taken before the ROLLBACK replaces them.
        std::string why = Describe(db_);
        int code = sqlite3_extended_errcode(db_);
        Exec(db_, "ROLLBACK");
        if (IsRefusedWrite(code)) {
            KeepInMemory(why);
            return false;
        }
        Log::Error("Key-value store " + path_.string() + ": could not save " + std::to_string(changes) +
                   " change(s): " + why + "; nothing was written");
        return false;
    };
    // IMMEDIATE takes the write lock at once, so a lock held elsewhere shows up here, before any
    // change is made.
    if (!Exec(db_, "BEGIN IMMEDIATE")) {
        if (IsRefusedWrite(sqlite3_extended_errcode(db_))) return fail();
        Log::Error("Key-value store " + path_.string() + ": could not start saving: " + Describe(db_));
        return false;
    }
    if (clearPending_ && !Exec(db_, "DELETE FROM kv")) return fail();
    {
        SqliteStatement put(db_, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)");
        SqliteStatement del(db_, "DELETE FROM kv WHERE key = ?1");
        if (!put.Ok() || !del.Ok()) return fail();
        for (const auto& [key, value] : pending_) {
            sqlite3_stmt* s = value ? put.Get() : del.Get();
            // A statement that has been stepped must be reset before it can be bound again.
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (value) {
                if (auto* i = std::get_if<int>(&*value)) sqlite3_bind_int(s, 2, *i);
                if (auto* f = std::get_if<float>(&*value)) sqlite3_bind_double(s, 2, *f);
                if (auto* t = std::get_if<std::string>(&*value))
                    sqlite3_bind_text64(s, 2, t->data(), t->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            }
            if (sqlite3_step(s) != SQLITE_DONE) return fail();
        }
    }
    if (!Exec(db_, "COMMIT")) return fail();
    // Cleared only after COMMIT has succeeded, so that a failed save loses no change.
    pending_.clear();
    clearPending_ = false;
    // Comes last, so changes the listener makes are noted for the next Save and not wiped with the
    // ones just written.
    if (savedListener_) savedListener_();
    return true;
}

// Without a current store, callers share one that has no file, so they need no null check. Values
// set there are not carried over to a store made current later.
KeyValueStore& KeyValueStore::Current() {
    static KeyValueStore memoryOnly;
    return g_current ? *g_current : memoryOnly;
}

// The caller keeps ownership; null goes back to the shared memory store.
void KeyValueStore::SetCurrent(KeyValueStore* store) {
    g_current = store;
}

}  // namespace tw
