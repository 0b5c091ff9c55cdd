#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/FieldCodec.h"

namespace tw {

class Camera;

enum class AnchorsType {
    Top_Left = 0,
    Top_Right = 1,
    Bottom_Left = 2,
    Bottom_Right = 3,
    Center_Left = 4,
    Center_Right = 5,
    Center_Top = 6,
    Center_Bot = 7,
};

// One object pinned to a corner or edge of the view, at an offset from that anchor point.
struct AnchorsObject {
    AnchorsType anchorsType = AnchorsType::Top_Left;
    Ref<Transform> transform;
    Vector3 originPosition;  // offset from the anchor point; z is the object's own depth
    static void Reflect(TypeInfo<AnchorsObject>& t);
};

// Keeps scene objects at the corners and edges of a camera's view whatever the screen's shape.
class AnchorsPosition : public Behaviour {
public:
    Ref<Camera> cameraOrigin;
    std::vector<AnchorsObject> anchorsObjects;

    static Vector2 AnchorPoint(const Camera& camera, AnchorsType type);
    void Start() override;
    // Editing aid: stores each object's current offset from its anchor.
    void GetOriginPositionFollowAnchors();
    void Reset();  // takes the main camera
    static void Reflect(TypeInfo<AnchorsPosition>& t);

private:
    void PlaceAll();
};

// Stretches its sprite over the whole view of the main camera.
class BackGroundFullScreen : public Behaviour {
public:
    void Start() override;
    static void Reflect(TypeInfo<BackGroundFullScreen>& t) { (void)t; }
};

}  // namespace tw

TW_ENUM_NAMES(tw::AnchorsType, {"Top_Left", 0}, {"Top_Right", 1}, {"Bottom_Left", 2}, {"Bottom_Right", 3},
              {"Center_Left", 4}, {"Center_Right", 5}, {"Center_Top", 6}, {"Center_Bot", 7});
