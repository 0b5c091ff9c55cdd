/*
 * Shows a year picker that holds up loading until the player confirms a year, declines, or lets
 * the countdown run out. Start reads the stored year and starts the timed headings and buttons;
 * the arrows change the year through AddYear and restart the countdown. Each way out calls
 * ContinueLoadGame before it deactivates the object, because deactivation stops the sequences
 * running on it.
 */
#include "game/startup/ChooseYear.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/services/API.h"
#include "game/services/MaxManager.h"
#include "game/startup/LoadingScence.h"

namespace tw {

void ChooseYear::Reflect(TypeInfo<ChooseYear>& t) {
    t.Field("TxtYearLeft", &ChooseYear::TxtYearLeft)
        .Field("TxtYearChoose", &ChooseYear::TxtYearChoose)
        .Field("TxtYearRight", &ChooseYear::TxtYearRight)
        .Field("TxtHead", &ChooseYear::TxtHead)
        .Field("BtnConfirm", &ChooseYear::BtnConfirm)
        .Field("BtnNoShare", &ChooseYear::BtnNoShare)
        .Field("loading", &ChooseYear::loading)
        .Field("yearDefault", &ChooseYear::yearDefault)
        .Field("imgLogo", &ChooseYear::imgLogo)
        .Field("StringInitData", &ChooseYear::StringInitData)
        .Op("AddYear", &ChooseYear::AddYear)
        .Op("Confirm", &ChooseYear::Confirm)
        .Op("NoShare", &ChooseYear::NoShare)
        .Op("RunChooseYear", &ChooseYear::RunChooseYear)
        .Op("AutoClose", &ChooseYear::AutoClose);
}
REGISTER_COMPONENT(ChooseYear);

namespace {
KeyValueStore& Store() {
    return KeyValueStore::Current();
}
}  // namespace

void ChooseYear::OnEnable() {
    if (API* api = API::Instance) api->ShowMRecAds();
    if (imgLogo) imgLogo->SetActive(false);
}

void ChooseYear::OnDisable() {
    if (API* api = API::Instance) api->HideMRecAds();
}

void ChooseYear::Start() {
    // The clamp also covers the stored value, so a number outside the range is never offered.
    yearDefault = std::clamp(Store().GetInt(kYearKey, kDefaultYear), kEarliestYear, kLatestYear);
    WriteYears();
    StartSequence(RunChooseYear());
}

void ChooseYear::WriteYears() {
    if (TxtYearLeft) TxtYearLeft->SetText(std::to_string(yearDefault - 1));
    if (TxtYearChoose) TxtYearChoose->SetText(std::to_string(yearDefault));
    if (TxtYearRight) TxtYearRight->SetText(std::to_string(yearDefault + 1));
}

void ChooseYear::ShowButtons(bool shown) {
    if (BtnConfirm) BtnConfirm->SetActive(shown);
    if (BtnNoShare) BtnNoShare->SetActive(shown);
}

void ChooseYear::ShowHeading(int index) {
    // An index past the end of the list leaves the previous heading in place, so a shorter list is
    // allowed.
    if (TxtHead && index < static_cast<int>(StringInitData.size())) TxtHead->SetText(StringInitData[index]);
}

void ChooseYear::RestartAutoClose() {
    // Stopping the old countdown first keeps a single one running, and every press of an arrow
    // gives the player the full time again.
    StopSequence(autoClose);
    autoClose = StartSequence(AutoClose());
}

Sequence ChooseYear::RunChooseYear() {
    ShowButtons(false);
    ShowHeading(0);
    co_await WaitReal(1.0f);
    ShowHeading(1);
    co_await WaitReal(4.0f);
    // Looks ten times, half a second apart, for a loaded ad and shows the buttons as soon as it
    // finds one. Without an ad they appear after these 5 seconds, 10 seconds from the start.
    for (int round = 0; round < 10; ++round) {
        const MaxManager* max = API::Instance ? API::Instance->Max.Get() : nullptr;
        if (max && max->MRecIsLoaded) ShowButtons(true);
        co_await WaitReal(0.5f);
    }
    ShowButtons(true);
    co_await WaitReal(3.0f);
    // This replaces a countdown that AddYear may have started in the meantime.
    RestartAutoClose();
}

// Closes after 9 seconds: 3 on heading 1, then one for each heading from 2 to 7. Unlike Confirm
// and NoShare it doesn't set the confirm key.
Sequence ChooseYear::AutoClose() {
    ShowHeading(1);
    co_await WaitReal(3.0f);
    for (int heading = 2; heading <= 7; ++heading) {
        ShowHeading(heading);
        co_await WaitReal(1.0f);
    }
    // The loading goes on first: hiding the gate stops this sequence.
    if (LoadingScence* l = loading.Get()) l->ContinueLoadGame();
    gameObject()->SetActive(false);
}

void ChooseYear::AddYear(int sl) {
    RestartAutoClose();
    // Between a century and more ago and the youngest year the gate offers.
    yearDefault = std::clamp(yearDefault + sl, kEarliestYear, kLatestYear);
    // Each press is stored at once, before any confirmation, which is why NoShare has to delete
    // the key.
    Store().SetInt(kYearKey, yearDefault);
    Store().Save();
    WriteYears();
    ShowButtons(true);
}

void ChooseYear::Confirm() {
    Store().SetInt(LoadingScence::kConfirmYearKey, 1);
    // The confirmed year is what the consent request reports from the next launch on, the default
    // year included.
    Store().SetInt(kYearKey, yearDefault);
    // Saved before loading continues, so that what runs next finds the answer in the store.
    Store().Save();
    if (LoadingScence* l = loading.Get()) l->ContinueLoadGame();
    gameObject()->SetActive(false);
}



void ChooseYear::NoShare() {
    // Declining sets the same key as confirming; the difference lies only in the year, which is
    // removed.
    Store().SetInt(LoadingScence::kConfirmYearKey, 1);
    Store().DeleteKey(kYearKey);  // what the arrows stored is not an answer
    Store().Save();
    if (LoadingScence* l = loading.Get()) l->ContinueLoadGame();
    gameObject()->SetActive(false);
}

}  // namespace tw
