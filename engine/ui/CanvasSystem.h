#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"

namespace tw {

class Canvas;
class GameObject;
class Graphic;
class Painter;
class Transform;

// Every enabled canvas, laid out to the screen, drawn in order and hit by taps. Created with the
// first canvas; canvases on objects kept across scene changes stay registered.
class CanvasSystem : public EngineSystem {
public:
    CanvasSystem();
    ~CanvasSystem() override;

    // One graphic as the canvas draws it this frame.
    struct Item {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
        Affine2D world;      // local rectangle space → screen pixels (origin bottom-left, y up)
        float alpha = 1;     // from the canvas groups above it
        bool blocks = true;  // the groups above it let taps reach it
        bool clipped = false;
        Rect clip{};  // screen rectangle it is cut to (masks, scroll views)
    };

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // The screen the canvases are fitted to: Screen's size in screen pixels.
    static Vector2 screenSize();

    // Fits the canvases to the screen and lays every rectangle out.
    void LayOut();
    // The graphics in drawing order (bottom first), laid out now.
    const std::vector<Item>& Collect();
    // Draws every canvas over what the painter holds, in sorting order, the screen stretched over
    // the painter's output.
    void Draw(Painter& painter);

    // The interface object a tap at this screen point (pixels, origin bottom-left, y up) lands on:
    // the topmost graphic that takes taps there, or null when the tap reaches the world.
    GameObject* Raycast(Vector2 screenPoint);
    // Every graphic under the point, topmost first.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint);
    // Same as Raycast, for a point given in painter pixels (origin top-left, y down).
    GameObject* RaycastPixel(Vector2 pixel) { return Raycast({pixel.x, screenSize().y - pixel.y}); }

    // Counts of the last Draw.
    int lastDrawnGraphics() const { return lastDrawn_; }

private:
    struct State {
        float alpha = 1;
        bool blocks = true;
        bool clipped = false;
        Rect clip{};
    };
    void Visit(Transform* t, const Affine2D& parentWorld, const Rect& parentRect, State state, Canvas* entry);
    const std::vector<Canvas*>& SortedEntries();

    std::vector<Canvas*> canvases_;
    std::vector<Item> items_;
    // Kept between frames so a steady frame allocates nothing.
    std::vector<Canvas*> entries_;
    std::vector<Item> drawing_;
    int overlay_ = 0;
    int hitTest_ = 0;
    int layoutHook_ = 0;
    long nextOrder_ = 1;
    int lastDrawn_ = 0;
    friend class Canvas;
};

}  // namespace tw
