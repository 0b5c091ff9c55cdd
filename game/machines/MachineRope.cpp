#include "game/machines/MachineRope.h"

#include "engine/reflect/TypeInfo.h"
#include "engine/render/LineRenderer.h"

namespace tw {

void MachineRope::LateUpdate() {
    if (!From || !To) return;
    const Vector3 a = From->transform()->position();
    const Vector3 b = To->transform()->position();
    for (LineRenderer* line : gameObject()->GetComponentsInChildren<LineRenderer>(true)) {
        line->useWorldSpace = true;
        line->SetPositions({a, b});
    }
}

void MachineRope::Reflect(TypeInfo<MachineRope>& t) {
    t.Field("From", &MachineRope::From).Field("To", &MachineRope::To);
}

REGISTER_COMPONENT(MachineRope);

}  // namespace tw
