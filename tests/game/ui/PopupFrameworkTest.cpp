#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/services/NetworkReachability.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BuildSettings.h"
#include "game/core/SaveLoadData.h"
#include "game/ui/SuperImage.h"
#include "game/ui/UiManager.h"
#include "tests/support/TestEngine.h"

namespace tw {

// Three screens for the fixture: A and B with show/hide clips, C without an animator.
class PopupA : public GamePopup {
public:
    static void Reflect(TypeInfo<PopupA>& t) { t.Base<GamePopup>(); }
};
class PopupB : public GamePopup {
public:
    static void Reflect(TypeInfo<PopupB>& t) { t.Base<GamePopup>(); }
};
class PopupC : public GamePopup {
public:
    static void Reflect(TypeInfo<PopupC>& t) { t.Base<GamePopup>(); }
};
REGISTER_COMPONENT(PopupA);
REGISTER_COMPONENT(PopupB);
REGISTER_COMPONENT(PopupC);

namespace {

class PopupFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        GamePopup::currentPopups.clear();
        ASSERT_TRUE(SceneManager::LoadSceneNow("PopupStage"));
        ui = UiManager::Instance;
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override { GamePopup::currentPopups.clear(); }
    bool OverlayShown() const { return ui->superImage->gameObject()->activeSelf(); }
    bool Visible(GamePopup* p) const { return p->gameObject()->activeSelf(); }

    test::TestEngine t;
    UiManager* ui = nullptr;
};

TEST_F(PopupFrameworkTest, StackEdgeCases) {
    // A, then B hiding A, then hide B: A is back on top with the overlay it wanted.
    auto* a = ui->ShowPopup<PopupA>({}, {}, true, true);
    auto* b = ui->ShowPopup<PopupB>({}, {}, true, false);
    EXPECT_FALSE(Visible(a));
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(GamePopup::CurrentPopup(), b);
    b->Hide();
    EXPECT_TRUE(Visible(a));
    EXPECT_FALSE(Visible(b));
    EXPECT_EQ(GamePopup::CurrentPopup(), a);
    EXPECT_TRUE(OverlayShown());

    // B with "hide the previous" off leaves A visible under it.
    ui->ShowPopup<PopupB>({}, {}, false, true);
    EXPECT_TRUE(Visible(a));
    EXPECT_EQ(GamePopup::NumberPopupShow(), 2);

    // Hide called on a popup that is not the top closes the top and skips the caller's callback.
    int aClosed = 0;
    a->closeCallback = [&] { ++aClosed; };
    a->Hide();
    EXPECT_EQ(GamePopup::CurrentPopup(), a);
    EXPECT_FALSE(Visible(b));
    EXPECT_EQ(aClosed, 0);

    // HasShowPopup of a type never shown is false and creates nothing.
    EXPECT_FALSE(ui->HasShowPopup<PopupC>());
    EXPECT_EQ(ui->gamePopups.count("PopupC"), 0u);

    // ClearPopup without a current popup hides the overlay and leaves the stack.
    ui->currentPopup = nullptr;
    ui->ClearPopup();
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(GamePopup::NumberPopupShow(), 1);

    // ClearPopup with one deactivates everything and empties the stack.
    ui->ShowPopup<PopupC>();
    ui->ClearPopup();
    EXPECT_FALSE(GamePopup::IsHavePopupOpen());
    EXPECT_FALSE(Visible(a));
}

TEST_F(PopupFrameworkTest, PopupsAreMadeOnceAndLoadedHidden) {
    auto* c = ui->LoadPopup<PopupC>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(Visible(c));
    EXPECT_EQ(ui->GetPopup<PopupC>(), c);
    EXPECT_EQ(ui->ShowPopup<PopupC>(), c);
    EXPECT_TRUE(ui->HasShowPopup<PopupC>());
    // The overlay sits right under the popup it serves.
    auto& siblings = c->transform()->parent()->children();
    EXPECT_EQ(siblings.back(), c->transform());
    EXPECT_EQ(siblings[siblings.size() - 2], ui->superImage->transform());
}

TEST_F(PopupFrameworkTest, HideClipClosesThePopupEvenWhenTheLevelIsPaused) {
    auto* a = ui->ShowPopup<PopupA>();
    int ended = 0, closed = 0;
    a->closeCallback = [&] { ++closed; };
    Time::timeScale = 0;
    a->DefaultClosePopup([&] { ++ended; });
    EXPECT_TRUE(Visible(a));  // the clip finishes the close
    t.StepSeconds(0.5f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Visible(a));
    EXPECT_FALSE(GamePopup::IsHavePopupOpen());
    // Without an animator the close is immediate.
    auto* c = ui->ShowPopup<PopupC>();
    c->DefaultClosePopup();
    EXPECT_FALSE(Visible(c));
}

TEST_F(PopupFrameworkTest, NoConnectionNoticeFollowsReachability) {
    NetworkReachability::SetReachable(false);
    t.Step();
    EXPECT_TRUE(ui->NotInternet->activeSelf());
    NetworkReachability::SetReachable(true);
    t.Step();
    EXPECT_FALSE(ui->NotInternet->activeSelf());
}

TEST(VideoCaptureMode, OnlyASettingTurnsItOnAndItOpensEverything) {
    for (bool on : {false, true}) {
        auto file = std::filesystem::temp_directory_path() / "tapwalk_build_settings.json";
        std::ofstream(file) << (on ? R"({"VideoCaptureMode": true})" : R"({})");
        ASSERT_TRUE(BuildSettings::LoadFile(file));
        SaveLoadData::Data = SaveLoadData();
        test::TestEngine t;
        GamePopup::currentPopups.clear();
        ASSERT_TRUE(SceneManager::LoadSceneNow("PopupStage"));
        t.Step();
        EXPECT_EQ(UiManager::Instance->ModeQuayVideo, on);
        EXPECT_EQ(SaveLoadData::Data.CurrentLevelMax, on ? 99 : 0);
        EXPECT_EQ(SaveLoadData::Data.Coin, on ? 9999 : 0);
        BuildSettings::Reset();
        std::filesystem::remove(file);
    }
}

TEST(SuperImage, FrameAroundTheHoleOrAPlainRectangle) {
    test::TestEngine t;
    GameObject* root = GameObject::Create("Overlay");
    auto* rect = root->AddComponent<RectTransform>();
    rect->SetSizeDelta({100, 200});
    auto* overlay = root->AddComponent<SuperImage>();
    UiMesh mesh;
    overlay->OnPopulateMesh(mesh, rect->rect(), Color::black());
    EXPECT_EQ(mesh.indices.size(), 6u);  // plain rectangle
    GameObject* holeObject = GameObject::Create("Hole", root->transform());
    auto* hole = holeObject->AddComponent<RectTransform>();
    hole->SetSizeDelta({20, 40});
    hole->SetAnchoredPosition({10, 0});
    overlay->UpdateVertices(hole, {2, 0, 0, 0});
    overlay->OnPopulateMesh(mesh, rect->rect(), Color::black());
    ASSERT_EQ(mesh.vertices.size(), 8u);
    EXPECT_EQ(mesh.indices.size(), 24u);  // four bands
    // Corner 4 is the hole's lower-left, moved by its anchored position and the left margin.
    EXPECT_NEAR(mesh.vertices[4].position.x, -10 + 10 + 2, 1e-4);
    EXPECT_NEAR(mesh.vertices[4].position.y, -20, 1e-4);
    // Taps pass through the hole, not through the frame.
    EXPECT_FALSE(overlay->IsRaycastLocationValid({5, 0}));
    EXPECT_TRUE(overlay->IsRaycastLocationValid({-40, 0}));
    hole->SetSizeDelta({0, 0});  // a hole of no size is no hole
    overlay->OnPopulateMesh(mesh, rect->rect(), Color::black());
    EXPECT_EQ(mesh.indices.size(), 6u);
}

}  // namespace
}  // namespace tw
