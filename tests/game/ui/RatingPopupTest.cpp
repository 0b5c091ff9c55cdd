/*
 * Plays the rating popup from opening to the win popup that follows it, with review requests,
 * review sheets and opened web addresses recorded so they can be counted. A star tap splits the
 * path: index 4 closes the popup and starts the review, while the lower ones tested here open the
 * feedback panel, which closes on submit. The review needs a ticket that is asked for once the
 * popup is active and may arrive after the tap. The last test drives ButtonScale alone, through
 * its pointer handlers.
 */
#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/ButtonScale.h"
#include "game/services/RateManager.h"
#include "game/ui/ScreenActions.h"
#include "tests/game/ui/ScreensFixture.h"

namespace tw {
namespace {

using test::ScreensTest;

class RatingPopupTest : public ScreensTest {
protected:
    RateManager* Open() {
        RateManager* rate = RateManager::ShowFromUiManager();
        EXPECT_NE(rate, nullptr);
        return rate;
    }
    static int Lit(RateManager* r) {
        int n = 0;
        for (auto& s : r->starsOn) n += s->activeSelf() ? 1 : 0;
        return n;
    }
    // The popup counts as visible while its canvas is enabled; the active state of its object is
    // not looked at.
    static bool Visible(RateManager* r) { return r->canvas->enabled(); }
};

TEST_F(RatingPopupTest, FewerThanFiveStarsOpenTheFeedbackPanelOnce) {
    StartMain();
    for (int value : {0, 2, 3}) {
        SCOPED_TRACE(value);
        RateManager* rate = Open();
        Seconds(0.3f);
        // OnStarClick takes a zero-based index, so 2 lights three stars, hence value + 1 below.
        rate->OnStarClick(value);
        EXPECT_EQ(Lit(rate), value + 1);
        EXPECT_TRUE(rate->showFB);
        EXPECT_FALSE(rate->titleObject->activeSelf());
        EXPECT_TRUE(rate->objSubmitGreen->activeSelf());
        EXPECT_FALSE(rate->objSubmitGray->activeSelf());
        Seconds(0.3f);
        const Vector3 top = rate->topPoint->transform()->position();
        EXPECT_NEAR(rate->starRow->transform()->position().y, top.y, 0.5f);
        EXPECT_NEAR(rate->feedbackObj->transform()->localScale().x, 1, 1e-4);
        // The raised star row covers no line of the popup that is still shown.
        const Rect row = rate->starRow->GetComponent<RectTransform>()->ScreenRect();
        // Only active labels inside the popup are compared; the star row's own texts are left out
        // because they lie within the row anyway.
        Engine::Get().ForEachObject([&](GameObject& go) {
            auto* label = go.GetComponent<Text>();
            if (!label || !go.activeInHierarchy() || !go.transform()->IsChildOf(rate->transform())) return;
            if (go.transform()->IsChildOf(rate->starRow->transform())) return;
            EXPECT_FALSE(go.GetComponent<RectTransform>()->ScreenRect().Overlaps(row)) << go.name() << ": " << label->text;
        });
        // Another choice changes only the lit stars.
        rate->OnStarClick(1);
        Seconds(0.3f);
        EXPECT_EQ(Lit(rate), 2);
        EXPECT_NEAR(rate->starRow->transform()->position().y, top.y, 0.5f);
        EXPECT_TRUE(Visible(rate));
        EXPECT_FALSE(Shown<PanelWin>());
        // Submitting the feedback closes it, and the win popup follows.
        rate->ButtonSubmit();
        Seconds(0.3f);
        EXPECT_FALSE(Visible(rate));
        EXPECT_TRUE(Shown<PanelWin>());
        // Takes the win popup away, since the next round expects it not to be shown until its own
        // feedback is submitted.
        ui->ClearPopup();
    }
    // Counted over all three rounds: none of these choices below five stars may launch a review.
    EXPECT_EQ(ReviewManager::Journal().launches, 0);
}

TEST_F(RatingPopupTest, FiveStarsCloseThePopupAndStartTheReview) {
    StartMain();
    RateManager* rate = Open();
    Seconds(0.5f);  // the ticket has arrived
    rate->OnStarClick(4);
    EXPECT_EQ(Lit(rate), 5);
    EXPECT_FALSE(rate->showFB);
    Seconds(0.3f);
    EXPECT_FALSE(Visible(rate));
    EXPECT_TRUE(Shown<PanelWin>());
    Seconds(1.5f);
    EXPECT_EQ(ReviewManager::Journal().requests, 1);
    EXPECT_EQ(ReviewManager::Journal().sheetsShown, 1);
    EXPECT_TRUE(OpenUrl::Opened().empty());
    EXPECT_FALSE(rate->_playReviewInfo.has_value());  // a ticket serves once
}

TEST_F(RatingPopupTest, TheBackdropClosesOnlyOnceTheSlideInIsOver) {
    StartMain();
    RateManager* rate = Open();
    Seconds(0.1f);
    rate->btnBackdrop->Press();
    // 0.1 + 0.3 = 0.4 s after opening: had the early press counted, the popup would be gone by
    // now, as the same wait is enough for the close further down.
    Seconds(0.3f);
    EXPECT_TRUE(Visible(rate));
    EXPECT_FALSE(Shown<PanelWin>());
    rate->btnBackdrop->Press();
    rate->btnBackdrop->Press();  // a second tap while it slides away changes nothing
    Seconds(0.3f);
    EXPECT_FALSE(Visible(rate));
    EXPECT_TRUE(Shown<PanelWin>());
    EXPECT_EQ(GamePopup::CurrentPopup(), ui->GetPopup<PanelWin>());
    EXPECT_EQ(GamePopup::NumberPopupShow(), 2);    // once, over the first screen
    EXPECT_EQ(SaveLoadData::Data.IsRated, false);  // nothing is stored
}

TEST_F(RatingPopupTest, TheStorePageStandsInWhenTheReviewServiceFails) {
    StartMain();
    struct Case {
        ReviewOutcome outcome;
        bool waitForTicket;
        int storePages;
        int sheets;
    } cases[] = {{ReviewOutcome::Reviewed, true, 0, 1},      {ReviewOutcome::Cancelled, true, 0, 1},
                 {ReviewOutcome::Reviewed, false, 0, 1},     {ReviewOutcome::RequestFails, true, 1, 0},
                 {ReviewOutcome::RequestFails, false, 1, 0}, {ReviewOutcome::LaunchFails, true, 1, 0}};
    // Only a failing request or launch leads to the store page; a cancelled review still showed
    // its sheet and counts as done. The rows without the wait tap the star without giving the
    // ticket time to arrive and must end the same way.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome) * 10 + c.waitForTicket);
        // Sheets and opened pages are compared as totals for each row, so their counts have to
        // start at zero: a leftover sheet from the first row would make 2 of the 1 expected in the
        // second.
        ReviewSettings::Reset();
        ReviewSettings settings;
        settings.outcome = c.outcome;
        ReviewSettings::Set(settings);
        OpenUrl::Reset();
        ui->ClearPopup();
        RateManager* rate = Open();
        Frames();  // first active: the ticket is asked for
        if (c.waitForTicket) Seconds(0.5f);
        rate->OnStarClick(4);
        Seconds(2.0f);
        EXPECT_EQ(static_cast<int>(OpenUrl::Opened().size()), c.storePages);
        if (c.storePages) EXPECT_EQ(OpenUrl::Opened()[0], ScreenActions::StorePageAddress());
        EXPECT_EQ(ReviewManager::Journal().sheetsShown, c.sheets);
        EXPECT_TRUE(Shown<PanelWin>());
    }
}

TEST(ButtonScale, GrowsWhileHeldAndShrinksWhenLeft) {
    test::TestEngine t;
    GameObject* go = GameObject::Create("Star");
    auto* scale = go->AddComponent<ButtonScale>();
    Transform* tf = go->transform();
    PointerEventData e;
    scale->OnPointerEnter(e);  // not held: nothing
    t.Step(12);
    EXPECT_FLOAT_EQ(tf->localScale().x, 1.0f);
    scale->OnPointerDown(e);
    t.Step(3);
    EXPECT_GT(tf->localScale().x, 1.0f);
    EXPECT_LT(tf->localScale().x, 1.1f);
    t.Step(6);  // 0.1 s in all: the distance over the speed
    EXPECT_NEAR(tf->localScale().x, 1.1f, 1e-4);
    EXPECT_NEAR(tf->localScale().y, 1.1f, 1e-4);
    // Leaving while held shrinks the star but keeps the hold, so coming back grows it again
    // without a new press.
    scale->OnPointerExit(e);
    t.Step(12);
    EXPECT_NEAR(tf->localScale().x, 1.0f, 1e-4);
    scale->OnPointerEnter(e);
    t.Step(12);
    EXPECT_NEAR(tf->localScale().x, 1.1f, 1e-4);
    scale->OnPointerUp(e);
    t.Step(12);
    EXPECT_NEAR(tf->localScale().x, 1.0f, 1e-4);
    EXPECT_FALSE(scale->_isDown);
}

}  // namespace
}  // namespace tw
