/*
 * Moves an object with a trail through a stepped engine and counts the points the trail holds
 * while it emits, rests, stops emitting and is cleared.
 */
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/support/TestEngine.h"

namespace tw {
namespace {

TEST(TrailRendererTest, LaysPointsWhileEmittingAndDropsThemAfterTheirTime) {
    test::TestEngine t;
    GameObject* blob = GameObject::Create("Blob");
    auto* trail = blob->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    for (int i = 0; i < 10; ++i) {
        blob->transform()->SetPosition({i * 0.2f, 0, 0});
        t.Step();
    }
    EXPECT_EQ(trail->positionCount(), 10);
    t.Step(3);  // standing still lays nothing new
    EXPECT_EQ(trail->positionCount(), 10);
    // Ten points from x = 0 to 9 * 0.2 = 1.8 make half that span, 0.9, the extent.
    EXPECT_NEAR(trail->bounds().extents.x, 0.9f, 1e-4f);

    trail->emitting = false;
    // The jump is far beyond minVertexDistance, so an unchanged count shows that emitting alone
    // holds new points back.
    blob->transform()->SetPosition({5, 0, 0});
    t.Step();
    EXPECT_EQ(trail->positionCount(), 10);
    t.StepSeconds(0.5f);
    EXPECT_EQ(trail->positionCount(), 0);

    trail->emitting = true;
    t.Step(2);
    EXPECT_EQ(trail->positionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
}  // namespace tw
