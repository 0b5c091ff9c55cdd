// The room: which decorations stand in it and which the list offers for a save, buying with coins,
// and earning with a rewarded video that may not pay.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfig.h"
#include "game/ui/PanelBars.h"
#include "game/ui/PanelDeco.h"
#include "tests/game/ui/ScreensFixture.h"

namespace tw {
namespace {

using test::ScreensTest;

// Builds a save list of size flags with the first count set to 1: Owned(3, 10) is 1, 1, 1 and
// seven zeros. A count above size fills the list and stops there.
std::vector<int32_t> Owned(int count, int size) {
    std::vector<int32_t> list(static_cast<size_t>(size), 0);
    for (int i = 0; i < count && i < size; ++i) list[static_cast<size_t>(i)] = 1;
    return list;
}

class RoomDecorationTest : public ScreensTest {
protected:
    // Keeps the popup in deco, which InRoom and the tests read; it is null until this has run.
    // Frames then pass so that the popup can settle before its contents are read.
    PanelDeco* Open() {
        deco = ui->ShowPopup<PanelDeco>();
        Frames();
        return deco;
    }
    static std::string TextOf(GameObject* go) { return go->GetComponent<Text>()->text; }
    // The entry helpers rest on child order in the scene: 0 is the picture, 1 the title, and child
    // 1 of child 2 the button label. Moving a child there means changing the index here.
    std::string Title(GameObject* entry) { return TextOf(entry->transform()->GetChild(1)->gameObject()); }
    std::string Label(GameObject* entry) {
        return TextOf(entry->transform()->GetChild(2)->GetChild(1)->gameObject());
    }
    std::string Picture(GameObject* entry) {
        return entry->transform()->GetChild(0)->gameObject()->GetComponent<Image>()->sprite;
    }
    // Each activeSelf adds 0 or 1, over the coin and the video decorations together.
    int InRoom() const {
        int n = 0;
        for (const auto& go : deco->LstDeco_RoomCoin) n += go->activeSelf();
        for (const auto& go : deco->LstDeco_RoomAds) n += go->activeSelf();
        return n;
    }
    PanelDeco* deco = nullptr;
};

TEST_F(RoomDecorationTest, TheAuthoredListsMatchTheSave) {
    StartMain();
    Open();
    // One index picks the decoration, its icon and its price, so the lists must agree in length
    // with each other and with the limits in GameConfig.
    EXPECT_EQ(deco->LstDeco_RoomCoin.size(), static_cast<size_t>(GameConfig::MAX_Deco_Room_Coin));
    EXPECT_EQ(deco->LstIcon_RoomCoin.size(), deco->LstDeco_RoomCoin.size());
    EXPECT_EQ(deco->Price_Deco_Coin.size(), deco->LstDeco_RoomCoin.size());
    EXPECT_EQ(deco->LstDeco_RoomAds.size(), static_cast<size_t>(GameConfig::MAX_Deco_Room_Ads));
    EXPECT_EQ(deco->LstIcon_RoomAds.size(), deco->LstDeco_RoomAds.size());
    for (size_t i = 1; i < deco->Price_Deco_Coin.size(); ++i)
        EXPECT_GT(deco->Price_Deco_Coin[i], deco->Price_Deco_Coin[i - 1]) << "prices rise along the list";
}

TEST_F(RoomDecorationTest, TheRoomAndTheOffersFollowTheSave) {
    struct Case {
        std::vector<int32_t> coin, ads;
        int coinOffer, adsOffer;  // -1: the entry is hidden
        const char *coinTitle, *coinLabel, *adsTitle;
        bool listButton;
        int inRoom;
    };
    // With index 1 cleared the flags are 1, 0, 1 and then zeros: two decorations stand in the room
    // and index 1 is offered, although index 2 is owned.
    std::vector<int32_t> gap = Owned(3, 10);
    gap[1] = 0;  // bought out of order (an older save): the lowest missing one comes first
    // inRoom is the sum of both lists, such as 3 + 1 = 4 in the second row and 10 + 4 = 14 in the
    // fourth; with all 15 owned nothing is left to offer and the list button goes too.
    const Case cases[] = {
        {Owned(0, 10), Owned(0, 5), 0, 0, "Place the rug", "100", "Place the globe", true, 0},
        {Owned(3, 10), Owned(1, 5), 3, 1, "Place the lamp", "350", "Place the aquarium", true, 4},
        {gap, Owned(0, 5), 1, 0, "Place the plant", "150", "Place the globe", true, 2},
        {Owned(10, 10), Owned(4, 5), -1, 4, "", "", "Place the rocket", true, 14},
        {Owned(10, 10), Owned(5, 5), -1, -1, "", "", "", false, 15},
    };
    StartMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "coin offer " << c.coinOffer << ", video offer " << c.adsOffer);
        SaveLoadData::Data.LstDeco_Room_Coin = c.coin;
        SaveLoadData::Data.LstDeco_Room_Ads = c.ads;
        ui->ClearPopup();
        Open();
        EXPECT_FALSE(deco->PanelDecoList->activeSelf());
        EXPECT_FALSE(deco->PanelNoughEnoughtPieces->activeSelf());
        EXPECT_EQ(deco->BtnDecoList->activeSelf(), c.listButton);
        EXPECT_EQ(InRoom(), c.inRoom);
        for (size_t i = 0; i < c.coin.size(); ++i) EXPECT_EQ(deco->LstDeco_RoomCoin[i]->activeSelf(), c.coin[i] == 1);
        GameObject* coin = deco->ItemDecoList_Coin.Get();
        GameObject* ads = deco->ItemDecoList_Ads.Get();
        EXPECT_EQ(coin->activeSelf(), c.coinOffer >= 0);
        EXPECT_EQ(ads->activeSelf(), c.adsOffer >= 0);
        // Keeps out the offer of -1, which cast to size_t would index far past the end of the icon
        // list.
        if (c.coinOffer >= 0) {
            EXPECT_EQ(deco->indexBtnCoin, c.coinOffer);
            EXPECT_EQ(Title(coin), c.coinTitle);
            EXPECT_EQ(Label(coin), c.coinLabel);
            EXPECT_EQ(Picture(coin), deco->LstIcon_RoomCoin[static_cast<size_t>(c.coinOffer)]);
        }
        if (c.adsOffer >= 0) {
            EXPECT_EQ(deco->indexBtnAds, c.adsOffer);
            EXPECT_EQ(Title(ads), c.adsTitle);
            EXPECT_EQ(Label(ads), "Watch");
        }
    }
}

TEST_F(RoomDecorationTest, BuyingWithCoinsChecksTheBalanceFirst) {
    struct Case {
        int coins;
        bool bought;
    } cases[] = {{99, false}, {100, true}, {250, true}};
    StartMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // Starts from a fresh save, or the rug bought in the second row would still be owned in
        // the third.
        SaveLoadData::Data = SaveLoadData();
        SaveLoadData::Data.Coin = c.coins;
        // Stored now because a refused purchase may write nothing, and the reload below must still
        // find 99 coins.
        SaveLoadData::SaveData();
        ui->ClearPopup();
        Open();
        Press(deco, "Panel/BtnDecoList");
        ASSERT_TRUE(deco->PanelDecoList->activeSelf());
        Press(deco, "Panel/PanelDecoList/Frame/ItemDecoList_Coin/BtnBuy");
        // The first decoration costs 100, so 99 coins stay 99, 100 become 0 and 250 become 150.
        const int left = c.bought ? c.coins - 100 : c.coins;
        EXPECT_EQ(SaveLoadData::Data.Coin, left);
        EXPECT_EQ(deco->TxtPiece->text, std::to_string(left));  // rewritten through Coin_Change
        EXPECT_EQ(SaveLoadData::Data.LstDeco_Room_Coin[0], c.bought ? 1 : 0);
        EXPECT_EQ(deco->LstDeco_RoomCoin[0]->activeSelf(), c.bought);
        EXPECT_EQ(deco->PanelNoughEnoughtPieces->activeSelf(), !c.bought);
        EXPECT_EQ(deco->PanelDecoList->activeSelf(), !c.bought);  // a purchase closes the list
        EXPECT_EQ(Title(deco->ItemDecoList_Coin.Get()), c.bought ? "Place the plant" : "Place the rug");
        // Saved at once.
        SaveLoadData::LoadData();
        // LoadData has replaced the values in memory, so these come from the stored save.
        EXPECT_EQ(SaveLoadData::Data.LstDeco_Room_Coin[0], c.bought ? 1 : 0);
        EXPECT_EQ(SaveLoadData::Data.Coin, left);
        if (!c.bought) {
            Press(deco, "Panel/PanelNoughEnoughtPieces/Frame/BtnOk");
            EXPECT_FALSE(deco->PanelNoughEnoughtPieces->activeSelf());
        }
    }
}

// Adds the parameter to the room fixture, so each entry of kVideoEndings runs as its own test
// through INSTANTIATE_TEST_SUITE_P.
class RoomVideoTest : public RoomDecorationTest, public ::testing::WithParamInterface<test::VideoEnding> {};

TEST_P(RoomVideoTest, AVideoDecorationComesOnlyWithAFinishedVideo) {
    const test::VideoEnding c = GetParam();
    StartServices(c.Settings());
    StartMain();
    ui->ClearPopup();
    Open();
    Press(deco, "Panel/BtnDecoList");
    Press(deco, "Panel/PanelDecoList/Frame/ItemDecoList_Ads/BtnBuy");
    // Gives the video time to reach its ending, since the reward depends on how it ends.
    Seconds(2.5f);
    EXPECT_EQ(SaveLoadData::Data.LstDeco_Room_Ads[0], c.rewarded ? 1 : 0);
    EXPECT_EQ(deco->LstDeco_RoomAds[0]->activeSelf(), c.rewarded);
    EXPECT_EQ(deco->PanelDecoList->activeSelf(), !c.rewarded);  // without a reward the list stays
    EXPECT_EQ(Title(deco->ItemDecoList_Ads.Get()), c.rewarded ? "Place the aquarium" : "Place the globe");
}

INSTANTIATE_TEST_SUITE_P(VideoEndings, RoomVideoTest, ::testing::ValuesIn(test::kVideoEndings),
                         test::VideoEndingName);

TEST_F(RoomDecorationTest, OpenedFromHomeTheMapAndTheTopBar) {
    SaveLoadData::Data.OpenGameCount = 1;
    SaveLoadData::SaveData();
    StartMain();
    Frames();
    Press(ui->GetPopup<PanelHome>(), "Panel/BtnDeco");
    EXPECT_TRUE(Shown<PanelDeco>());
    // Closes the room first, so the next check can only pass through the button pressed after it.
    ui->ClearPopup();
    Press(ui->ShowPopup<PanelSelectMap>(), "Panel/BtnDeco");
    EXPECT_TRUE(Shown<PanelDeco>());
    ui->ClearPopup();
    Press(ui->PanelTop.Get(), "Bar/BtnPanelDeco");
    EXPECT_TRUE(Shown<PanelDeco>());
}

}  // namespace
}  // namespace tw
