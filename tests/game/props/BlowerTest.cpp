// The bellows blower: its pump sounds in turn, its hitbox open from the shot's event to its end, and
// the pooled puff.
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "engine/pool/Pool.h"
#include "game/props/BlowerLv99.h"
#include "tests/game/props/PropsFixture.h"

namespace tw::test {
namespace {

// Fires the blower five times and checks the sound counter, the hitbox and the pooled puff at
// fixed moments after each shot. The waits within a pass add up, so the checks fall 0.08, 0.23,
// 0.63 and 1.23 s after the shot. Each pass has to end with the puff back in the pool, because the
// next shot starts straight away.
class BlowerTest : public PropsFixture {};

TEST_F(BlowerTest, EachShotPumpsTheNextSoundOpensTheHitboxAtItsEventAndPuffsForASecond) {
    GameObject* root = Make("props/Blower", {0, 0});
    auto* blower = root->GetComponent<BlowerLv99>();
    t.Step();
    Collider2D* hitbox = blower->_collider2D.Get();
    ASSERT_NE(hitbox, nullptr);
    EXPECT_FALSE(hitbox->enabled()) << "closed until a shot";
    const Prefab puff{"prefabs/props/BlowerPuff"};
    for (int shot : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(shot);
        // Read before the shot: shot 4 gives 3 % 4 + 1 = 4, shot 5 gives 4 % 4 + 1 = 1.
        EXPECT_EQ(blower->soundIndex, (shot - 1) % 4 + 1) << "pump_1 to pump_4, then pump_1 again";
        blower->BlowerShoot();
        t.StepSeconds(0.08f);
        EXPECT_FALSE(hitbox->enabled()) << "the air is not out yet";
        t.StepSeconds(0.15f);
        EXPECT_TRUE(hitbox->enabled()) << "at the shot's event";
        int puffs = 0;
        for (Transform* child : root->transform()->children()) puffs += child->gameObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(puffs, 1) << "one puff under the blower";
        t.StepSeconds(0.4f);
        EXPECT_FALSE(hitbox->enabled()) << "closed when the shot ends";
        t.StepSeconds(0.6f);
        // Staying at 1 on all five passes shows that one puff is reused instead of a new one
        // piling up per shot.
        EXPECT_EQ(Pool::PooledCount(puff), 1) << "the puff went back after a second";
    }
}

}  // namespace
}  // namespace tw::test
