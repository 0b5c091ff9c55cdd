#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include <cstdint>
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/LineRenderer.h"

namespace tw {

// A laser beam: from the line display's object along its local Z turn, bounced by up to two
// "Mirror" colliders, drawn by the line and followed by an edge collider whose object carries the
// hazard tag. The geometry is rebuilt every frame while the beam is on.
class LazeController : public Behaviour {
public:
    static constexpr float RayLength = 10.0f;   // world units per cast
    static constexpr int MaxBounces = 2;
    static constexpr float BounceLift = 0.1f;   // a bounced cast starts this far off the mirror

    uint32_t LayerHit = 0xffffffffu;  // layer bits of what stops the beam
    Ref<LineRenderer> lineRenderer;                // its object is the beam's origin and direction
    Ref<EdgeCollider2D> edgeCollider;              // follows the beam
    std::vector<Vector3> CountPoint;               // beam points, world space
    std::vector<Vector2> CountPointCollider;       // the same, relative to the edge collider's object
    bool _activeLaze = true;

    void SetActiveLaze(bool t);

    void Start() override;
    void Update() override;
    static void Reflect(TypeInfo<LazeController>& t);

private:
    void Trace();
};

}  // namespace tw
