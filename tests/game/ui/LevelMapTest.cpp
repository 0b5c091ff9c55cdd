// The level map: its buttons for a given save, choosing and playing a level, building the piece
// decorations in order, the reward cones, the page strip, and the ways off the map.
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/Replay.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/ui/MapParts.h"
#include "game/ui/ScrollSnapSelectLevel.h"
#include "tests/game/ui/ScreensFixture.h"

namespace tw {
namespace {

using test::ScreensTest;

class LevelMapTest : public ScreensTest {
protected:
    // Main on a save past the story, the map opened from home and settled.
    PanelSelectMap* OpenMap() {
        SaveLoadData::Data.OpenGameCount = 1;
        SaveLoadData::SaveData();
        StartMain();
        Frames();
        Press(ui->GetPopup<PanelHome>(), "Panel/BtnSelectLevel");
        Seconds(0.5f);
        auto* map = ui->GetPopup<PanelSelectMap>();
        EXPECT_TRUE(Shown<PanelSelectMap>());
        return map;
    }
    // Closes and opens the map again, as the player does on coming back to it.
    void Reopen(PanelSelectMap* map) {
        map->gameObject()->SetActive(false);
        map->gameObject()->SetActive(true);
        Frames();
    }
    static GameObject* Button(PanelSelectMap* map, int level) {
        return map->Content->transform()->GetChild(level)->gameObject();
    }
    static TrafficCone* PieceCone(PanelSelectMap* map, int k) { return map->Lst_TrafficCone_Pieces[k].Get(); }
    static bool Active(const Ref<GameObject>& go) { return go && go->activeSelf(); }
    static bool Active(Component* c) { return c && c->gameObject()->activeSelf(); }
    // What a cone shows: "built", "offer" (its piece button), "video", or "cone" (a bare cone).
    static std::string Looks(TrafficCone* cone) {
        if (Active(cone->Icon.Get()) && !Active(cone->ImgTraffic.Get())) return "built";
        if (Active(cone->ButtonPieces)) return "offer";
        if (Active(cone->ButtonWatchAds)) return "video";
        return "cone";
    }
};

TEST_F(LevelMapTest, ButtonsShowLockedPassedAndCurrentForTheSave) {
    SaveLoadData::Data.LstLevel_Pieces_active[3] = 1;  // level 3 holds a piece, found; level 7's is not
    struct Case {
        int levelMax, level, button;
        const char* background;
        bool locked;
    } cases[] = {
        {0, 0, 0, "map_level_current", false}, {0, 0, 1, "map_level_locked", true},
        {37, 37, 36, "map_level_passed", false}, {37, 37, 37, "map_level_current", false},
        {37, 37, 38, "map_level_locked", true}, {37, 5, 5, "map_level_current", false},
        {37, 5, 37, "map_level_passed", false}, {99, 99, 99, "map_level_current", false},
    };
    auto* map = OpenMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levelMax) + "/" + std::to_string(c.level) + ": " + std::to_string(c.button));
        SaveLoadData::Data.CurrentLevelMax = c.levelMax;
        SaveLoadData::Data.CurrentLevel = c.level;
        Reopen(map);
        GameObject* button = Button(map, c.button);
        auto* level = button->GetComponent<ButtonTestLv>();
        EXPECT_EQ(button->GetComponent<Image>()->sprite, c.background);
        EXPECT_EQ(level->Level, c.button);
        EXPECT_EQ(button->name(), std::to_string(c.button));
        EXPECT_EQ(Active(level->IconLock.Get()), c.locked);
        EXPECT_EQ(Active(level->TxtLevel.Get()), !c.locked);
        EXPECT_EQ(level->TxtLevel->text, std::to_string(c.button + 1));
    }
    // Piece markers: found, still to find, and none on a level without a piece.
    const GameManager* game = GameManager::Instance;
    ASSERT_NE(game, nullptr);
    auto marker = [&](int level) { return Button(map, level)->transform()->GetChild(2)->gameObject(); };
    EXPECT_EQ(marker(3)->GetComponent<Image>()->sprite, game->Piece_Active);
    EXPECT_EQ(marker(7)->GetComponent<Image>()->sprite, game->Piece_Off);
    EXPECT_TRUE(marker(3)->activeSelf() && marker(7)->activeSelf());
    EXPECT_FALSE(marker(0)->activeSelf());
    // The bottom bar's play button names the highest open level; the hero stands at the chosen one.
    EXPECT_EQ(map->TxtLevelButtonPlay->text, "LV.100");
    const Vector3 hero = map->Player->transform()->position(), at = Button(map, 99)->transform()->position();
    EXPECT_NEAR(hero.x, at.x, 1.0f);
    EXPECT_GT(hero.y, at.y);
    // It wears the skin the player wears, and changes with it.
    ASSERT_NE(map->Player->skeleton(), nullptr);
    EXPECT_EQ(map->Player->skeleton()->skin()->name, "skin0");
    SaveLoadData::Data.IdSkinCharacter = 3;
    EventDispatcherExtension::PostEvent(EventID::Hero_Init_Skin);
    EXPECT_EQ(map->Player->skeleton()->skin()->name, "skin3");
}

TEST_F(LevelMapTest, ALockedLevelIgnoresPressesAnOpenOneIsPlayedThroughTheLoadingOverlay) {
    SaveLoadData::Data.CurrentLevelMax = 12;
    SaveLoadData::Data.CurrentLevel = 12;
    auto* map = OpenMap();
    Press(map, "Panel/Map/Scroll/Content/13");
    EXPECT_EQ(SaveLoadData::Data.CurrentLevel, 12);
    EXPECT_FALSE(Active(map->PanelPlay));

    Press(map, "Panel/Map/Scroll/Content/4");
    EXPECT_EQ(SaveLoadData::Data.CurrentLevel, 4);
    EXPECT_TRUE(Active(map->PanelPlay));
    EXPECT_EQ(map->TxtLevelPanelPlay->text, "LEVEL 5");
    EXPECT_EQ(Button(map, 4)->GetComponent<Image>()->sprite, "map_level_current");
    SaveLoadData stored = SaveLoadData::Data;
    SaveLoadData::LoadData();
    EXPECT_EQ(SaveLoadData::Data.CurrentLevel, 4);  // the choice is saved
    SaveLoadData::Data = stored;

    Press(map, "Panel/PanelPlay/Box/BtnClose");
    EXPECT_FALSE(Active(map->PanelPlay));
    Press(map, "Panel/Map/Scroll/Content/4");
    Press(map, "Panel/PanelPlay/Box/BtnPlay");
    Seconds(2.0f);
    EXPECT_EQ(SceneName(), "Level 4");
    EXPECT_FALSE(Shown<PanelSelectMap>());
}

TEST_F(LevelMapTest, ThePlayButtonPlaysTheHighestOpenLevelAndAChoiceStopsAtTheLastLevel) {
    SaveLoadData::Data.CurrentLevelMax = 9;
    SaveLoadData::Data.CurrentLevel = 9;
    auto* map = OpenMap();
    Press(map, "Panel/Map/Scroll/Content/2");
    Press(map, "Panel/BottomBar/BtnPlay");  // not the selected level
    Seconds(2.0f);
    EXPECT_EQ(SceneName(), "Level 9");

    // A button numbered past the last level (a map with more buttons than levels) plays the last one.
    SaveLoadData::Data.CurrentLevelMax = GameConfig::MAX_LEVEL;
    ui->ClearPopup();
    ui->ShowPopup<PanelSelectMap>();
    auto* past = Button(map, 99)->GetComponent<ButtonTestLv>();
    past->InitButtonLevel(GameConfig::MAX_LEVEL);
    past->ButtonSelectlv();
    EXPECT_EQ(SaveLoadData::Data.CurrentLevel, GameConfig::MAX_LEVEL - 1);
}

TEST_F(LevelMapTest, PieceDecorationsAreBuiltInOrderWithEnoughPieces) {
    SaveLoadData::Data.CountPieces = 2;  // the first decoration's price
    SaveLoadData::Data.CurrentLevelMax = SaveLoadData::Data.CurrentLevel = 30;  // the cone is out of view
    auto* map = OpenMap();
    ASSERT_EQ(map->Lst_TrafficCone_SpricePieces[0], 2);
    EXPECT_EQ(Looks(PieceCone(map, 0)), "offer");
    EXPECT_EQ(Looks(PieceCone(map, 1)), "cone");  // only the first unbuilt one offers its button
    EXPECT_EQ(PieceCone(map, 0)->TxtSpricePieces->text, "2");
    EXPECT_TRUE(Active(map->ButtonBuildSelectMap));
    EXPECT_TRUE(Active(map->WarningButtonBuildSelectMap));
    EXPECT_GT(map->horizontalNormalizedPosition, 0);

    // The shortcut scrolls to the cone and opens the build panel with the price.
    const float before = map->Scroll->anchoredPosition().y;
    Press(map, "Panel/BottomBar/BtnBuild");
    EXPECT_TRUE(Active(map->PanelBuild));
    EXPECT_EQ(map->TxtPiecesPanelBuild->text, "2");
    Seconds(0.6f);
    EXPECT_NE(map->Scroll->anchoredPosition().y, before);
    Press(map, "Panel/PanelBuild/Box/BtnBuild");
    EXPECT_FALSE(Active(map->PanelBuild));
    EXPECT_EQ(SaveLoadData::Data.CountPieces, 0);
    EXPECT_EQ(map->TxtPiece->text, "0");  // Piece_Change was posted
    EXPECT_EQ(SaveLoadData::Data.LstDeco_SelectMap_Pieces[0], 1);
    EXPECT_TRUE(Active(PieceCone(map, 0)->VFXBuild));
    EXPECT_EQ(Looks(PieceCone(map, 0)), "built");
    EXPECT_EQ(Looks(PieceCone(map, 1)), "offer");  // the next one is offered, without the badge
    EXPECT_FALSE(Active(map->WarningButtonBuildSelectMap));
    SaveLoadData stored = SaveLoadData::Data;
    SaveLoadData::LoadData();
    EXPECT_EQ(SaveLoadData::Data.LstDeco_SelectMap_Pieces[0], 1);
    SaveLoadData::Data = stored;

    // Pieces won in levels show on the next visit: the badge comes back.
    SaveLoadData::Data.CountPieces = 3;
    Reopen(map);
    EXPECT_TRUE(Active(map->WarningButtonBuildSelectMap));
    EXPECT_EQ(Looks(PieceCone(map, 0)), "built");
}

TEST_F(LevelMapTest, TooFewPiecesOpenTheNotEnoughPanelAndBuildNothing) {
    SaveLoadData::Data.CountPieces = 1;
    auto* map = OpenMap();
    EXPECT_TRUE(Active(map->ButtonBuildSelectMap));
    EXPECT_FALSE(Active(map->WarningButtonBuildSelectMap));
    EXPECT_FALSE(map->BtnBuildSelectMap);
    Press(map, "Panel/Map/Scroll/Cones/Piece0/ButtonPieces");
    EXPECT_TRUE(Active(map->PanelNotEnoughtBuild));
    EXPECT_FALSE(Active(map->PanelBuild));
    Press(map, "Panel/PanelNotEnoughtBuild/Box/BtnOk");
    EXPECT_FALSE(Active(map->PanelNotEnoughtBuild));
    Press(map, "Panel/BottomBar/BtnBuild");  // the shortcut shows the same
    EXPECT_TRUE(Active(map->PanelNotEnoughtBuild));
    EXPECT_EQ(SaveLoadData::Data.CountPieces, 1);

    // Pieces spent elsewhere after the build panel opened: the build does nothing and the panel closes.
    SaveLoadData::Data.CountPieces = 2;
    PieceCone(map, 0)->BtnBuyPieces();
    ASSERT_TRUE(Active(map->PanelBuild));
    SaveLoadData::Data.CountPieces = 1;
    Press(map, "Panel/PanelBuild/Box/BtnBuild");
    EXPECT_FALSE(Active(map->PanelBuild));
    EXPECT_EQ(SaveLoadData::Data.CountPieces, 1);
    EXPECT_EQ(SaveLoadData::Data.LstDeco_SelectMap_Pieces[0], 0);
    EXPECT_EQ(Looks(PieceCone(map, 0)), "offer");
}

TEST_F(LevelMapTest, BuiltDecorationsShowTheirPicturesAndLaterOnesABareCone) {
    SaveLoadData::Data.LstDeco_SelectMap_Pieces = {1, 1, 0, 0, 0, 0};
    SaveLoadData::Data.LstDeco_SelectMap_Rewards = {0, 1, 0, 0};
    auto* map = OpenMap();
    const char* pieces[] = {"built", "built", "offer", "cone", "cone", "cone"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Looks(PieceCone(map, k)), pieces[k]) << k;
    EXPECT_EQ(PieceCone(map, 0)->Icon->sprite, map->Lst_Spr_Deco_Pieces[0]);
    const char* rewards[] = {"video", "built", "video", "video"};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Looks(map->Lst_TrafficCone_Ads[k].Get()), rewards[k]) << k;
    // Everything built: no shortcut.
    SaveLoadData::Data.LstDeco_SelectMap_Pieces = {1, 1, 1, 1, 1, 1};
    map->InitTrafficCone_Pieces();
    EXPECT_FALSE(Active(map->ButtonBuildSelectMap));
}

TEST_F(LevelMapTest, ARewardConeOpensAfterAWatchedVideoOnly) {
    AdsSettings settings = test::FastSettings();
    settings.mediation.Of(AdKind::Rewarded).rewardRate = 0;
    StartServices(settings);
    auto* map = OpenMap();
    TrafficCone* cone = map->Lst_TrafficCone_Ads[2].Get();
    Press(map, "Panel/Map/Scroll/Cones/Reward2/ButtonWatchAds");
    Seconds(2.0f);  // the video closes without its reward
    EXPECT_EQ(SaveLoadData::Data.LstDeco_SelectMap_Rewards[2], 0);
    EXPECT_EQ(Looks(cone), "video");

    AdsSettings::Set(test::FastSettings());
    Seconds(1.0f);  // the next video loads
    Press(map, "Panel/Map/Scroll/Cones/Reward2/ButtonWatchAds");
    Seconds(2.0f);
    EXPECT_EQ(SaveLoadData::Data.LstDeco_SelectMap_Rewards[2], 1);
    EXPECT_EQ(Looks(cone), "built");
    EXPECT_TRUE(Active(cone->VFXBuild));
    EXPECT_EQ(SaveLoadData::Data.CountPieces, 0);  // a reward decoration gives nothing else
}

TEST_F(LevelMapTest, ThePageStripOpensOnTheCurrentLevelsPageAndStopsAtTheEnds) {
    struct Case {
        int level, page;
        bool left, right;
    } cases[] = {{0, 0, false, true}, {19, 0, false, true}, {45, 2, true, true},
                 {85, 4, true, false}, {100, 4, true, false}};
    auto* map = OpenMap();
    ScrollSnapSelectLevel* strip = map->PageStrip.Get();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->NumOfPage, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SaveLoadData::Data.CurrentLevel = c.level;
        Reopen(map);
        Seconds(1.0f);
        EXPECT_EQ(strip->PageMoveTo, c.page);
        EXPECT_EQ(Active(strip->ButtonLeft), c.left);
        EXPECT_EQ(Active(strip->ButtonRight), c.right);
        EXPECT_NEAR(strip->Scroll->horizontalNormalizedPosition(), 0.25f * c.page, 0.001f);
        EXPECT_EQ(strip->GroupIndex->GetChild(c.page)->gameObject()->GetComponent<Image>()->sprite, "map_dot_on");
    }
    // Paging at the ends goes no further; a page chosen on the strip scrolls the map there.
    SaveLoadData::Data.CurrentLevel = 0;
    Reopen(map);
    strip->ButtonBackLeft();
    EXPECT_EQ(strip->PageMoveTo, 0);
    strip->ButtonBackRight();
    Seconds(1.0f);
    EXPECT_EQ(strip->PageMoveTo, 1);
    EXPECT_TRUE(Active(strip->ButtonLeft));
    for (int i = 0; i < 3; ++i) {  // quick presses add up while the map glides
        strip->ButtonBackRight();
        Frames(16);
    }
    Seconds(1.0f);
    EXPECT_EQ(strip->PageMoveTo, 4);
    strip->ButtonBackRight();  // past the last page: stays
    EXPECT_EQ(strip->PageMoveTo, 4);
    EXPECT_FALSE(Active(strip->ButtonRight));
    const float centre = map->MapScroll->Viewport()->transform()->TransformPoint(
        {0, map->MapScroll->ViewBounds().center().y, 0}).y;
    EXPECT_NEAR(Button(map, 85)->transform()->position().y, centre, 100.0f);

    // A drag past the threshold moves one page on and snaps; a small one snaps back.
    PointerEventData e;
    strip->Scroll->SetHorizontalNormalizedPosition(0.75f);
    strip->OnBeginDrag(e);
    strip->Scroll->SetHorizontalNormalizedPosition(0.70f);
    strip->OnDrag(e);
    strip->OnEndDrag(e);
    Seconds(1.0f);
    EXPECT_EQ(strip->PageMoveTo, 2);
    strip->OnBeginDrag(e);
    strip->Scroll->SetHorizontalNormalizedPosition(0.51f);
    strip->OnDrag(e);
    strip->OnEndDrag(e);
    Seconds(1.0f);
    EXPECT_EQ(strip->PageMoveTo, 2);
    EXPECT_NEAR(strip->Scroll->horizontalNormalizedPosition(), 0.5f, 0.001f);
}

TEST_F(LevelMapTest, AStripOfOnePageShowsThatPage) {
    GameObject* go = GameObject::Create("Strip");
    go->SetActive(false);
    go->AddComponent<RectTransform>();
    auto* strip = go->AddComponent<ScrollSnapSelectLevel>();
    GameObject* left = GameObject::Create("Left");
    GameObject* right = GameObject::Create("Right");
    strip->ButtonLeft = left;
    strip->ButtonRight = right;
    GameObject* dots = GameObject::Create("Dots");
    GameObject::Create("Dot", dots->transform())->AddComponent<Image>();
    strip->GroupIndex = dots->transform();
    strip->SpriteOn = "on";
    strip->NumOfPage = 0;
    SaveLoadData::Data.CurrentLevel = 45;
    go->SetActive(true);
    t.Step();
    EXPECT_EQ(strip->LengOfSroll, 0.0f);
    EXPECT_EQ(strip->PageMoveTo, 0);
    EXPECT_EQ(strip->PageAt(0.7f), 0);
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    PointerEventData e;
    strip->OnBeginDrag(e);
    strip->OnDrag(e);
    strip->OnEndDrag(e);
    strip->ButtonBackRight();
    t.Step(10);
    EXPECT_EQ(strip->PageMoveTo, 0);
    EXPECT_EQ(dots->transform()->GetChild(0)->gameObject()->GetComponent<Image>()->sprite, "on");
}

TEST_F(LevelMapTest, LeavingTheMapAlwaysLandsHome) {
    auto* map = OpenMap();
    Press(map, "Panel/BtnBack");
    Frames();
    EXPECT_TRUE(Shown<PanelHome>());
    EXPECT_FALSE(Shown<PanelSelectMap>());
    EXPECT_EQ(GamePopup::NumberPopupShow(), 1);
    // From the end of a level: the win and lose popups open the map, and back leads home.
    EnterLevel(0);
    for (int popup = 0; popup < 2; ++popup) {
        SCOPED_TRACE(popup);
        ui->ClearPopup();
        if (popup == 0) {
            Press(ui->ShowPopup<PanelWin>(), "Panel/BtnHome");
        } else {
            Press(ui->ShowPopup<PanelLose>(), "Panel/BtnHome");
        }
        Seconds(0.5f);
        ASSERT_TRUE(Shown<PanelSelectMap>());
        EXPECT_EQ(GamePopup::NumberPopupShow(), 1);
        Press(map, "Panel/BtnBack");
        Frames();
        EXPECT_TRUE(Shown<PanelHome>());
        EXPECT_EQ(GamePopup::NumberPopupShow(), 1);
    }
}

TEST_F(LevelMapTest, AReplayFromHomeOpensTheMapScrollsAndPlaysAPassedLevel) {
    SaveLoadData::Data.CurrentLevelMax = 30;
    SaveLoadData::Data.CurrentLevel = 30;
    SaveLoadData::Data.OpenGameCount = 1;
    SaveLoadData::SaveData();
    Replay replay;
    std::string error;
    ASSERT_TRUE(Replay::Load(Content::Path("replays/map_choose_passed_level.json"), replay, error)) << error;
    const int length = replay.length();
    StartMain();
    t.engine().System<ReplayPlayer>().Play(std::move(replay));
    // The map's scroll once it has settled on the current level, and when the level was chosen.
    int mapFrames = 0;
    float settled = 0, chosen = 0;
    for (int frame = 0; frame < length + 240 && SceneName() == "Main"; ++frame) {
        Frames();
        if (!Shown<PanelSelectMap>()) continue;
        const float y = ui->GetPopup<PanelSelectMap>()->Scroll->anchoredPosition().y;
        if (++mapFrames == 20) settled = y;
        chosen = y;
    }
    EXPECT_GT(mapFrames, 20);
    EXPECT_NEAR(chosen - settled, 300.0f, 20.0f);  // the drag moved the map with the finger
    EXPECT_EQ(SaveLoadData::Data.CurrentLevel, 27);
    EXPECT_EQ(SceneName(), "Level 27");
    EXPECT_EQ(SaveLoadData::Data.CurrentLevelMax, 30);
}

}  // namespace
}  // namespace tw
