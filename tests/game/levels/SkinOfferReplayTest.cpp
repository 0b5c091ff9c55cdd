// Level 4 won by its replay from a save at level 4: the fifth level reached brings the skin offer,
// and the offer leads to the win popup.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Content.h"
#include "engine/input/Input.h"
#include "engine/input/Replay.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SaveLoadData.h"
#include "game/mechanisms/LevelRun.h"
#include "game/ui/PopupTypes.h"
#include "game/ui/UiManager.h"
#include "tests/game/levels/LevelRunFixture.h"

namespace tw {
namespace {

class SkinOfferReplayTest : public test::LevelRunFixture<> {};

TEST_F(SkinOfferReplayTest, WinningLevel4OffersASkinThenTheWinPopup) {
    SaveLoadData::Data.CurrentLevel = 4;
    SaveLoadData::Data.CurrentLevelMax = 4;
    SaveLoadData::Data.OpenGameCount = 1;
    SaveLoadData::SaveData();
    Replay replay;
    std::string error;
    ASSERT_TRUE(Replay::Load(Content::Root() / "replays" / "level4_win.json", replay, error)) << error;
    ASSERT_TRUE(LevelRun::Start(4, error)) << error;
    t_.engine().System<ReplayPlayer>().Play(replay);
    UiManager* ui = UiManager::Instance;
    for (int frame = 0; frame < replay.length() + 300 && !ui->HasShowPopup<PanelCharacterStoreInfo>(); ++frame)
        t_.Step();
    ASSERT_TRUE(ui->HasShowPopup<PanelCharacterStoreInfo>()) << LevelRun::HeroSummary();
    EXPECT_FALSE(ui->HasShowPopup<PanelWin>());
    EXPECT_EQ(SaveLoadData::Data.CurrentLevel, 5);
    // The first video skin of the catalogue, none of its videos watched yet.
    auto* offer = ui->GetPopup<PanelCharacterStoreInfo>();
    const auto& skins = GameManager::Instance->characterSkinDataStore.LstData;
    int first = 0;
    while (skins[static_cast<size_t>(first)].typeSkin != TypeSkin::Ads) ++first;
    EXPECT_EQ(offer->_idSkinChar, first);
    EXPECT_EQ(SaveLoadData::Data.IdSkinShowWatchAds, first);
    EXPECT_EQ(offer->TxtCountWatchAds->text, "0/" + std::to_string(skins[static_cast<size_t>(first)].price));

    // A finger on "No, thanks" (screen pixels, y up from the bottom edge).
    const int coins = SaveLoadData::Data.Coin;
    t_.Step(30);
    Input::PointerDown({540, 510});
    t_.Step(3);
    Input::PointerUp({540, 510});
    t_.Step(2);
    EXPECT_FALSE(ui->HasShowPopup<PanelCharacterStoreInfo>());
    EXPECT_TRUE(ui->HasShowPopup<PanelWin>());
    EXPECT_EQ(SaveLoadData::Data.Coin, coins + GameManager::Instance->Coin_Per_Level[4]);
}

}  // namespace
}  // namespace tw
