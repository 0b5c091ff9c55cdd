#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace tw {

// The game's persistent key-value store: integers, floats and texts under text keys, kept in one SQLite
// file inside a data folder. Reads and writes go to memory; Save() writes every pending change in one
// transaction, so a crash leaves either all the old values or all the new ones on disk.
//
// A store without a folder (default-constructed, or one whose folder cannot be used) keeps its values in
// memory only; Save() then has nothing to write and succeeds.
class KeyValueStore {
public:
    static constexpr const char* FileName = "store.db";

    KeyValueStore();
    explicit KeyValueStore(const std::filesystem::path& folder);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (or creates) the store file in the folder, creating the folder if needed. A damaged file
    // (not a sound database) is renamed aside, reported in the log, and the store starts empty. A file
    // that cannot be read, or read but not written, is left as it is: that is said once, and the
    // store works in memory only (with the values it could read). Returns false when no file can be
    // saved to. Pending changes of a previous file are dropped.
    bool Open(const std::filesystem::path& folder);
    // Closes the file; pending changes are dropped, as a crash would drop them.
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const std::filesystem::path& FilePath() const { return path_; }
    // Where the last damaged file was moved to (empty if none was).
    const std::filesystem::path& MovedAsidePath() const { return movedAside_; }

    // A Get of a missing key, or of a key that holds another kind of value, returns the default.
    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes all pending changes in one transaction. On failure nothing is written, the changes stay
    // pending and the reason is logged; when the file has come to refuse writes, the store goes on in
    // memory only from then on.
    bool Save();
    // Called after every Save that wrote something to the file (a page copies the file to the
    // browser's storage then). Empty: nobody listens.
    void SetSavedListener(std::function<void()> listener) { savedListener_ = std::move(listener); }
    bool HasPendingChanges() const { return clearPending_ || !pending_.empty(); }

    // The store that game code uses, like the engine's player preferences. Never null: until a store is
    // set, a memory-only store stands in. SetCurrent(nullptr) goes back to it. The caller keeps ownership.
    static KeyValueStore& Current();
    static void SetCurrent(KeyValueStore* store);

private:
    using Value = std::variant<int, float, std::string>;

    enum class Fault { None, Unusable, Damaged, ReadOnly };
    bool OpenFile(std::string& error, Fault& fault);
    bool LoadAll(std::string& error);
    void MoveAside(const std::string& reason);
    int ProbeWrite(std::string& why);
    void KeepInMemory(const std::string& reason);
    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    std::filesystem::path movedAside_;
    std::map<std::string, Value, std::less<>> values_;
    // Changes since the last Save, in key order: a value to write, or nullopt to delete.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool clearPending_ = false;  // DeleteAll since the last Save: the table is emptied first
    std::function<void()> savedListener_;
};

}  // namespace tw
