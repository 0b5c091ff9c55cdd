/*
 * Checks that the privacy button stays active only when the consent service says privacy options
 * are required, and that pressing it opens the form and leaves the button usable after the form
 * closes.
 */
#include "game/services/ButtonPrivacyOptionsForm.h"

#include <gtest/gtest.h>

#include "engine/services/AdOverlay.h"
#include "engine/services/AdsSettings.h"
#include "engine/services/ConsentService.h"
#include "tests/support/TestEngine.h"

namespace tw::test {
namespace {

TEST(ButtonPrivacyOptionsFormTest, ShownOnlyWhenPrivacyOptionsAreRequired) {
    for (bool required : {false, true}) {
        AdsSettings s;
        s.autoClose = AutoClose::Always;
        s.consent.latency = 0.1f;
        s.consent.privacyOptionsRequired = required;
        AdsSettings::Set(s);
        TestEngine t;
        ConsentService::Get().Update({}, {});
        // The consent answer takes 0.1 s, so it has arrived before the button is created and
        // decides whether to stay active.
        t.StepSeconds(0.2f);
        GameObject* button = GameObject::Create("ButtonPrivacy");
        auto* b = button->AddComponent<ButtonPrivacyOptionsForm>();
        t.Step(1);
        EXPECT_EQ(button->activeSelf(), required);
        if (!required) continue;
        b->ShowPrivacyOptionsForm();
        ASSERT_TRUE(AdOverlay::Get().IsPresenting());
        EXPECT_EQ(AdOverlay::Get().Current()->presentation.title, "Privacy options");
        t.StepSeconds(1.2f);
        EXPECT_FALSE(AdOverlay::Get().IsPresenting());
        EXPECT_TRUE(b->interactable());
    }
    // The settings are global and outlive the engine of each pass, so they are restored for later
    // tests.
    AdsSettings::Reset();
}

}  // namespace
}  // namespace tw::test
