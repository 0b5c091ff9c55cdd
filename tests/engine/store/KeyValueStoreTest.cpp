#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"

namespace tw {
namespace {

std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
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
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Log::SetQuiet(true);
            KeyValueStore store(dir_);
            body(store);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    std::filesystem::path dir_;
};

TEST_F(KeyValueStoreTest, ValuesSurviveReopening) {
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
        store.DeleteKey("gone");
        store.SetInt("level", 7);
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasPendingChanges());
    }
    KeyValueStore store(dir_);
    EXPECT_EQ(store.GetInt("level"), 7);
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
    InChildThatDies([](KeyValueStore& s) {
        s.SetInt("coins", 20);
        s.SetString("hash", "new");
    });
    {
        KeyValueStore store(dir_);
        EXPECT_EQ(store.GetInt("coins"), 10);
        EXPECT_EQ(store.GetString("hash"), "old");
    }
    InChildThatDies([](KeyValueStore& s) {
        s.SetInt("coins", 30);
        s.SetString("hash", "saved");
        s.Save();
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
             WriteBytes(p, bytes.substr(0, bytes.size() / 2 + 100));
         }},
        {"zeroed header",
         [](const auto& p) {
             std::string bytes = ReadBytes(p);
             std::fill(bytes.begin(), bytes.begin() + 100, '\0');
             WriteBytes(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_);
        {
            KeyValueStore store(dir_);
            for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
            ASSERT_TRUE(store.Save());
        }
        const auto file = dir_ / KeyValueStore::FileName;
        c.damage(file);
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
        KeyValueStore again(dir_);
        EXPECT_EQ(again.GetInt("fresh"), 1);
        EXPECT_TRUE(again.MovedAsidePath().empty());
    }
}

TEST_F(KeyValueStoreTest, UnusableFolderFallsBackToMemory) {
    WriteBytes(dir_ / "file", "x");
    LogCapture log;
    KeyValueStore store;
    EXPECT_FALSE(store.Open(dir_ / "file" / "sub"));
    EXPECT_TRUE(log.Contains("memory only"));
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.GetInt("a"), 1);
}

TEST_F(KeyValueStoreTest, CurrentFallsBackWhenUnsetOrDestroyed) {
    KeyValueStore& fallback = KeyValueStore::Current();
    {
        KeyValueStore store(dir_);
        KeyValueStore::SetCurrent(&store);
        EXPECT_EQ(&KeyValueStore::Current(), &store);
    }
    EXPECT_EQ(&KeyValueStore::Current(), &fallback);
}

}  // namespace
}  // namespace tw
