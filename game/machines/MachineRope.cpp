/*
 * Lays every line renderer below this object between two world points late in the frame, or
 * empties the lines while a rope that stands for a joint has none. JointHolds uses both ends
 * unchecked and relies on LateUpdate having tested them.
 */
#include "game/machines/MachineRope.h"

#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/LineRenderer.h"

namespace tw {

void MachineRope::LateUpdate() {
    if (!From || !To) return;
    const bool shown = !ShowWhileJointed || JointHolds();
    const Vector3 a = From->transform()->position();
    const Vector3 b = To->transform()->position();
    for (LineRenderer* line : gameObject()->GetComponentsInChildren<LineRenderer>(true)) {
        line->useWorldSpace = true;
        line->SetPositions(shown ? std::vector<Vector3>{a, b} : std::vector<Vector3>{});
    }
}

bool MachineRope::JointHolds() const {
    const Rigidbody2D* tied = From->GetComponentInParent<Rigidbody2D>();
    const Rigidbody2D* hanging = To->GetComponentInParent<Rigidbody2D>();
    if (!hanging) return false;
    // tied may be null when From has no body above it; an enabled joint whose connectedBody is
    // null then counts as a match.
    for (const Joint2D* joint : hanging->gameObject()->GetComponents<Joint2D>())
        if (joint->enabled() && joint->connectedBody() == tied) return true;
    return false;
}

void MachineRope::Reflect(TypeInfo<MachineRope>& t) {
    t.Field("From", &MachineRope::From).Field("To", &MachineRope::To).Field("ShowWhileJointed", &MachineRope::ShowWhileJointed);
}

REGISTER_COMPONENT(MachineRope);

}  // namespace tw
