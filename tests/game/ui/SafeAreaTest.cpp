// While a banner or a medium rectangle is shown, every screen and popup lays out clear of it: no
// button and no label of the interface is ever under an ad, on a 16:9 phone and on a taller one.
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/RateManager.h"
#include "game/ui/PanelSettings.h"
#include "game/ui/PanelUpdating.h"
#include "game/ui/ScreenActions.h"
#include "tests/game/ui/ScreensFixture.h"

namespace tw::test {
namespace {

// Where the stand-in services put their views, in reference pixels (origin top-left, y down).
const Rect kBanner{60, 1770, 960, 150};
// The two areas leave a gap when both ads show: the medium rectangle ends at y 750 and the banner
// starts at 1770, so 1020 reference pixels stay free between them.
const Rect kMRec{90, 0, 900, 750};

class SafeAreaTest : public ScreensTest {
protected:
    // The screen size is static state that outlives the test, so it goes back to the reference
    // size before the base class tears down.
    void TearDown() override {
        Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
        ScreensTest::TearDown();
    }
    // Replaces whatever the previous call placed, so calls don't pile up: ShowAds(true, false)
    // followed by ShowAds(true, true) leaves one banner and one medium rectangle.
    void ShowAds(bool banner, bool mrec) {
        AdOverlay& overlay = AdOverlay::Get();
        for (uint64_t id : views_) overlay.RemoveView(id);
        views_.clear();
        auto add = [&](AdKind kind, Rect rect) {
            AdOverlay::PlacedView v;
            v.kind = kind;
            v.rect = rect;
            // UnderAds skips a view that lacks either flag, so both must be set for the ad to
            // count.
            v.visible = v.filled = true;
            views_.push_back(overlay.AddView(v));
        };
        if (banner) add(AdKind::Banner, kBanner);
        if (mrec) add(AdKind::MRec, kMRec);
    }
    // Every shown button and label that lies under a shown ad, as "path (what)".
    std::vector<std::string> UnderAds() {
        std::vector<Rect> ads;  // screen pixels, y up
        for (const auto& v : AdOverlay::Get().Views()) {
            if (!v.visible || !v.filled) continue;
            const Rect r = AdOverlay::OnScreen(v.rect);
            // Flips the rectangle to y up, to match what ScreenRect is compared in. On a 1920
            // pixel high screen, a view at y 1770 with height 150 has yMax 1920 and gets y 0, the
            // bottom edge.
            ads.push_back({r.x, static_cast<float>(Screen::height()) - r.yMax(), r.width, r.height});
        }
        std::vector<std::string> out;
        Engine::Get().ForEachObject([&](GameObject& go) {
            if (!go.activeInHierarchy()) return;
            // An object that has both components is reported once, as a button.
            const char* what = go.GetComponent<Button>()  ? "button"
                               : go.GetComponent<Text>() ? "label"
                                                         : nullptr;
            auto* rt = go.GetComponent<RectTransform>();
            if (!what || !rt || CanvasGroup::EffectOn(&go).alpha < 0.01f) return;  // faded out: not there
            const Rect r = rt->ScreenRect();
            if (r.width <= 1 || r.height <= 1) return;
            for (const Rect& ad : ads)
                if (ad.Overlaps(r)) {
                    // The path grows from the object up to its root by putting each parent in
                    // front, for example "Canvas/Panel/BtnPlay (button)".
                    std::string path = go.name();
                    for (Transform* p = go.transform()->parent(); p; p = p->parent())
                        path = p->gameObject()->name() + "/" + path;
                    out.push_back(path + " (" + what + ")");
                    // Leaves only this object's visit, so an object under two ads is still listed
                    // once.
                    return;
                }
        });
        return out;
    }
    // Ids from AddView, kept so that the next ShowAds can remove exactly the views this test
    // added.
    std::vector<uint64_t> views_;
};

TEST_F(SafeAreaTest, NoControlIsEverUnderAnAd) {
    StartMain();
    struct Screenful {
        const char* name;
        std::function<void()> show;
    };
    // The entries capture the fixture rather than the manager's pointer; ui is read when show
    // runs, after StartMain has set it.
    const Screenful screens[] = {
        {"home", [this] { ui->ShowPopup<PanelHome>(); }},
        {"home settings", [this] { ui->ShowPopup<PanelSettingHome>(); }},
        {"win", [this] { ui->ShowPopup<PanelWin>(); }},
        {"lose", [this] { ui->ShowPopup<PanelLose>(); }},
        {"updating", [this] { ui->ShowPopup<PanelUpdating>(); }},
        {"rating", [] { RateManager::ShowFromUiManager(); }},
    };
    const std::pair<int, int> sizes[] = {{1080, 1920}, {1080, 2400}};
    for (auto [w, h] : sizes)
        for (int ads = 0; ads < 4; ++ads)
            for (const Screenful& s : screens) {
                SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(w) + " x " + std::to_string(h) +
                             (ads & 1 ? ", banner" : "") + (ads & 2 ? ", medium rectangle" : ""));
                Screen::SetSize(w, h);
                ShowAds(ads & 1, ads & 2);
                ui->ClearPopup();
                // The rating popup is reached through RateManager, so it is hidden separately from
                // the popups that ClearPopup handles.
                if (RateManager* rate = RateManager::Showing()) rate->HidePopup();
                // Gives the old popup 30 frames to go before the next opens; otherwise its
                // controls could be reported under the wrong screen's name.
                Seconds(0.5f);
                s.show();
                Seconds(1.0f);
                // Comparing with an empty list, not just testing for emptiness, makes a failure
                // print the path of each covered control.
                EXPECT_EQ(UnderAds(), std::vector<std::string>{});
            }
}

TEST_F(SafeAreaTest, TheLevelBarsKeepClearOfTheBanner) {
    StartMain();
    EnterLevel(1);
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        Screen::SetSize(w, h);
        ShowAds(true, false);
        Frames(2);
        EXPECT_EQ(UnderAds(), std::vector<std::string>{});
        ui->ShowPopup<PanelSettingInGame>();
        // The medium rectangle arrives after the popup is open, so the popup has to move clear of
        // an ad that appears while it is showing.
        ShowAds(true, true);
        Seconds(1.0f);
        EXPECT_EQ(UnderAds(), std::vector<std::string>{});
        // Closes the popup so that the next size starts again with the level's bars alone.
        ui->ClearPopup();
        Seconds(0.5f);
    }
}

}  // namespace
}  // namespace tw::test
