/*
 * Refills lives from the wall clock and shows the hearts and the countdown. The record's
 * LastDateTimeAddLife marks where the running period began. UpdateLifeCount turns the time since
 * then into lives and restarts the countdown with what is left; Update counts down on the unscaled
 * game clock and grants a life at zero. AddLife posts Life_Change, which leads back into
 * UpdateLifeCount, so the timestamp has to be right before AddLife is called.
 */
#include "game/ui/PanelOutOfLife.h"

#include <cmath>
#include <cstdio>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameConfig.h"
#include "game/core/SaveLoadData.h"
#include "game/ui/ScreenActions.h"

namespace tw {

namespace {
constexpr int kPeriod = GameConfig::COUNTDOWN_TIME_PER_FREE_LIFE;

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* go = object.Get()) go->SetActive(active);
}
}  // namespace

// Fractions are cut off, not rounded: 90.9 seconds give "01:30". Whole hours drop out, so 3725
// gives "02:05".
std::string PanelOutOfLife::FormatRemaining(double seconds) {
    const int minutes = static_cast<int>(std::fmod(seconds, 3600.0) / 60.0);
    const int secs = static_cast<int>(std::fmod(seconds, 60.0));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, secs);
    return text;
}

// Splits the seconds the same way as FormatRemaining, so the two fields and the label agree.
void PanelOutOfLife::ShowRemaining(double seconds) {
    MinutesRemain = static_cast<int32_t>(std::fmod(seconds, 3600.0) / 60.0);
    SecondsRemain = static_cast<int32_t>(std::fmod(seconds, 60.0));
    if (Text* label = lifeCountdownText.Get()) label->SetText(FormatRemaining(seconds));
}

void PanelOutOfLife::OnEnable() {
    EventDispatcherExtension::AddListener(EventID::Life_Change,
                                          EventListener::Of(this, &PanelOutOfLife::OnLifeChange));
    // Lets OnDisable remove the listener exactly once for each time it was added.
    listening_ = true;
    UpdateLifeCount();
}

void PanelOutOfLife::OnDisable() {
    if (listening_)
        EventDispatcherExtension::RemoveListener(EventID::Life_Change,
                                                 EventListener::Of(this, &PanelOutOfLife::OnLifeChange));
    listening_ = false;
}

void PanelOutOfLife::OnLifeChange(const std::any&) {
    UpdateLifeCount();
}

void PanelOutOfLife::UpdateLifeCount() {
    // The Life_Change posted by the AddLife calls below returns here; without this test the refill
    // would be counted again from inside itself.
    if (updating_) return;
    updating_ = true;
    SaveLoadData& data = SaveLoadData::Data;
    lifeCount = data.LifeCount;
    if (lifeCount == GameConfig::MAX_LIFE) {
        SetActive(GroupInfo, false);
        SetActive(BtnWatchAds, false);
    } else {
        SetActive(GroupInfo, true);
        SetActive(BtnWatchAds, true);
        const DateTime now = Clock::Now();
        // A timestamp that cannot be parsed counts as now: no time has passed, no life is added,
        // and a valid one is written below.
        DateTime last = DateTime::ParseInvariant(data.LastDateTimeAddLife).value_or(now);
        float elapsed = static_cast<float>(SecondsBetween(last, now));
        if (elapsed < 0) {
            // The clock was set back: count a fresh period from now rather than take lives away.
            last = now;
            elapsed = 0;
            data.LastDateTimeAddLife = now.ToInvariantString();
        }
        // Whole periods only. Were the period 600 seconds, 1500 elapsed seconds would give n = 2.
        const int n = static_cast<int>(std::trunc(std::floor(static_cast<double>(elapsed)) / kPeriod));
        if (lifeCount + n < GameConfig::MAX_LIFE) {
            // Moves the mark by the periods paid out, not to now, so the started period is kept:
            // in the 600-second example it advances 1200 seconds and 300 stay to its credit.
            data.LastDateTimeAddLife = last.AddSeconds(static_cast<int64_t>(n) * kPeriod).ToInvariantString();
            SaveLoadData::AddLife(n);
            timeStartScene = Time::unscaledTime;
            // The rest of the started period: 600 - (1500 mod 600) = 300 seconds in the same
            // example.
            totalSecondRemain =
                kPeriod - std::fmod(static_cast<double>(elapsed), static_cast<double>(kPeriod));
            totalSecondRemainNow = totalSecondRemain;
            ShowRemaining(totalSecondRemain);
        } else {
            SaveLoadData::AddLife(n);
        }
        // A refill that filled the stock ends the countdown.
        lifeCount = data.LifeCount;
        if (lifeCount == GameConfig::MAX_LIFE) {
            SetActive(GroupInfo, false);
            SetActive(BtnWatchAds, false);
        }
    }
    // Runs on the full and the refilling path alike. With 3 lives, images 0 to 2 are lit and the
    // others are dark.
    for (size_t i = 0; i < HeatImg.size(); ++i)
        if (Image* heart = HeatImg[i].Get())
            heart->SetSprite(static_cast<int>(i) < data.LifeCount ? HeatOn : HeatOff);
    // Any return added between the setting of this flag and this line must clear it too, or the
    // screen would stop refreshing.
    updating_ = false;
}

void PanelOutOfLife::Update() {
    if (lifeCount == GameConfig::MAX_LIFE) return;
    // Computed from the start time each frame instead of subtracting frame times, so rounding
    // errors do not add up.
    const double remaining = totalSecondRemain - (Time::unscaledTime - timeStartScene);
    totalSecondRemainNow = remaining;
    if (remaining <= 0) {
        timeStartScene = Time::unscaledTime;
        totalSecondRemain = totalSecondRemainNow = kPeriod;
        // Written before AddLife. Its Life_Change runs UpdateLifeCount at once, which with the old
        // mark would find a whole period elapsed and pay the same life twice.
        SaveLoadData::Data.LastDateTimeAddLife = Clock::Now().ToInvariantString();
        SaveLoadData::AddLife(1);
        UpdateLifeCount();  // the new heart and, when full, no countdown
    } else {
        ShowRemaining(remaining);
    }
}

void PanelOutOfLife::ButtonBack() {
    ScreenActions::Click();
    DefaultClosePopup();
}

void PanelOutOfLife::ButtonADSLife() {
    ScreenActions::Click();
    SaveLoadData::AddLife(1);
    UpdateLifeCount();
}

// The countdown's start time and totals are not registered: UpdateLifeCount works them out again
// from the record.
void PanelOutOfLife::Reflect(TypeInfo<PanelOutOfLife>& t) {
    t.Base<GamePopup>()
        .Field("GroupInfo", &PanelOutOfLife::GroupInfo)
        .Field("BtnWatchAds", &PanelOutOfLife::BtnWatchAds)
        .Field("lifeCountdownText", &PanelOutOfLife::lifeCountdownText)
        .Field("HeatImg", &PanelOutOfLife::HeatImg)
        .Field("HeatOn", &PanelOutOfLife::HeatOn)
        .Field("HeatOff", &PanelOutOfLife::HeatOff)
        .Field("MinutesRemain", &PanelOutOfLife::MinutesRemain)
        .Field("SecondsRemain", &PanelOutOfLife::SecondsRemain)
        .Op("UpdateLifeCount", &PanelOutOfLife::UpdateLifeCount)
        .Op("ButtonBack", &PanelOutOfLife::ButtonBack)
        .Op("ButtonADSLife", &PanelOutOfLife::ButtonADSLife);
}
REGISTER_COMPONENT(PanelOutOfLife);

}  // namespace tw
