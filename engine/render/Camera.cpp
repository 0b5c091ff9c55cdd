/*
 * Tracks the enabled cameras of the engine and converts between world, screen and output
 * coordinates. Enabling and disabling a camera keeps the shared list current, and the lookups read
 * that list, skipping cameras being destroyed. The conversions use the camera's position and
 * orthographicSize but not its rotation; orthographicSize is half the visible height and must not
 * be zero where it is divided by.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/InsertionSort.h"
#include "engine/input/Screen.h"
#include "engine/reflect/TypeInfo.h"

TW_ENUM_NAMES(tw::CameraClearFlags, {"SolidColor", 0}, {"Depth", 1});

namespace tw {
namespace {

// The enabled cameras of one engine, in the order they were enabled.
struct CameraList : EngineSystem {
    std::vector<Camera*> cameras;
    uint64_t serial = 0;
    // The list holds plain pointers, so those of a destroyed object must be dropped here.
    void OnObjectDestroyed(GameObject& object) override {
        std::erase_if(cameras, [&](Camera* c) { return c->gameObject() == &object; });
    }
};

}  // namespace

void Camera::OnEnable() {
    auto& list = Engine::Get().System<CameraList>();
    enableSerial_ = ++list.serial;
    list.cameras.push_back(this);
}

void Camera::OnDisable() {
    // FindSystem can return null, in which case there is no list to leave.
    if (auto* list = Engine::Get().FindSystem<CameraList>()) std::erase(list->cameras, this);
}

// Prefers the earliest enabled camera tagged MainCamera, then falls back to the earliest enabled
// one of any tag.
Camera* Camera::main() {
    if (!Engine::HasInstance()) return nullptr;
    auto* list = Engine::Get().FindSystem<CameraList>();
    if (!list || list->cameras.empty()) return nullptr;
    for (Camera* c : list->cameras)
        if (!c->IsDestroying() && c->gameObject()->CompareTag("MainCamera")) return c;
    for (Camera* c : list->cameras)
        if (!c->IsDestroying()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    CollectCameras(out);
    return out;
}

// Reuses the caller's vector, clearing it first so that it is empty when there is no engine. Lower
// depth comes first.
void Camera::CollectCameras(std::vector<Camera*>& out) {
    out.clear();
    if (!Engine::HasInstance()) return;
    if (auto* list = Engine::Get().FindSystem<CameraList>())
        for (Camera* c : list->cameras)
            if (!c->IsDestroying()) out.push_back(c);
    InsertionSort(out, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

float Camera::aspect() const {
    return Screen::aspect();
}

// With orthographicSize 5 and aspect 2, the rectangle is 20 wide and 10 high, centred on the
// camera.
Rect Camera::ViewRect() const {
    const Vector3 p = transform()->position();
    const float h = orthographicSize, w = orthographicSize * aspect();
    return {p.x - w, p.y - h, 2 * w, 2 * h};
}

float Camera::UnitsPerScreenPixel() const {
    return 2 * orthographicSize / static_cast<float>(Screen::height());
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 p = transform()->position();
    const float k = UnitsPerScreenPixel();
    return {p.x + (screen.x - Screen::width() * 0.5f) * k, p.y + (screen.y - Screen::height() * 0.5f) * k,
            p.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 p = transform()->position();
    const float k = UnitsPerScreenPixel();
    return {(world.x - p.x) / k + Screen::width() * 0.5f, (world.y - p.y) / k + Screen::height() * 0.5f,
            world.z - p.z};
}

// Scales by the given output's height, not the Screen's. For size 5 and height 1000, ppu is 100,
// and a point 1 unit above the camera lands at y = 500 - 100 = 400.
Affine2D Camera::WorldToOutput(int outputWidth, int outputHeight) const {
    const Vector3 p = transform()->position();
    const float ppu = static_cast<float>(outputHeight) / (2 * orthographicSize);
    // x' = (x − cx)·ppu + w/2, y' = h/2 − (y − cy)·ppu
    return {ppu, 0, 0, -ppu, outputWidth * 0.5f - p.x * ppu, outputHeight * 0.5f + p.y * ppu};
}

void Camera::Reflect(TypeInfo<Camera>& t) {
    t.Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask);
}

REGISTER_COMPONENT(Camera);

}  // namespace tw
