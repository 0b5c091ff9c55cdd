/*
 * Checks how SpriteMask cuts sprites and skeletons, by drawing frames off screen and asking
 * whether single pixels are red. The fixture sets up a camera, a red square and a mask that
 * overlaps it; a test changes the mask or the interaction setting and then calls RedAt, which
 * draws a fresh frame before it reads. No engine step is needed between a change and its check.
 */
#include "engine/render/SpriteMask.h"

#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestEngine.h"

namespace tw {
namespace {

// The margins leave room for small colour differences while still rejecting the background and
// strongly blended edges.
bool IsRed(Pixel p) {
    return p.r > 200 && p.g < 60 && p.b < 60;
}

// A 200 × 400 output, 40 pixels a world unit, the world origin at pixel (100, 200); a red square
// two units wide around the origin, and a mask over its left half.
class SpriteMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto p = Painter::CreateOffscreen(200, 400, PainterDef{}, error);
        ASSERT_NE(p, nullptr) << error;
        // The raw pointer must be taken before ownership moves to the render system in the next
        // statement.
        painter = p.get();
        t.engine().System<RenderSystem>().SetPainter(std::move(p));
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 5;
        GameObject* go = GameObject::Create("Hero");
        // The doubled scale makes the square cover x and y from −1 to 1, which is pixels 60 to 140
        // across and 160 to 240 down.
        go->transform()->SetLocalScale({2, 2, 1});
        square = go->AddComponent<SpriteRenderer>();
        square->sprite = "white";
        square->color = {1, 0, 0, 1};
        GameObject* m = GameObject::Create("Pipe");
        m->transform()->SetPosition({-0.5f, 0, 0});
        mask = m->AddComponent<SpriteMask>();
        // Centred at x = −0.5 and one unit wide, the mask spans x from −1 to 0, pixels 60 to 100,
        // and the square's full height.
        mask->size = {1, 2};
    }
    bool RedAt(int x, int y) {
        t.engine().System<RenderSystem>().DrawFrame();
        return IsRed(painter->ReadPixel(x, y));
    }

    test::TestEngine t;
    Painter* painter = nullptr;
    SpriteRenderer* square = nullptr;
    SpriteMask* mask = nullptr;
};

TEST_F(SpriteMaskTest, InteractionDecidesWhichSideShows) {
    struct Case {
        SpriteMaskInteraction interaction;
        bool left, right;  // red inside the mask (left half) and outside it (right half)
    };
    const Case cases[] = {{SpriteMaskInteraction::None, true, true},
                          {SpriteMaskInteraction::VisibleInsideMask, true, false},
                          {SpriteMaskInteraction::VisibleOutsideMask, false, true}};
    for (const Case& c : cases) {
        square->maskInteraction = c.interaction;
        // Pixel 80 is x = −0.5, under the mask; 120 is x = 0.5, beside it; 50 is x = −1.25, past
        // the square's edge.
        EXPECT_EQ(RedAt(80, 200), c.left) << static_cast<int>(c.interaction);
        EXPECT_EQ(RedAt(120, 200), c.right) << static_cast<int>(c.interaction);
        EXPECT_FALSE(RedAt(50, 200)) << "nothing drawn beyond the sprite";
    }
    // Without any mask, inside shows nothing and outside everything.
    mask->SetEnabled(false);
    // The probe for each setting is on the side where the mask, if it still counted, would give
    // the opposite answer.
    square->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    EXPECT_FALSE(RedAt(120, 200));
    square->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    EXPECT_TRUE(RedAt(80, 200));
}

TEST_F(SpriteMaskTest, ATurnedMaskCutsAlongItsEdges) {
    // The mask turned 45° about its centre at (0.5, 0): a diamond reaching from x = −0.2 to 1.2.
    mask->transform()->SetPosition({0.5f, 0, 0});
    mask->size = {1, 1};
    mask->transform()->SetEulerAngles({0, 0, 45});
    square->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    EXPECT_FALSE(RedAt(120, 200)) << "the diamond's middle";
    // Pixel (135, 170) is the point (0.875, 0.75). Its distances from the centre add up to 0.375 +
    // 0.75 = 1.125, more than the diamond's reach of about 0.707, so it lies outside.
    EXPECT_TRUE(RedAt(135, 170)) << "a corner of the square the diamond leaves";
    EXPECT_TRUE(RedAt(70, 200)) << "left of the diamond";
    square->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    EXPECT_TRUE(RedAt(120, 200));
    EXPECT_FALSE(RedAt(135, 170));
}

TEST_F(SpriteMaskTest, ASkeletonIsCutLikeASprite) {
    // A hero of one red part two units wide, walking into the pipe's mask from the right.
    square->SetEnabled(false);
    std::string error;
    auto data = SkeletonData::Parse(nlohmann::ordered_json::parse(R"({
      "bones": [ { "name": "root" } ],
      "slots": [ { "name": "body", "bone": "root", "attachment": "body", "scaleX": 2, "scaleY": 2 } ],
      "skins": { "default": { "body": { "sprite": "white", "color": [1, 0, 0, 1] } } } })"),
                                    "hero.json", error);
    ASSERT_TRUE(data) << error;
    auto* hero = GameObject::Create("Skeleton")->AddComponent<SkeletonAnimation>();
    hero->SetSkeletonData(data);
    // With the interaction not yet set the mask has no effect, which proves the part does reach
    // this pixel before it is cut away below.
    EXPECT_TRUE(RedAt(80, 200));
    hero->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    EXPECT_FALSE(RedAt(80, 200)) << "inside the pipe";
    EXPECT_TRUE(RedAt(120, 200)) << "still outside";
}

}  // namespace
}  // namespace tw
