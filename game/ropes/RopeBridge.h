#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/ropes/VerletRope.h"

namespace tw {

class LineRenderer;

// A rope hanging from StartPoint and, while EndPoint is set, to EndPoint; clearing the end lets it
// fall free and swing. Simulated each physics step, drawn each frame by the line renderer beside it.
class RopeBridge : public Behaviour {
public:
    Ref<GameObject> StartPoint;
    Ref<GameObject> EndPoint;  // may be none
    int segmentLength = 10;    // number of segments
    LineRenderer* lineRenderer = nullptr;  // fetched when first active
    std::vector<RopeSegment> ropeSegments;
    float ropeSegLen = 0.05f;  // rest distance between neighbours, world units
    float lineWidth = 0.1f;

    void SetEndPointNull() { EndPoint = nullptr; }

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    static void Reflect(TypeInfo<RopeBridge>& t);
};

}  // namespace tw
