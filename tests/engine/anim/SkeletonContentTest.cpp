/*
 * Checks the game's real skeleton and animator files instead of inline samples, so an edit to the
 * content can fail here without any change in code. The tests load everything once, then follow
 * the hero's data to each sprite it names and parse the SVG behind it, and finally build a hero
 * from a template and change its skin.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/render/SvgSprite.h"
#include "tests/support/TestEngine.h"

namespace tw::test {
namespace {

// The game's own skeletons and animators, read from the content folder.
class SkeletonContentTest : public ::testing::Test {
protected:
    // The engine is opened on the content folder, which is where the loaders and Content::Path
    // below look.
    TestEngine t{TAPWALK_DEFAULT_CONTENT_DIR};
};

TEST_F(SkeletonContentTest, EveryFileLoads) {
    // CheckAll returns its complaints as strings; comparing with an empty list makes a failure
    // print them.
    EXPECT_EQ(SkeletonData::CheckAll(), std::vector<std::string>{});
    EXPECT_EQ(AnimatorController::CheckAll(), std::vector<std::string>{});
}

TEST_F(SkeletonContentTest, HeroHasItsStatesSkinsAndSprites) {
    auto hero = SkeletonData::Load("hero");
    ASSERT_TRUE(hero);
    for (const char* name : {"idle", "walk", "off", "stun", "happy", "turn", "die", "die_by_fire",
                             "die_by_lava", "die_by_monster", "die_by_spider", "die_by_lightning"}) {
        const AnimationData* a = hero->FindAnimation(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_GT(a->duration, 0) << name;
    }
    // Names come from three places: the slots' set-up attachments, the skins and the attachment
    // keys of the animations. The set keeps one of each, so a sprite used many times is opened
    // once.
    std::set<std::string> sprites;
    for (const SlotData& s : hero->slots)
        if (!s.attachment.empty()) sprites.insert(s.attachment);
    // The names run from "skin0" to "skin25".
    for (int i = 0; i < 26; ++i) ASSERT_NE(hero->FindSkin("skin" + std::to_string(i)), nullptr) << i;
    ASSERT_NE(hero->FindSkin("skin_xac_uop"), nullptr);
    for (const SkeletonSkin& skin : hero->skins)
        for (auto& e : skin.slots)
            if (e && !e->sprite.empty()) sprites.insert(e->sprite);
    for (const AnimationData& a : hero->animations)
        for (const SlotTimeline& tl : a.slots)
            for (const AttachmentKey& k : tl.attachment)
                if (k.sprite) sprites.insert(*k.sprite);
    // Every sprite named is drawn and says where its pivot is.
    for (const std::string& name : sprites) {
        std::ifstream in(Content::Path("sprites/" + name + ".svg"));
        // Fatal, since parsing the text of a file that did not open would only add a second,
        // misleading failure.
        ASSERT_TRUE(in) << name;
        std::stringstream text;
        text << in.rdbuf();
        SpriteInfo info;
        std::string error;
        EXPECT_TRUE(ParseSvgSpriteInfo(text.str(), info, error)) << name << ": " << error;
        EXPECT_GT(info.worldSize.x, 0) << name;
    }
    // Skins differ from each other.
    auto Fingerprint = [&](const SkeletonSkin& s) {
        std::string f;
        // Adds one piece per slot, "-;" where the skin has no entry, so the same sprite in a
        // different slot gives a different text. The colour is included, so skins that differ only
        // in tint count as different.
        for (auto& e : s.slots) f += e ? e->sprite + std::to_string(e->color.ToRGBA8()) + ";" : "-;";
        return f;
    };
    std::set<std::string> looks;
    for (const SkeletonSkin& s : hero->skins) looks.insert(Fingerprint(s));
    // Two skins that look alike would fall together in the set and make it smaller than the list.
    EXPECT_EQ(looks.size(), hero->skins.size());
}

TEST_F(SkeletonContentTest, TemplateDressesAndStartsTheHero) {
    const Json tmpl = Json::parse(R"({ "name": "Hero", "components": [ { "type": "SkeletonAnimation",
        "skeletonDataAsset": "hero", "initialSkinName": "skin3", "AnimationName": "walk", "loop": true,
        "sortingOrder": 5 } ] })");
    std::vector<std::string> errors;
    // Problems are gathered in the list, and the first one is printed if nothing was built.
    GameObject* go = ContentLoader::BuildTemplate(tmpl, "hero-template", nullptr, nullptr, errors);
    ASSERT_TRUE(go) << (errors.empty() ? "" : errors[0]);
    go->FinishLoad();
    auto* hero = go->GetComponent<SkeletonAnimation>();
    ASSERT_TRUE(hero && hero->valid());
    t.Step(10);
    EXPECT_EQ(hero->skeleton()->skin()->name, "skin3");
    EXPECT_EQ(hero->state().GetCurrent(0).AnimationName(), "walk");
    std::vector<SkeletonPart> parts;
    hero->CollectParts(parts);
    EXPECT_GT(parts.size(), 8u);
    EXPECT_EQ(parts.front().sortingOrder, 5);
    // Dressing as the game does it: skin, slots to set-up, state applied at once.
    ASSERT_TRUE(hero->SetSkin("skin_xac_uop"));
    // No frame is stepped after SetSkin, so the new skin has to show in the very next collection.
    parts.clear();
    hero->CollectParts(parts);
    EXPECT_TRUE(
        std::any_of(parts.begin(), parts.end(), [](auto& p) { return p.sprite == "hero_head_mummy"; }));
}

}  // namespace
}  // namespace tw::test
