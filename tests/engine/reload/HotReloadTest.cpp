// Hot reload: an edited file the running scene uses is taken up; a broken one leaves the last good
// scene running with its error in the log and on screen, until it is mended.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/ContentWatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/reload/HotReload.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

const char* kRoom = R"({ "objects": [
  { "name": "Lamp", "components": [ { "type": "SpriteRenderer", "sprite": "lamp" } ] },
  { "name": "Box", "prefab": "prefabs/Box" } ] })";
const char* kBox = R"({ "name": "Box", "components": [ { "type": "Probe", "text": "%" } ] })";
const char* kLamp = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 % 100"><rect width="10" height="10"/></svg>)";

std::string With(const char* text, const std::string& value) {
    std::string s(text);
    s.replace(s.find('%'), 1, value);
    return s;
}

// A content folder of its own: a room with a sprite and a template, and a scene it does not use.
class HotReloadTest : public ::testing::Test {
protected:
    HotReloadTest() : root_(fs::temp_directory_path() / ("tapwalk-reload-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        Write("scenes/build.json", R"({ "scenes": ["Room", "Other"] })");
        Write("scenes/Room.json", kRoom);
        Write("scenes/Other.json", R"({ "objects": [] })");
        Write("prefabs/Box.json", With(kBox, "one"));
        Write("sprites/lamp.svg", With(kLamp, "100"));
        ContentWatch::Clear();
        t_.emplace(root_.string());
        // The caches live as long as the program: what an earlier test read under these names goes.
        ContentWatch::Forget(written_);
        reload_.emplace(true);
        reload_->onReloaded = [this](const std::string& scene) { reloaded_.push_back(scene); };
        EXPECT_TRUE(SceneManager::LoadSceneNow("Room"));
        EXPECT_EQ(BoxText(), "one");
        EXPECT_FLOAT_EQ(SpriteRenderer::Info("lamp").worldSize.x, 1.0f);
    }
    ~HotReloadTest() override {
        reload_.reset();
        t_.reset();
        ContentWatch::Clear();
        fs::remove_all(root_);
    }

    // Written with a later time stamp than before, as an editor's save would be.
    void Write(const std::string& rel, const std::string& text) {
        const fs::path file = root_ / rel;
        fs::create_directories(file.parent_path());
        const bool existed = fs::exists(file);
        const auto before = existed ? fs::last_write_time(file) : fs::file_time_type{};
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        written_.push_back(file);
        if (existed) fs::last_write_time(file, before + std::chrono::seconds(1));
    }
    // Two looks: the first sees the change, the second that it has settled.
    bool Poll() {
        reload_->PollNow();
        return reload_->PollNow();
    }
    std::string BoxText() {
        GameObject* box = GameObject::Find("Box");
        auto* probe = box ? box->GetComponent<test::Probe>() : nullptr;
        return probe ? probe->text : "(no box)";
    }

    fs::path root_;
    std::vector<fs::path> written_;
    std::optional<test::TestEngine> t_;
    std::optional<HotReload> reload_;
    std::vector<std::string> reloaded_;
};

TEST_F(HotReloadTest, AnEditedFileTheSceneUsesReloadsIt) {
    EXPECT_FALSE(Poll()) << "nothing changed yet";
    Write("scenes/Other.json", R"({ "objects": [ { "name": "New" } ] })");
    EXPECT_FALSE(Poll()) << "the running scene never read that file";
    EXPECT_TRUE(reloaded_.empty());

    Write("prefabs/Box.json", With(kBox, "two"));
    Write("sprites/lamp.svg", With(kLamp, "250"));
    EXPECT_FALSE(reload_->PollNow()) << "a file just written waits a poll to settle";
    EXPECT_TRUE(reload_->PollNow());
    EXPECT_EQ(BoxText(), "two");
    EXPECT_FLOAT_EQ(SpriteRenderer::Info("lamp").worldSize.x, 2.5f);
    EXPECT_EQ(reloaded_, std::vector<std::string>{"Room"});
    EXPECT_TRUE(reload_->errors().empty());

    // By hand, with nothing changed, the scene starts again as it is; an edit is taken up at once.
    GameObject::Find("Box")->GetComponent<test::Probe>()->text = "moved on";
    EXPECT_TRUE(reload_->Reload());
    EXPECT_EQ(BoxText(), "two");
    Write("prefabs/Box.json", With(kBox, "three"));
    EXPECT_TRUE(reload_->Reload());
    EXPECT_EQ(BoxText(), "three");
    EXPECT_FALSE(Poll()) << "taken up already";
}

struct BrokenCase {
    const char* file;
    const char* broken;
};

class BrokenFileTest : public HotReloadTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFileTest, KeepsTheLastGoodSceneWithTheErrorUntilMended) {
    const BrokenCase c = GetParam();
    Scene* running = SceneManager::GetActiveScene();
    GameObject::Find("Box")->GetComponent<test::Probe>()->text = "still running";
    Write("prefabs/Box.json", With(kBox, "mended"));
    Write(c.file, c.broken);
    LogCapture log;
    EXPECT_FALSE(Poll());
    EXPECT_EQ(SceneManager::GetActiveScene(), running);
    EXPECT_EQ(BoxText(), "still running");
    EXPECT_FLOAT_EQ(SpriteRenderer::Info("lamp").worldSize.x, 1.0f);
    ASSERT_FALSE(reload_->errors().empty());
    EXPECT_NE(reload_->errors()[0].find(fs::path(c.file).filename().string()), std::string::npos)
        << reload_->errors()[0];
    EXPECT_TRUE(log.Contains("the last good one stays"));

    // On screen: a red band over the top of the picture.
    std::string error;
    auto painter = Painter::CreateOffscreen(540, 960, PainterDef{}, error);
    ASSERT_TRUE(painter) << error;
    Painter* p = painter.get();
    t_->engine().System<RenderSystem>().SetPainter(std::move(painter));
    t_->Step();
    const Pixel top = p->ReadPixel(3, 3);
    EXPECT_GT(top.r, 100);
    EXPECT_LT(top.g, 60);

    // Mended, every pending change is taken up at once and the error goes.
    Write("scenes/Room.json", kRoom);
    Write("sprites/lamp.svg", With(kLamp, "100"));
    Write("prefabs/Box.json", With(kBox, "mended"));
    EXPECT_TRUE(Poll());
    EXPECT_EQ(BoxText(), "mended");
    EXPECT_TRUE(reload_->errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenFileTest,
                         ::testing::Values(BrokenCase{"scenes/Room.json", "{ \"objects\": [ "},
                                           BrokenCase{"sprites/lamp.svg", "<svg width=\"big\"></svg>"},
                                           BrokenCase{"prefabs/Box.json",
                                                      R"({ "components": [ { "type": "NoSuchThing" } ] })"}));

}  // namespace
}  // namespace tw
