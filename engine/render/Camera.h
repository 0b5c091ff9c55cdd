#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"

namespace tw {

template <class T>
class TypeInfo;

enum class CameraClearFlags { SolidColor = 0, Depth = 1 };

// An orthographic 2D camera looking along +z from its transform's position. It shows
// 2 × orthographicSize world units from bottom to top, and as many across as the screen's aspect
// allows. Its rotation is ignored: the game's cameras never turn.
class Camera : public Behaviour {
public:
    // Half the visible height, world units. 6.4 shows 7.2 units across a 9:16 screen.
    float orthographicSize = 6.4f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Cameras draw from the lowest depth up; a later one draws over the earlier ones.
    float depth = -1;
    // Layers whose renderers this camera draws (bits).
    uint32_t cullingMask = 0xffffffffu;

    // The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main();
    // Every enabled camera, lowest depth first (ties keep the order they were enabled in).
    static std::vector<Camera*> allCameras();
    // The same into `out`, which keeps its storage from frame to frame.
    static void CollectCameras(std::vector<Camera*>& out);

    // Width ÷ height of the screen.
    float aspect() const;
    // Visible world rectangle (x, y its lower-left corner).
    Rect ViewRect() const;

    // Screen pixels (y up, origin bottom-left, z = distance in front of the camera) to world.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // World units per screen pixel.
    float UnitsPerScreenPixel() const;

    // World (y up) to output pixels (y down) for an output of this size.
    Affine2D WorldToOutput(int outputWidth, int outputHeight) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<Camera>& t);

private:
    uint64_t enableSerial_ = 0;
};

}  // namespace tw
