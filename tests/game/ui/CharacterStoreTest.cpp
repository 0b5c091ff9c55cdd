// The character store and the skin offer: the catalogue, the cards and the strip, previewing and
// wearing, buying with coins, counting videos, the offer after every fifth level and where it leads.
#include <algorithm>
#include <string>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/hero/HeroController.h"
#include "game/ui/PanelBars.h"
#include "game/ui/ScrollSnap.h"
#include "tests/game/ui/ScreensFixture.h"

namespace tw {
namespace {

using test::ScreensTest;

constexpr int kCoinSkin = 1;   // 150 coins
constexpr int kVideoSkin = 8;  // three videos

std::string SkinName(SkeletonPlayer* view) {
    return view && view->skeleton() && view->skeleton()->skin() ? view->skeleton()->skin()->name : "";
}

class CharacterStoreTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        EventDispatcherExtension::AddListener(
            EventID::Hero_Init_Skin, EventListener{this, HandlerKey::Tag(this), [this](const std::any&) { ++dressed; }});
    }
    void TearDown() override {
        EventDispatcherExtension::RemoveListener(EventID::Hero_Init_Skin,
                                                 EventListener{this, HandlerKey::Tag(this), {}});
        ScreensTest::TearDown();
    }
    // The store, its cards set up (they are after 0.1 s of real time).
    PanelCharacterStore* Open() {
        store = ui->ShowPopup<PanelCharacterStore>();
        Seconds(0.2f);
        return store;
    }
    CharaterIDButton* Card(int n) const {
        Transform* pages = store->content.Get();
        for (int p = 0; p < pages->childCount(); ++p) {
            Transform* page = pages->GetChild(p);
            if (n < page->childCount()) return page->GetChild(n)->gameObject()->GetComponent<CharaterIDButton>();
            n -= page->childCount();
        }
        return nullptr;
    }
    static const SkinData& Skin(int n) {
        return GameManager::Instance->characterSkinDataStore.LstData[static_cast<size_t>(n)];
    }
    static PlayerData& State(int n) { return SaveLoadData::Data.PlayerData[static_cast<size_t>(n)]; }
    ScrollSnap* Strip() const { return store->transform()->Find("Panel/Strip")->gameObject()->GetComponent<ScrollSnap>(); }
    bool Worn(int n) const { return store->IconSelectSkin->transform()->parent() == Card(n)->transform(); }

    PanelCharacterStore* store = nullptr;
    int dressed = 0;  // Hero_Init_Skin posts
};

TEST_F(CharacterStoreTest, TheCatalogueHasEverySkinAtAFairPrice) {
    StartMain();
    const auto& list = GameManager::Instance->characterSkinDataStore.LstData;
    ASSERT_EQ(list.size(), static_cast<size_t>(GameConfig::MAX_Skin));
    EXPECT_EQ(list[0].typeSkin, TypeSkin::Free);  // owned in a fresh save
    int videoSkins = 0, lastCoinPrice = 0;
    for (size_t i = 1; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(list[i].name.empty());
        EXPECT_NE(list[i].typeSkin, TypeSkin::Free) << "a free skin not owned could never be had";
        if (list[i].typeSkin == TypeSkin::Ads) {
            ++videoSkins;
            EXPECT_GE(list[i].price, 1);
            EXPECT_LE(list[i].price, 5);
        } else {
            EXPECT_GT(list[i].price, lastCoinPrice) << "coin skins get dearer along the list";
            lastCoinPrice = list[i].price;
        }
    }
    EXPECT_GE(videoSkins, 5);  // enough for an offer every fifth level for a long while
    // Every coin skin together costs less than the first hundred levels pay with their videos doubled.
    int allCoinSkins = 0, allLevels = 0;
    for (const SkinData& s : list)
        if (s.typeSkin == TypeSkin::Coin) allCoinSkins += s.price;
    for (int c : GameManager::Instance->Coin_Per_Level) allLevels += 2 * c;
    EXPECT_LT(allCoinSkins, allLevels);
}

TEST_F(CharacterStoreTest, CardsFollowTheSave) {
    State(3).StatusSkin = 0;  // earned from the offer, never seen
    State(4).StatusSkin = 1;
    State(kVideoSkin).CountWatchAds = 2;
    SaveLoadData::Data.CountSkin = 3;
    SaveLoadData::Data.IdSkinCharacter = 4;
    SaveLoadData::SaveData();  // the game manager reads the record when the scene opens
    StartMain();
    Open();
    EXPECT_EQ(store->TxtCountSinActive->text, "3/26");
    for (int n = 0; n < GameConfig::MAX_Skin; ++n) {
        SCOPED_TRACE(n);
        CharaterIDButton* card = Card(n);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->IdSkinCharacter, n);
        // Laid out inside its page, so each page shows its own cards.
        const Rect page = card->transform()->parent()->gameObject()->GetComponent<RectTransform>()->rect();
        const Vector2 at = card->gameObject()->GetComponent<RectTransform>()->anchoredPosition();
        EXPECT_TRUE(page.Contains(at)) << at.x << ", " << at.y;
        EXPECT_EQ(SkinName(card->skeletonGraphic.Get()), "skin" + std::to_string(n));
        const bool owned = State(n).StatusSkin >= 0;
        EXPECT_EQ(card->skeletonGraphic->color, owned ? Color::white() : Color(0.5f, 0.5f, 0.5f, 1));
        EXPECT_EQ(card->IconNew->activeSelf(), State(n).StatusSkin == 0);
        EXPECT_EQ(card->ButtonCoin->activeSelf(), !owned && Skin(n).typeSkin == TypeSkin::Coin);
        EXPECT_EQ(card->ButtonAds->activeSelf(), !owned && Skin(n).typeSkin == TypeSkin::Ads);
        if (card->ButtonCoin->activeSelf()) EXPECT_EQ(card->TxtCoinPrice->text, std::to_string(Skin(n).price));
    }
    EXPECT_EQ(Card(26), nullptr);  // exactly one card per skin
    EXPECT_EQ(Card(kVideoSkin)->TxtAdsCount->text, "2/3");
    EXPECT_TRUE(Worn(4));
    EXPECT_EQ(store->SelectButton->transform()->parent(), Card(4)->transform());
    EXPECT_EQ(store->SelectButton->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(SkinName(store->skeletonGraphicSelect.Get()), "skin4");
    EXPECT_FALSE(store->ButtonBuy->activeSelf());
}

// Worn skin -> the page the strip opens on (nine cards a page).
class StorePageTest : public CharacterStoreTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(StorePageTest, TheStripOpensOnTheWornSkinsPage) {
    const auto [worn, page] = GetParam();
    SaveLoadData::Data.IdSkinCharacter = worn;
    State(worn).StatusSkin = 1;
    SaveLoadData::SaveData();
    StartMain();
    Open();
    ScrollSnap* strip = Strip();
    EXPECT_EQ(strip->PageMoveTo, page);
    EXPECT_NEAR(strip->Scroll->horizontalNormalizedPosition(), page * strip->LengOfSroll, 1e-4);
    EXPECT_TRUE(Worn(worn));
}

INSTANTIATE_TEST_SUITE_P(WornSkins, StorePageTest,
                         ::testing::Values(std::pair{0, 0}, std::pair{8, 0}, std::pair{9, 1}, std::pair{10, 1},
                                           std::pair{25, 2}));

TEST_F(CharacterStoreTest, TheArrowsTurnPagesInRealTimeAndStopAtTheEnds) {
    StartMain();
    Open();
    ScrollSnap* strip = Strip();
    ASSERT_EQ(Time::timeScale, 0);  // the store holds the level still; the strip snaps anyway
    const int presses[] = {+1, +1, +1, -1, -1, -1};
    const int pages[] = {1, 2, 2, 1, 0, 0};
    for (int i = 0; i < 6; ++i) {
        if (presses[i] > 0) Press(store, "Panel/Strip/ButtonRight");
        else Press(store, "Panel/Strip/ButtonLeft");
        Seconds(1.0f);
        EXPECT_EQ(strip->PageMoveTo, pages[i]);
        EXPECT_FALSE(strip->IsMoving);
        EXPECT_NEAR(strip->Scroll->horizontalNormalizedPosition(), pages[i] * strip->LengOfSroll, 1e-3);
        EXPECT_TRUE(strip->ButtonLeft->activeSelf());  // arrows only ever show
        EXPECT_TRUE(strip->ButtonRight->activeSelf());
    }
}

TEST_F(CharacterStoreTest, PreviewingAndWearing) {
    State(3).StatusSkin = 0;
    SaveLoadData::Data.CountSkin = 2;
    SaveLoadData::Data.OpenGameCount = 1;  // home first, its hero in the worn skin
    SaveLoadData::SaveData();
    StartMain();
    Open();
    // A skin not owned: previewed, offered, not worn.
    Press(store, "Panel/Strip/Viewport/Content/Page0/Card1");
    EXPECT_EQ(SkinName(store->skeletonGraphicSelect.Get()), "skin1");
    EXPECT_TRUE(store->ButtonBuy->activeSelf());
    EXPECT_TRUE(store->BuyCoin->activeSelf());
    EXPECT_FALSE(store->WatchAds->activeSelf());
    EXPECT_EQ(store->TxtCoinPrice->text, "150");
    EXPECT_EQ(store->idskinCharBtnBuy, 1);
    EXPECT_EQ(SaveLoadData::Data.IdSkinCharacter, 0);
    EXPECT_EQ(dressed, 0);
    EXPECT_EQ(store->SelectButton->transform()->parent(), Card(1)->transform());
    Press(store, "Panel/Strip/Viewport/Content/Page0/Card5");  // a video skin
    EXPECT_FALSE(store->BuyCoin->activeSelf());
    EXPECT_TRUE(store->WatchAds->activeSelf());
    EXPECT_EQ(store->TxtAdsCount->text, "0/2");
    // An owned skin: worn at once, everywhere; its new badge stays until it is worn from the offer.
    Press(store, "Panel/Strip/Viewport/Content/Page0/Card3");
    EXPECT_EQ(SaveLoadData::Data.IdSkinCharacter, 3);
    EXPECT_EQ(State(3).StatusSkin, 0);
    EXPECT_EQ(dressed, 1);
    EXPECT_FALSE(store->ButtonBuy->activeSelf());
    EXPECT_TRUE(Worn(3));
    EXPECT_EQ(SkinName(ui->GetPopup<PanelHome>()->skeletonAnimation.Get()), "skin3");
    SaveLoadData::LoadData();
    EXPECT_EQ(SaveLoadData::Data.IdSkinCharacter, 3);
    // Opened again after looking at a skin not owned: the worn skin, nothing on offer.
    Press(store, "Panel/Strip/Viewport/Content/Page0/Card1");
    Press(store, "Panel/BtnClose");
    Seconds(1.0f);
    ASSERT_FALSE(Shown<PanelCharacterStore>());
    Open();
    EXPECT_EQ(SkinName(store->skeletonGraphicSelect.Get()), "skin3");
    EXPECT_FALSE(store->ButtonBuy->activeSelf());
    EXPECT_EQ(store->SelectButton->transform()->parent(), Card(3)->transform());
}

TEST_F(CharacterStoreTest, BuyingACoinSkin) {
    struct Case {
        int coins;
        bool bought;
    } cases[] = {{149, false}, {150, true}};
    StartMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        SaveLoadData::Data = SaveLoadData();
        SaveLoadData::Data.Coin = c.coins;
        dressed = 0;
        ui->ClearPopup();
        Open();
        Press(store, "Panel/Strip/Viewport/Content/Page0/Card1/ButtonCoin");  // the card's own button
        EXPECT_EQ(store->Notification->activeSelf(), !c.bought);
        EXPECT_EQ(SaveLoadData::Data.Coin, c.bought ? 0 : c.coins);
        EXPECT_EQ(store->TxtCoin->text, std::to_string(SaveLoadData::Data.Coin));
        EXPECT_EQ(State(kCoinSkin).StatusSkin, c.bought ? 1 : -1);
        EXPECT_EQ(SaveLoadData::Data.CountSkin, c.bought ? 2 : 1);
        EXPECT_EQ(store->TxtCountSinActive->text, c.bought ? "2/26" : "1/26");
        EXPECT_EQ(SaveLoadData::Data.IdSkinCharacter, c.bought ? kCoinSkin : 0);
        EXPECT_EQ(dressed, c.bought ? 1 : 0);
        EXPECT_EQ(Card(kCoinSkin)->ButtonCoin->activeSelf(), !c.bought);
        EXPECT_EQ(Worn(kCoinSkin), c.bought);
        EXPECT_FALSE(Card(kCoinSkin)->IconNew->activeSelf());
        if (!c.bought) {
            Press(store, "Panel/Notification/Frame/BtnOk");
            EXPECT_FALSE(store->Notification->activeSelf());
        }
    }
}

TEST_F(CharacterStoreTest, ThreeVideosUnlockAVideoSkin) {
    StartMain();  // no ad facade: each video pays at once
    Open();
    const std::string card = "Panel/Strip/Viewport/Content/Page0/Card" + std::to_string(kVideoSkin);
    Press(store, card);
    EXPECT_EQ(store->TxtAdsCount->text, "0/3");
    EXPECT_EQ(Card(kVideoSkin)->TxtAdsCount->text, "0/3");
    for (int watched = 1; watched <= 2; ++watched) {
        Press(store, "Panel/ButtonBuy/WatchAds");
        const std::string count = std::to_string(watched) + "/3";
        EXPECT_EQ(store->TxtAdsCount->text, count);
        EXPECT_EQ(Card(kVideoSkin)->TxtAdsCount->text, count);
        EXPECT_EQ(State(kVideoSkin).StatusSkin, -1);
        EXPECT_EQ(SaveLoadData::Data.IdSkinCharacter, 0);
    }
    Press(store, card + "/ButtonAds");  // the card's own button counts the same
    EXPECT_EQ(State(kVideoSkin).CountWatchAds, 3);
    EXPECT_EQ(State(kVideoSkin).StatusSkin, 1);
    EXPECT_EQ(SaveLoadData::Data.IdSkinCharacter, kVideoSkin);
    EXPECT_EQ(SaveLoadData::Data.CountSkin, 2);
    EXPECT_FALSE(store->ButtonBuy->activeSelf());
    EXPECT_FALSE(Card(kVideoSkin)->ButtonAds->activeSelf());
    EXPECT_TRUE(Worn(kVideoSkin));
    // Once owned, nothing counts on.
    store->idskinCharBtnBuy = kVideoSkin;
    store->ButtonBuySkinChar();
    EXPECT_EQ(State(kVideoSkin).CountWatchAds, 3);
    EXPECT_EQ(SaveLoadData::Data.CountSkin, 2);
}

class StoreVideoTest : public CharacterStoreTest, public ::testing::WithParamInterface<test::VideoEnding> {};

TEST_P(StoreVideoTest, OnlyAFinishedVideoCounts) {
    StartServices(GetParam().Settings());
    StartMain();
    Open();
    Press(store, "Panel/Strip/Viewport/Content/Page0/Card" + std::to_string(kVideoSkin) + "/ButtonAds");
    Seconds(2.5f);
    const int expected = GetParam().rewarded ? 1 : 0;
    EXPECT_EQ(State(kVideoSkin).CountWatchAds, expected);
    EXPECT_EQ(store->TxtAdsCount->text, std::to_string(expected) + "/3");
}

INSTANTIATE_TEST_SUITE_P(VideoEndings, StoreVideoTest, ::testing::ValuesIn(test::kVideoEndings),
                         test::VideoEndingName);

TEST_F(CharacterStoreTest, InALevelTheStoreHoldsTheLevelStill) {
    StartMain();
    EnterLevel(1);
    ASSERT_EQ(Time::timeScale, 1);
    Press(ui->PanelTop.Get(), "Bar/BtnPanelCharacter");
    ASSERT_TRUE(Shown<PanelCharacterStore>());
    EXPECT_EQ(Time::timeScale, 0);
    Seconds(0.3f);
    Press(store = ui->GetPopup<PanelCharacterStore>(), "Panel/BtnClose");
    Seconds(1.0f);  // the hide clip runs in real time
    EXPECT_FALSE(Shown<PanelCharacterStore>());
    EXPECT_EQ(Time::timeScale, 1);
}

// ---------------------------------------------------------------------------------------------
// The offer after every fifth level

class SkinOfferTest : public CharacterStoreTest {
protected:
    // Wins `level` as a goal would and waits for the screen that follows. Levels past the hand-made
    // ones are placeholders without a hero: the last hand-made level stands in for them.
    void Win(int level) {
        EnterLevel(std::min(level, 5));
        SaveLoadData::Data.CurrentLevel = level;
        HeroController* hero = HeroController::Instance;
        ASSERT_NE(hero, nullptr);
        hero->ChangeState(HeroState::Happy);
        hero->StartSequence(hero->IEShowPanelWin());
        Seconds(3.2f);
    }
    PanelCharacterStoreInfo* Offer() { return ui->GetPopup<PanelCharacterStoreInfo>(); }
};

TEST_F(SkinOfferTest, EveryFifthLevelOffersTheNextVideoSkin) {
    struct Case {
        int won;
        int ownedVideoSkins;  // the first n video skins of the catalogue are owned
        int lastOffered;
        int offered;  // -1: the win popup instead
        const char* count;
    } cases[] = {
        {4, 0, 0, 3, "0/2"},   // level 5: the first video skin
        {9, 0, 3, 5, "0/2"},   // level 10: the next one
        {9, 1, 0, 5, "0/2"},   // owned ones are passed over
        {14, 0, 23, 25, "0/5"},
        {14, 10, 0, -1, ""},  // none left: the win popup, the counter back to 0
        {14, 0, 25, -1, ""},  // none above the last offered: the same
        {7, 0, 0, -1, ""},    // not a fifth level
    };
    StartMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "won level " << c.won << ", owned " << c.ownedVideoSkins);
        SaveLoadData::Data = SaveLoadData();
        int owned = 0;
        for (int n = 0; n < GameConfig::MAX_Skin && owned < c.ownedVideoSkins; ++n)
            if (Skin(n).typeSkin == TypeSkin::Ads) State(n).StatusSkin = 1, ++owned;
        SaveLoadData::Data.IdSkinShowWatchAds = c.lastOffered;
        SaveLoadData::Data.CurrentLevelMax = c.won;
        Win(c.won);
        EXPECT_EQ(Shown<PanelCharacterStoreInfo>(), c.offered >= 0);
        EXPECT_EQ(Shown<PanelWin>(), c.offered < 0);
        EXPECT_EQ(SaveLoadData::Data.IdSkinShowWatchAds, c.offered >= 0 ? c.offered : (c.won % 5 == 4 ? 0 : c.lastOffered));
        if (c.offered >= 0) {
            EXPECT_EQ(Offer()->_idSkinChar, c.offered);
            EXPECT_EQ(Offer()->TxtCountWatchAds->text, c.count);
            EXPECT_EQ(SkinName(Offer()->skeletonGraphicSelect.Get()), "skin" + std::to_string(c.offered));
            EXPECT_TRUE(Offer()->AdsActive->activeSelf());
            EXPECT_FALSE(Offer()->BtnSelect->activeSelf());
        }
    }
}

TEST_F(SkinOfferTest, NoThanksLeadsToTheWinPopup) {
    StartMain();
    SaveLoadData::Data.CurrentLevelMax = 4;
    Win(4);
    ASSERT_TRUE(Shown<PanelCharacterStoreInfo>());
    const int coins = SaveLoadData::Data.Coin;
    Press(Offer(), "Panel/BtnNoThank");
    EXPECT_FALSE(Shown<PanelCharacterStoreInfo>());
    EXPECT_TRUE(Shown<PanelWin>());
    EXPECT_EQ(GamePopup::NumberPopupShow(), 1);
    EXPECT_EQ(SaveLoadData::Data.Coin, coins + GameManager::Instance->Coin_Per_Level[4]);  // paid there
    EXPECT_EQ(State(3).StatusSkin, -1);
}

// Earned in the offer, then worn from it (true) or left for later (false).
class SkinEarnedTest : public SkinOfferTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SkinEarnedTest, EarnedInTheOfferThenWornOrLeft) {
    const bool wear = GetParam();
    SaveLoadData::Data.CurrentLevelMax = 4;
    SaveLoadData::SaveData();
    StartMain();
    Win(4);
    ASSERT_TRUE(Shown<PanelCharacterStoreInfo>());
    dressed = 0;
    Press(Offer(), "Panel/BtnWatch");  // no ad facade: each video pays at once
    EXPECT_EQ(Offer()->TxtCountWatchAds->text, "1/2");
    EXPECT_FALSE(Offer()->BtnSelect->activeSelf());
    Press(Offer(), "Panel/BtnWatch");
    EXPECT_EQ(Offer()->TxtCountWatchAds->text, "2/2");
    EXPECT_FALSE(Offer()->AdsActive->activeSelf());
    EXPECT_TRUE(Offer()->BtnSelect->activeSelf());
    EXPECT_EQ(State(3).StatusSkin, 0);  // owned and new, not worn yet
    EXPECT_EQ(SaveLoadData::Data.CountSkin, 2);
    EXPECT_EQ(SaveLoadData::Data.IdSkinCharacter, 0);
    EXPECT_EQ(dressed, 1);
    Press(Offer(), wear ? "Panel/BtnSelect" : "Panel/BtnNoThank");
    Frames();
    EXPECT_TRUE(Shown<PanelWin>());
    EXPECT_FALSE(Shown<PanelCharacterStoreInfo>());
    EXPECT_EQ(SaveLoadData::Data.IdSkinCharacter, wear ? 3 : 0);
    EXPECT_EQ(State(3).StatusSkin, wear ? 1 : 0);
    EXPECT_EQ(SkinName(ui->GetPopup<PanelWin>()->skeletonAnimation.Get()), wear ? "skin3" : "skin0");
    // The store shows it owned; left for later it keeps its new badge and is not worn.
    ui->ClearPopup();
    Open();
    EXPECT_EQ(Card(3)->IconNew->activeSelf(), !wear);
    EXPECT_FALSE(Card(3)->ButtonAds->activeSelf());
    EXPECT_EQ(Worn(3), wear);
}

INSTANTIATE_TEST_SUITE_P(WornOrLeft, SkinEarnedTest, ::testing::Bool());

}  // namespace
}  // namespace tw
