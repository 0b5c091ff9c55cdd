/*
 * Writes values through KeyValueStore and checks what memory and the SQLite file hold after saves,
 * reopening, sudden process death, damage, refused access and a full disk. Values live in memory
 * and reach the file on Save, so many tests open another store on the same folder to see what was
 * really written. RefusingFiles takes the place of SQLite's default file layer while it exists, so
 * it has to be created before the store it should affect. For failing writes a
 * RefusingFiles::Current must be alive as well.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace tw {
namespace {

// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened reads
// as an empty string.
std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed before the function returns.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tw-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs body in a child process that dies without any clean-up, as a crash would.
    void InChildThatDies(const std::function<void(KeyValueStore&)>& body) {
        // The store is opened in the child, after the fork, because an open SQLite connection must
        // not be carried across one.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Log::SetQuiet(true);
            KeyValueStore store(dir_);
            body(store);
            // _exit skips destructors and exit handlers, so the store gets no chance to tidy up,
            // and the child does not run on into the rest of the tests.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Status 0 shows that the child got through body; dying inside it would fail the test
        // here.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    std::filesystem::path dir_;
};

// The listener hears each save that reached the file, and only those.
TEST_F(KeyValueStoreTest, TheSavedListenerHearsEveryWriteToTheFile) {
    int saved = 0;
    KeyValueStore store(dir_);
    store.SetSavedListener([&] { ++saved; });
    store.SetInt("level", 3);
    EXPECT_EQ(saved, 0) << "a change alone writes nothing";
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(saved, 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(saved, 1) << "nothing was pending";
    // Clearing the store is a pending change too, although no value is set.
    store.DeleteAll();
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(saved, 2);

    int inMemory = 0;
    // Without a folder the store has no file: Save still succeeds, but there is no write for the
    // listener to hear.
    KeyValueStore memoryOnly;
    memoryOnly.SetSavedListener([&] { ++inMemory; });
    memoryOnly.SetInt("level", 3);
    ASSERT_TRUE(memoryOnly.Save());
    EXPECT_EQ(inMemory, 0);
}

TEST_F(KeyValueStoreTest, ValuesSurviveReopening) {
    // Quotes and SQL, a two-byte UTF-8 character and a zero byte in the middle: "tail" comes back
    // only if the text is stored by its length and not cut at the zero.
    const std::string tricky = std::string("'); DROP TABLE kv; --\xC3\xA9") + '\0' + "tail";
    {
        KeyValueStore store(dir_);
        ASSERT_TRUE(store.IsOpen());
        store.SetInt("level", -42);
        store.SetFloat("volume", 0.1f);
        store.SetString("name", tricky);
        store.SetString("it's", "quoted key");
        store.SetInt("gone", 1);
        ASSERT_TRUE(store.Save());
        // The key was saved before, so this deletion has to reach a row already in the file, just
        // as 7 has to replace the stored -42.
        store.DeleteKey("gone");
        store.SetInt("level", 7);
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasPendingChanges());
    }
    KeyValueStore store(dir_);
    EXPECT_EQ(store.GetInt("level"), 7);
    // Compared exactly, because the float has to come back unchanged and not merely close.
    EXPECT_EQ(store.GetFloat("volume"), 0.1f);
    EXPECT_EQ(store.GetString("name"), tricky);
    EXPECT_EQ(store.GetString("it's"), "quoted key");
    EXPECT_FALSE(store.HasKey("gone"));
    // A Get of the wrong kind, or of a missing key, gives the default.
    EXPECT_EQ(store.GetInt("name", 5), 5);
    EXPECT_EQ(store.GetString("level", "x"), "x");
    EXPECT_EQ(store.GetFloat("level", 2.5f), 2.5f);
    EXPECT_EQ(store.GetInt("missing", 9), 9);
}

TEST_F(KeyValueStoreTest, DeleteAllThenSetInOneSave) {
    {
        KeyValueStore store(dir_);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        ASSERT_TRUE(store.Save());
        // Clearing and the new value go out in one Save and must be applied in this order; the
        // other way round, c would be wiped as well.
        store.DeleteAll();
        store.SetInt("c", 3);
        EXPECT_FALSE(store.HasKey("a"));
        ASSERT_TRUE(store.Save());
    }
    KeyValueStore store(dir_);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("c"), 3);
}

TEST_F(KeyValueStoreTest, ChangesNotSavedAreLostAndSavedOnesKept) {
    {
        KeyValueStore store(dir_);
        store.SetInt("coins", 10);
        store.SetString("hash", "old");
        ASSERT_TRUE(store.Save());
        store.SetInt("coins", 11);  // destroyed without Save
    }
    // This child dies with its changes unsaved, so the file must keep what the first store saved.
    InChildThatDies([](KeyValueStore& s) {
        s.SetInt("coins", 20);
        s.SetString("hash", "new");
    });
    {
        KeyValueStore store(dir_);
        // The 11 was dropped because the destructor does not save, and the 20 went with the child.
        EXPECT_EQ(store.GetInt("coins"), 10);
        EXPECT_EQ(store.GetString("hash"), "old");
    }
    InChildThatDies([](KeyValueStore& s) {
        s.SetInt("coins", 30);
        s.SetString("hash", "saved");
        s.Save();
        // The 30 was saved and must last although the store was never closed; the 31 came after
        // the save and is lost.
        s.SetInt("coins", 31);
    });
    KeyValueStore store(dir_);
    EXPECT_EQ(store.GetInt("coins"), 30);
    EXPECT_EQ(store.GetString("hash"), "saved");
}

TEST_F(KeyValueStoreTest, DamagedFileIsMovedAsideAndStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
    };
    const Case cases[] = {
        {"garbage", [](const auto& p) { WriteBytes(p, std::string(3000, 'x') + "not a database"); }},
        {"truncated",
         [](const auto& p) {
             std::string bytes = ReadBytes(p);
             // Half the file plus 100 bytes keeps the header but loses later pages, and the cut
             // falls inside a page.
             WriteBytes(p, bytes.substr(0, bytes.size() / 2 + 100));
         }},
        {"zeroed header",
         [](const auto& p) {
             std::string bytes = ReadBytes(p);
             // An SQLite file begins with a 100-byte header. Without it the file no longer passes
             // as a database, though the pages behind it are whole.
             std::fill(bytes.begin(), bytes.begin() + 100, '\0');
             WriteBytes(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts without the folder, so the store has to create it and cannot meet the
        // files of the round before.
        std::filesystem::remove_all(dir_);
        {
            KeyValueStore store(dir_);
            // 400 values of 100 bytes are at least 40000 bytes, enough for many pages, so cutting
            // the file in half takes real data away.
            for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
            ASSERT_TRUE(store.Save());
        }
        const auto file = dir_ / KeyValueStore::FileName;
        c.damage(file);
        // Kept for comparison: the file moved aside must hold exactly these bytes, so that nothing
        // of the damaged data is lost.
        const std::string damagedBytes = ReadBytes(file);

        LogCapture log;
        KeyValueStore store(dir_);
        EXPECT_TRUE(store.IsOpen());
        EXPECT_FALSE(store.HasKey("key1"));
        ASSERT_FALSE(store.MovedAsidePath().empty());
        EXPECT_EQ(ReadBytes(store.MovedAsidePath()), damagedBytes);
        EXPECT_TRUE(log.Contains("is damaged"));
        EXPECT_TRUE(log.Contains(store.MovedAsidePath().string()));

        store.SetInt("fresh", 1);
        ASSERT_TRUE(store.Save());
        // The file is a new and healthy one by now, so opening it again finds the value and moves
        // nothing aside.
        KeyValueStore again(dir_);
        EXPECT_EQ(again.GetInt("fresh"), 1);
        EXPECT_TRUE(again.MovedAsidePath().empty());
    }
}

TEST_F(KeyValueStoreTest, UnusableFolderFallsBackToMemory) {
    // A plain file stands where a folder is needed, so the path below it cannot be created, not
    // even by root.
    WriteBytes(dir_ / "file", "x");
    LogCapture log;
    KeyValueStore store;
    EXPECT_FALSE(store.Open(dir_ / "file" / "sub"));
    EXPECT_TRUE(log.Contains("memory only"));
    store.SetInt("a", 1);
    // Save reports success with no file behind the store, so callers can carry on as usual.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.GetInt("a"), 1);
}

// File permissions do not hold for root, so the file layer under the store refuses opens the way it
// does for a user who may not read the file, may only read it, or may not write beside it; and it can
// fail every write to files already open, as a disk that fills up in the middle of a run does.
class RefusingFiles {
public:
    // Reading refuses to open the database, Writing opens it read-only, and Journal refuses the
    // rollback journal or write-ahead log beside it. DiskFull lets files open and fails their
    // writes, but only while a Current is alive.
    enum class Refuse { Nothing, Reading, Writing, Journal, DiskFull };
    // A null name asks SQLite for its default layer. The shim starts as a copy of it, so what is
    // not replaced below works as before.
    RefusingFiles() : real_(sqlite3_vfs_find(nullptr)), shim_(*real_) {
        shim_.zName = "refusing-files";
        shim_.pAppData = this;
        shim_.xOpen = &Open;
        // The 1 makes the shim the default, so stores that name no layer get it. SQLite keeps the
        // pointer, so this object must stay where it is until it is unregistered.
        sqlite3_vfs_register(&shim_, 1);
    }
    ~RefusingFiles() {
        sqlite3_vfs_unregister(&shim_);
        // Makes the real layer the default again for stores opened later.
        sqlite3_vfs_register(real_, 1);
    }
    Refuse refuse = Refuse::Nothing;

private:
    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<RefusingFiles*>(vfs->pAppData);
        const bool mainDb = flags & SQLITE_OPEN_MAIN_DB;
        if ((self->refuse == Refuse::Reading && mainDb) ||
            (self->refuse == Refuse::Journal && (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)))) {
            // SQLite calls close on a file whose pMethods is set even when the open failed, so it
            // has to be null here.
            file->pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
        // The database then opens as a file without write permission would, and outFlags lets
        // SQLite know that it got read-only access.
        if (self->refuse == Refuse::Writing && mainDb)
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        // The real layer gets its own record and not vfs, whose pAppData points at this object.
        const int rc = self->real_->xOpen(self->real_, name, file, flags, outFlags);
        // The file keeps its state and only its method table is exchanged, so reads, locks and
        // syncs go directly to the real functions.
        if (rc == SQLITE_OK && file->pMethods) file->pMethods = Wrapped(file->pMethods);
        return rc;
    }
    // The database and its log use different method tables; each gets a copy whose writes go
    // through Write. The copies live as long as the program, as files may outlive the shim.
    struct Methods {
        const sqlite3_io_methods* real;
        sqlite3_io_methods wrapped;
    };
    // Held by pointer, so a growing vector does not move a table that an open file still points
    // at.
    static inline std::vector<std::unique_ptr<Methods>> methods_;
    static const sqlite3_io_methods* Wrapped(const sqlite3_io_methods* real) {
        // Matches the original table or its copy, so each original is copied once and a copy is
        // not wrapped again; wrapped twice, Write would call itself without end.
        for (auto& m : methods_)
            if (m->real == real || &m->wrapped == real) return &m->wrapped;
        auto m = std::make_unique<Methods>(Methods{real, *real});
        m->wrapped.xWrite = &Write;
        methods_.push_back(std::move(m));
        return &methods_.back()->wrapped;
    }
    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        // The refusal comes before the real write, so not one byte of it reaches the file.
        if (current_ && current_->refuse == Refuse::DiskFull) return SQLITE_FULL;
        // The table a file carries tells which real write belongs to it; the error below is for a
        // file that carries none of the copies.
        for (auto& m : methods_)
            if (&m->wrapped == file->pMethods) return m->real->xWrite(file, data, amount, offset);
        return SQLITE_IOERR_WRITE;
    }
    sqlite3_vfs* real_;
    sqlite3_vfs shim_;
    // Static because Write is given only the file, from which there is no way back to the shim.
    static inline RefusingFiles* current_ = nullptr;

public:
    // Files opened through the shim keep its writes after it is gone; those then pass straight on.
    struct Current {
        // Declare it after its RefusingFiles, so that it is destroyed first and current_ does not
        // point at an object that is gone.
        explicit Current(RefusingFiles& f) { current_ = &f; }
        ~Current() { current_ = nullptr; }
    };
};

TEST_F(KeyValueStoreTest, AStoreThatCannotBeReadOrWrittenIsLeftAloneAndPlayGoesOnInMemory) {
    using Refuse = RefusingFiles::Refuse;
    struct Case {
        const char* name;
        Refuse refuse;
        int coinsSeen;  // what could be read of the saved value
        const char* said;
    };
    // A read-only file still yields its 5; in the other two cases nothing can be read and GetInt
    // gives its default, 0.
    const Case cases[] = {
        {"unreadable", Refuse::Reading, 0, "the file is left as it is; values are kept in memory only"},
        {"read-only", Refuse::Writing, 5, "cannot be written (the file is read-only); the file is left as it is"},
        {"folder refuses the log beside it", Refuse::Journal, 0, "the file is left as it is"},
    };
    const auto file = dir_ / KeyValueStore::FileName;
    {
        KeyValueStore store(dir_);
        store.SetInt("coins", 5);
        ASSERT_TRUE(store.Save());
    }
    const std::string savedBytes = ReadBytes(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stands before the store, so that the store opens through it and is destroyed ahead of
        // it.
        RefusingFiles files;
        files.refuse = c.refuse;
        LogCapture log;
        KeyValueStore store(dir_);
        EXPECT_FALSE(store.IsOpen());
        // Refused access is not damage, so the file must not be moved aside.
        EXPECT_TRUE(store.MovedAsidePath().empty());
        EXPECT_EQ(store.GetInt("coins"), c.coinsSeen);
        store.SetInt("coins", 9);
        EXPECT_TRUE(store.Save());
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(store.GetInt("coins"), 9);
        EXPECT_TRUE(log.Contains(c.said)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_EQ(log.Count("Key-value store"), 1);  // said once
        // Setting 9 and saving twice must leave the file as it was, byte for byte.
        EXPECT_TRUE(ReadBytes(file) == savedBytes);
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            EXPECT_EQ(entry.path().string().find("damaged"), std::string::npos) << entry.path();
    }
    // The shim is gone by now, and the file still gives the 5 from the start.
    KeyValueStore again(dir_);
    EXPECT_EQ(again.GetInt("coins"), 5);
}

// A save that fails half-way (the disk is full) says so, writes nothing and loses nothing: the values
// stay readable, the file keeps what it had, and the next save once there is room writes them all.
TEST_F(KeyValueStoreTest, ASaveThatFailsMidRunLosesNothingAndTheNextOneWritesIt) {
    RefusingFiles files;
    RefusingFiles::Current writesThrough(files);
    {
        KeyValueStore store(dir_);
        ASSERT_TRUE(store.IsOpen());
        store.SetInt("coins", 5);
        ASSERT_TRUE(store.Save());

        // The disk fills up after the store has opened and saved once, so the failure hits a file
        // already in use.
        files.refuse = RefusingFiles::Refuse::DiskFull;
        LogCapture log;
        store.SetInt("coins", 9);
        store.SetString("skin", "mummy");
        EXPECT_FALSE(store.Save());
        // Two keys, coins and skin, changed since the last good save, hence the 2.
        EXPECT_TRUE(log.Contains("could not save 2 change(s)")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_EQ(store.GetInt("coins"), 9);
        EXPECT_EQ(store.GetString("skin"), "mummy");
        EXPECT_TRUE(store.HasPendingChanges());
        {
            // From here on there is room again, both for this second store and for the repeated
            // save below.
            files.refuse = RefusingFiles::Refuse::Nothing;
            KeyValueStore meanwhile(dir_);  // what a crash now would leave
            // The second store sees the last good save, 5 and no skin, so the failed one left
            // nothing half written.
            EXPECT_EQ(meanwhile.GetInt("coins"), 5);
            EXPECT_EQ(meanwhile.GetString("skin"), "");
        }
        // The changes were still pending, so saving again is enough; they need not be set a second
        // time.
        EXPECT_TRUE(store.Save());
        EXPECT_TRUE(store.MovedAsidePath().empty());
    }
    KeyValueStore again(dir_);
    EXPECT_EQ(again.GetInt("coins"), 9);
    EXPECT_EQ(again.GetString("skin"), "mummy");
}

TEST_F(KeyValueStoreTest, CurrentFallsBackWhenUnsetOrDestroyed) {
    // With no store set, this is the one Current falls back to; its address is kept for the
    // comparison at the end.
    KeyValueStore& fallback = KeyValueStore::Current();
    {
        KeyValueStore store(dir_);
        KeyValueStore::SetCurrent(&store);
        EXPECT_EQ(&KeyValueStore::Current(), &store);
    }
    // Nobody unset the store, so its destructor has to withdraw it; otherwise Current would return
    // a reference to a destroyed object.
    EXPECT_EQ(&KeyValueStore::Current(), &fallback);
}

}  // namespace
}  // namespace tw
