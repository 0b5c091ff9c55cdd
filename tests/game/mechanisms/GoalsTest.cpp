// The chest, the coin pile, the puzzle piece and the coin fly effect, in the main scene with the hero.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pool.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/SaveLoadData.h"
#include "game/hero/HeroController.h"
#include "game/mechanisms/CoinGemFly.h"
#include "game/mechanisms/PuzzleInGame.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSpace.h"
#include "game/ui/PanelBars.h"
#include "game/mechanisms/Treasure.h"
#include "game/mechanisms/TreasureCoin.h"
#include "game/services/RateManager.h"
#include "game/ui/GamePopup.h"
#include "game/ui/PopupTypes.h"
#include "game/ui/UiManager.h"
#include "tests/game/mechanisms/MainSceneFixture.h"
#include "tests/support/TestEngine.h"

namespace tw::test {
namespace {

// The main scene's managers on a fresh save, a floor at y 0 and, where a test asks, the hero.
class GoalsTest : public MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        MakeFloor();
    }
    // Null stands for a template that could not be made. A chest without a Treasure component
    // gives null too, so callers can test the one pointer before using it.
    Treasure* MakeChest(float x, float y = 0) {
        GameObject* chest =
            Instantiate(Prefab{"prefabs/mechanisms/Treasure"}, {x, y, 0}, Quaternion::identity());
        return chest ? chest->GetComponent<Treasure>() : nullptr;
    }
    // Lava and fire get the same body and the same 0.12 circle here. The tag is the one thing that
    // differs, so a different outcome at the chest comes from the tag.
    static GameObject* Hazard(const std::string& tag, Vector2 at) {
        GameObject* h = GameObject::Create(tag);
        h->SetTag(tag);
        h->transform()->SetPosition({at.x, at.y, 0});
        h->AddComponent<Rigidbody2D>();
        h->AddComponent<CircleCollider2D>()->SetRadius(0.12f);
        return h;
    }

};

TEST_F(GoalsTest, LavaOrFireReachingTheChestBurnsItAndLosesTheLevel) {
    // The member pointer lets one loop body read whichever effect template belongs to the tag.
    // With hidden set, the chest's skeleton must stop rendering; without it the burning chest
    // stays in view. Both cases still expect the burn animation on track 0.
    struct Case {
        std::string tag;
        Prefab GameManager::*effect;
        bool hidden;
    };
    for (const Case& c : {Case{std::string(GameConfig::Lava), &GameManager::FxSmokeLava, true},
                          Case{std::string(GameConfig::Fire), &GameManager::FxChestBurn, false}}) {
        SCOPED_TRACE(c.tag);
        HeroController* hero = MakeHero(-4);
        Treasure* chest = MakeChest(2);
        ASSERT_TRUE(hero && chest);
        t.StepSeconds(0.5f);
        const Prefab& effect = GameManager::Instance->*c.effect;
        // Both later checks are relative to this count, taken before anything burns. They fit an
        // effect made new rather than drawn from the pool: the count is unchanged while the effect
        // plays and one higher once it has been returned.
        const int pooledBefore = Pool::PooledCount(effect);
        // The drop starts right above the chest at x 2, while the hero waits at x -4. It never
        // comes near him, so his death can only follow from the chest burning.
        GameObject* drop = Hazard(c.tag, {2, 1.5f});
        t.StepSeconds(0.4f);
        EXPECT_TRUE(chest->_isBurn);
        EXPECT_EQ(hero->HeroState, HeroState::Die);  // far away, and still dead
        auto* skeleton = chest->skeletonAnimation.Get();
        ASSERT_NE(skeleton, nullptr);
        EXPECT_EQ(skeleton->rendererEnabled, !c.hidden);
        EXPECT_EQ(skeleton->state().GetCurrent(0).AnimationName(), chest->anim_burn);
        EXPECT_EQ(Pool::PooledCount(effect), pooledBefore);  // still out
        // The burn began within the first 0.4 s, so a 0.7 s effect ends by 1.1 s at the latest.
        // This wait ends at 1.2 s.
        t.StepSeconds(0.8f);                                 // the smoke went back to the pool after 0.7 s
        EXPECT_EQ(Pool::PooledCount(effect), pooledBefore + 1);
        // Burned: the hero arriving opens nothing.
        hero->transform()->SetPosition({1.6f, 0.05f, 0});
        t.StepSeconds(0.5f);
        EXPECT_FALSE(chest->opening());
        EXPECT_NE(hero->HeroState, HeroState::Happy);
        // The waits since the drop add up to 0.4 + 0.8 + 0.5 + 2.0 = 3.7 s. The death came in the
        // first 0.4 s, so its popup is due by 3.4 s.
        t.StepSeconds(2.0f);  // the lose popup of this round, 3 s after the death
        EXPECT_TRUE(UiManager::Instance->HasShowPopup<PanelLose>());
        // Both rounds share one scene. A lose popup left open would satisfy the next round's check
        // without a new loss, and a leftover hero or chest would stand in its way.
        UiManager::Instance->ClearPopup();
        for (GameObject* g : {hero->gameObject(), chest->gameObject(), drop}) Object::Destroy(g);
        t.Step();
    }
}

TEST_F(GoalsTest, TheHeroOpensTheChestAndLeavesThroughThePortalToTheWinPopup) {
    HeroController* hero = MakeHero(-1);
    Treasure* chest = MakeChest(1);
    t.StepSeconds(0.5f);
    hero->AutoRun();
    // The walk ends as soon as the hero cheers, so the waits below are counted from that moment.
    // The cap of 180 steps, 3 s, keeps a hero who never arrives from hanging the test; the
    // assertion after it then fails.
    for (int frame = 0; frame < 180 && hero->HeroState != HeroState::Happy; ++frame) t.Step();
    ASSERT_EQ(hero->HeroState, HeroState::Happy);
    ASSERT_TRUE(chest->opening());
    // Read while the chest is already opening. The expected level + 1 therefore also shows that
    // the touch alone does not count the level; the count comes later in the sequence.
    const int level = SaveLoadData::Data.CurrentLevel;
    // The stages sum to 0.6 + 2.5 + 1 + 1 = 5.1 s, which leaves 0.1 s to spare. By then the hero
    // has shrunk to nothing one unit above the chest, whose transform can still be read although
    // its object is switched off.
    t.StepSeconds(5.2f);  // 0.6 + 2.5 + 1 s, then the 1 s draw into the portal
    EXPECT_FALSE(chest->gameObject()->activeSelf());
    EXPECT_NEAR(hero->transform()->localScale().y, 0.0f, 0.05f);
    EXPECT_NEAR(hero->transform()->position().y, chest->transform()->position().y + 1.0f, 0.05f);
    EXPECT_EQ(SaveLoadData::Data.CurrentLevel, level + 1);
    t.StepSeconds(3.5f);
    // Either outcome counts as the end of a won level, since the rating prompt may be showing
    // instead of the win panel.
    EXPECT_TRUE(UiManager::Instance->HasShowPopup<PanelWin>() || RateManager::Showing());
}

// Whatever still moves in the level cannot take a win the chest has granted, and a hero killed before
// the chest granted it has lost: one popup either way, never none.
TEST_F(GoalsTest, ABiteDuringTheChestsOpeningLosesAndOneDuringThePortalDoesNot) {
    struct Case {
        const char* name;
        float biteAfter;  // seconds after the hero turned Happy at the chest
        bool wins;
    };
    // The portal draw runs from 0.6 + 2.5 + 1 = 4.1 s to 5.1 s after the hero turns Happy. A bite
    // at 2.0 s falls well before it and one at 4.4 s falls inside it, so the two cases lie on
    // either side of the moment the win is granted.
    for (const Case& c : {Case{"bitten while the lid opens", 2.0f, false},
                          Case{"bitten while drawn into the portal", 4.4f, true}}) {
        SCOPED_TRACE(c.name);
        HeroController* hero = MakeHero(-1);
        Treasure* chest = MakeChest(1);
        t.StepSeconds(0.5f);
        hero->AutoRun();
        for (int frame = 0; frame < 180 && hero->HeroState != HeroState::Happy; ++frame) t.Step();
        ASSERT_EQ(hero->HeroState, HeroState::Happy);
        const int level = SaveLoadData::Data.CurrentLevel;
        t.StepSeconds(c.biteAfter);
        hero->KillByMonter();
        // Long enough for either popup. The lose panel needs 3 s from the death, and the win panel
        // has to be given time after the portal, so a missing popup is a real failure and not an
        // early look.
        t.StepSeconds(8.0f);
        EXPECT_EQ(hero->HasLost(), !c.wins);
        EXPECT_EQ(SaveLoadData::Data.CurrentLevel, c.wins ? level + 1 : level);
        EXPECT_EQ(UiManager::Instance->HasShowPopup<PanelLose>(), !c.wins);
        EXPECT_EQ(UiManager::Instance->HasShowPopup<PanelWin>() || RateManager::Showing(), c.wins);
        UiManager::Instance->ClearPopup();
        // The winning case raises the saved level. Putting it back keeps one round's result out of
        // the next.
        SaveLoadData::Data.CurrentLevel = level;
        for (GameObject* g : {hero->gameObject(), chest->gameObject()}) Object::Destroy(g);
        t.Step();
    }
}

TEST_F(GoalsTest, TheCheeringHeroFacesTheChest) {
    // With side -1 the hero stands at x -1.2 with a negative x scale, facing left and away from
    // the chest at 0, and is pushed with +3. The final check multiplies scale by side, so below 0
    // means a positive scale here, which looks right at the chest. Side 1 mirrors all of it.
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        Treasure* chest = MakeChest(0);
        HeroController* hero = MakeHero(side * 1.2f);
        // Facing away from the chest, pushed back into it.
        Vector3 scale = hero->transform()->localScale();
        scale.x = side * std::fabs(scale.x);
        hero->transform()->SetLocalScale(scale);
        t.StepSeconds(0.3f);
        hero->AddForce({-side * 3.0f, 0});
        for (int frame = 0; frame < 180 && hero->HeroState != HeroState::Happy; ++frame) t.Step();
        ASSERT_EQ(hero->HeroState, HeroState::Happy);
        EXPECT_LT(hero->transform()->localScale().x * side, 0);  // now looking at it
        Object::Destroy(chest->gameObject());
        Object::Destroy(hero->gameObject());
        t.Step();
    }
}

TEST_F(GoalsTest, AChestHeldByACapturerStaysStillAndFallsWhenLetGo) {
    Treasure* chest = MakeChest(0, 3);
    GameObject* claw = GameObject::Create("Claw");
    claw->transform()->SetPosition({0, 3, 0});
    t.Step();
    chest->transform()->SetParent(claw->transform(), true);
    // The chest has hung free for a step, so it may already have some falling speed. The lock has
    // to clear the velocity as well as switch the body type, because a kinematic body keeps moving
    // at whatever velocity it has left.
    chest->LockObject();
    auto* body = chest->GetComponent<Rigidbody2D>();
    EXPECT_TRUE(chest->isLock);
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(body->velocity(), Vector2(0, 0));
    const float heldAt = chest->transform()->position().y;
    t.StepSeconds(1.0f);
    EXPECT_NEAR(chest->transform()->position().y, heldAt, 1e-4f);
    // Letting go also detaches the chest from the claw. If it stayed a child, it would go on
    // following the claw's transform while its dynamic body tried to fall.
    chest->UnLockObject();
    EXPECT_FALSE(chest->isLock);
    EXPECT_EQ(chest->transform()->parent(), nullptr);
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);
    t.StepSeconds(1.5f);
    EXPECT_NEAR(chest->transform()->position().y, 0.0f, 0.05f);  // landed on the floor
}

TEST_F(GoalsTest, TheCoinPileWinsOnceAtTheHerosTouch) {
    HeroController* hero = MakeHero(-0.8f);
    GameObject* pile =
        Instantiate(Prefab{"prefabs/mechanisms/TreasureCoin"}, {0.5f, 0, 0}, Quaternion::identity());
    ASSERT_NE(pile, nullptr);
    t.StepSeconds(0.5f);
    const int level = SaveLoadData::Data.CurrentLevel;
    hero->AutoRun();
    t.StepSeconds(1.5f);
    EXPECT_EQ(hero->HeroState, HeroState::Happy);
    // The hero touches the pile with two capsules, and each can report a contact. If each one
    // counted, the level would rise by 2.
    EXPECT_EQ(SaveLoadData::Data.CurrentLevel, level + 1);  // counted once, for both capsules
    EXPECT_TRUE(hero->IsWin());
}

// The piece of level n shows only where the level holds one not taken yet.
TEST_F(GoalsTest, ThePieceShowsOnlyWhereItIsStillToTake) {
    struct Case {
        bool holds;
        int taken;
        bool shown;
    };
    for (Case c : {Case{true, 0, true}, Case{true, 1, false}, Case{false, 0, false}}) {
        // The level, the level's piece flag and the taken record are all set before the piece is
        // made, so it finds them whenever it reads them.
        SaveLoadData::Data.CurrentLevel = 7;
        GameManager::Instance->Level_Get_Pieces[7] = c.holds;
        SaveLoadData::Data.LstLevel_Pieces_active[7] = c.taken;
        GameObject* piece =
            Instantiate(Prefab{"prefabs/mechanisms/PuzzleInGame"}, {0, 1, 0}, Quaternion::identity());
        ASSERT_NE(piece, nullptr);
        t.Step();
        EXPECT_EQ(piece->activeSelf(), c.shown) << c.holds << " " << c.taken;
        // A piece that merely appears must not start the claim effect, whether it is shown or not.
        EXPECT_FALSE(UiManager::Instance->EffectGetPuzzle->activeSelf());
        Object::Destroy(piece);
        t.Step();
    }
}

TEST_F(GoalsTest, APieceIsClaimedOnceHoweverOftenItIsPressed) {
    SaveLoadData::Data.CurrentLevel = 3;
    GameManager::Instance->Level_Get_Pieces[3] = true;
    int posts = 0;
    struct Counter {
        int* n;
        void On() { ++*n; }
    } counter{&posts};
    EventDispatcherExtension::AddListener(EventID::Piece_Change, EventListener::Of(&counter, &Counter::On));
    GameObject* piece =
        Instantiate(Prefab{"prefabs/mechanisms/PuzzleInGame"}, {0, 1, 0}, Quaternion::identity());
    auto* claim = piece->GetComponent<PuzzleInGame>();
    int tutorial = 0;
    claim->Tutorial.AddListener([&] { ++tutorial; });
    t.Step();
    auto screenOf = [](const Ref<GameObject>& ui) { return ui->GetComponent<RectTransform>()->ScreenRect().center(); };
    // Taken before the press, because the claim later flies the piece to the top bar and its
    // position would no longer tell where the effect had to start.
    const Vector3 pieceOnScreen = UiSpace::WorldToInterface(piece->transform()->position());
    claim->Press();
    t.Step();
    EXPECT_TRUE(UiManager::Instance->EffectGetPuzzle->activeSelf());
    EXPECT_LT(Vector2::Distance(screenOf(UiManager::Instance->EffectGetPuzzle), {pieceOnScreen.x, pieceOnScreen.y}), 2.0f);
    t.StepSeconds(1.0f);
    // Were this press honoured, the piece count, the posts and the tutorial calls could each reach
    // 2, or the sequence would start again and miss the arrival checked below.
    claim->Press();       // during the claim: ignored
    // About 3.1 s have passed since the first press, and effect and flight take 3.0 s. The checks
    // below therefore see the piece just after it lands, still visible; 0.4 s later both piece and
    // shine must be gone.
    t.StepSeconds(2.1f);  // effect 2 s, then the 1 s flight
    // Into the top bar's counter, and the arrival shines there.
    Transform* icon = UiManager::Instance->PanelTop->IconPiece.Get();
    ASSERT_NE(icon, nullptr);
    const Vector3 onScreen = UiSpace::WorldToInterface(piece->transform()->position());
    EXPECT_LT(Vector2::Distance({onScreen.x, onScreen.y}, {icon->position().x, icon->position().y}), 2.0f);
    EXPECT_TRUE(UiManager::Instance->EffectGetPuzzleUi->activeSelf());
    EXPECT_LT(Vector2::Distance(screenOf(UiManager::Instance->EffectGetPuzzleUi), {icon->position().x, icon->position().y}), 2.0f);
    EXPECT_EQ(SaveLoadData::Data.CountPieces, 1);
    EXPECT_EQ(SaveLoadData::Data.LstLevel_Pieces_active[3], 1);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(tutorial, 1);
    EXPECT_EQ(piece->GetComponent<SpriteRenderer>()->sortingOrder, PuzzleInGame::FlyingSortingOrder);
    EXPECT_TRUE(piece->activeSelf());
    // Saved: the stored record has it.
    SaveLoadData::Data = SaveLoadData();
    SaveLoadData::LoadData();
    EXPECT_EQ(SaveLoadData::Data.CountPieces, 1);
    t.StepSeconds(0.4f);
    EXPECT_FALSE(piece->activeSelf());
    EXPECT_FALSE(UiManager::Instance->EffectGetPuzzleUi->activeSelf());
    // The listener points at a counter on this test's stack, so it has to be removed before the
    // function returns. The same object and method are given again to name the listener being
    // removed.
    EventDispatcherExtension::RemoveListener(EventID::Piece_Change,
                                             EventListener::Of(&counter, &Counter::On));
}

TEST_F(GoalsTest, TheCoinLabelCountsUpInStepsAndEndsOnTheSavedCoins) {
    GameObject* fly = Instantiate(Prefab{"prefabs/mechanisms/CoinGemFly"}, {0, 0, 0}, Quaternion::identity());
    ASSERT_NE(fly, nullptr);
    GameObject* label = GameObject::Create("Label");
    auto* text = label->AddComponent<Text>();
    // The saved total already holds the coins being shown. The label starts from the 100 passed
    // below and climbs to this 250; the effect does not add to the save.
    SaveLoadData::Data.Coin = 250;
    bool done = false;
    fly->GetComponent<CoinGemFly>()->ShowCoinFly({2, 5}, 100, text, [&] { done = true; });
    std::vector<int> shown;
    for (int frame = 0; frame < 240 && !done; ++frame) {
        t.Step();
        // An empty label is skipped first, since stoi throws on it. The test for an empty list
        // comes before back() for a like reason. Repeated values are dropped, so the list holds
        // one entry per change of the label.
        if (!text->text.empty() && (shown.empty() || std::stoi(text->text) != shown.back()))
            shown.push_back(std::stoi(text->text));
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(text->text, "250");
    // Eight to ten distinct values over the 150 coins from 100 to 250 means steps of about 15 to
    // 19 on average, neither a single jump nor a count by ones.
    ASSERT_GE(shown.size(), 8u);
    EXPECT_LE(shown.size(), 10u);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]);
    EXPECT_GT(shown.front(), 100);
    // Either form shows the coins are gone: the list was emptied, or its first reference no longer
    // points to a live object.
    EXPECT_TRUE(fly->GetComponent<CoinGemFly>()->coinFlies.empty() ||
                !fly->GetComponent<CoinGemFly>()->coinFlies.front());
}

}  // namespace
}  // namespace tw::test
