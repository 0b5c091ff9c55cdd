#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/Prefab.h"
#include "game/ropes/VerletRope.h"

namespace tw {

class LineRenderer;

namespace ropes {

// A rope whose first segment follows the pointer; the rest trails below it. Registered as "Rope".
class Rope : public Behaviour {
public:
    LineRenderer* lineRenderer = nullptr;  // fetched when first active
    std::vector<RopeSegment> ropeSegments;
    float ropeSegLen = 0.25f;
    int segmentLength = 35;
    float lineWidth = 0.1f;

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    static void Reflect(TypeInfo<Rope>& t);

private:
    static Vector2 PointerWorld();
};

}  // namespace ropes

namespace rope_authoring {

enum class SegmentSelectionMode { RoundRobin = 0, Random = 1 };
enum class LineOverflowMode { Round = 0, Shrink = 1, Extend = 2 };

// The settings of a rope built from sprite segments while a level is laid out; holds them only and
// does nothing at run time. Registered as "RopeAuthoring" beside the pointer rope's "Rope".
class Rope : public Behaviour {
public:
    std::vector<Prefab> SegmentPrefabs;  // sprite templates of the segments
    SegmentSelectionMode SegmentsMode = SegmentSelectionMode::RoundRobin;
    LineOverflowMode OverflowMode = LineOverflowMode::Round;
    bool useBendLimit = true;
    int bendLimit = 45;
    bool HangFirstSegment = false;
    Vector2 FirstSegmentConnectionAnchor;
    Vector2 LastSegmentConnectionAnchor;
    bool HangLastSegment = false;
    float overlapFactor = 0;
    std::vector<Vector3> nodes{{-3, 0, 0}, {3, 0, 0}};
    bool EnablePhysics = true;

    static void Reflect(TypeInfo<Rope>& t);
};

}  // namespace rope_authoring
}  // namespace tw

TW_ENUM_NAMES(tw::rope_authoring::SegmentSelectionMode, {"RoundRobin", 0}, {"Random", 1});
TW_ENUM_NAMES(tw::rope_authoring::LineOverflowMode, {"Round", 0}, {"Shrink", 1}, {"Extend", 2});
