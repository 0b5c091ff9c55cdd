/*
 * Registers the treasure field and one operation for each rope, so that a level can cut ropes by
 * name; the cutting itself is done by the shared template.
 */
#include "game/machines/HangingTreasure.h"

#include "engine/reflect/TypeInfo.h"

namespace tw {

void GameControlLv294::Reflect(TypeInfo<GameControlLv294>& t) {
    t.Field("TreaSua", &GameControlLv294::TreaSua)
        .Op("UnEnableDistanceJoint2D_1", &GameControlLv294::UnEnableDistanceJoint2D_1)
        .Op("UnEnableDistanceJoint2D_2", &GameControlLv294::UnEnableDistanceJoint2D_2)
        .Op("UnEnableDistanceJoint2D_3", &GameControlLv294::UnEnableDistanceJoint2D_3)
        .Op("UnEnableDistanceJoint2D_4", &GameControlLv294::UnEnableDistanceJoint2D_4);
}

REGISTER_COMPONENT(GameControlLv294);

// Two operations to match the template's two ropes, since Cut ignores a number above its rope
// count.
void GameControlLv75::Reflect(TypeInfo<GameControlLv75>& t) {
    t.Field("TreaSua", &GameControlLv75::TreaSua)
        .Op("UnEnableDistanceJoint2D_1", &GameControlLv75::UnEnableDistanceJoint2D_1)
        .Op("UnEnableDistanceJoint2D_2", &GameControlLv75::UnEnableDistanceJoint2D_2);
}

REGISTER_COMPONENT(GameControlLv75);

}  // namespace tw
