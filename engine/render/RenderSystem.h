#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace tw {

class Camera;
class Painter;
class Renderer;

// What an overlay (the interface) draws with: the painter, after every camera has drawn the world.
struct OverlayContext {
    Painter& painter;
    float outputScale;              // output pixels per screen pixel
    int screenWidth, screenHeight;  // screen pixels
};

// Draws the frame in the Render phase: each enabled camera by depth draws the active renderers in
// its culling mask, ordered by sorting layer, sortingOrder and creation; then the overlays. Without a
// painter (a headless run) nothing is drawn and the frame costs nothing.
class RenderSystem : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    // The output, chosen by the application: a window or an off-screen picture (or none).
    void SetPainter(std::unique_ptr<Painter> painter);
    Painter* painter() const { return painter_.get(); }

    // Drawers called after the world, lowest order first. Returns an id for RemoveOverlay.
    int AddOverlay(int order, std::function<void(OverlayContext&)> draw);
    void RemoveOverlay(int id);

    // Draws one frame now (the Render hook calls this).
    void DrawFrame();
    // Renderers in drawing order, sorted now.
    const std::vector<Renderer*>& SortedRenderers();
    int framesDrawn() const { return framesDrawn_; }

    void Add(Renderer* r);
    void Remove(Renderer* r);
    void OnObjectDestroyed(GameObject& object) override;

private:
    struct Overlay {
        int id, order;
        std::shared_ptr<std::function<void(OverlayContext&)>> draw;  // shared: drawing copies no closure
    };
    std::unique_ptr<Painter> painter_;
    std::vector<Renderer*> renderers_;
    std::vector<Renderer*> sorted_;
    std::vector<Camera*> cameras_;
    std::vector<Overlay> overlays_;
    int nextOverlayId_ = 1;
    int hook_ = 0;
    int framesDrawn_ = 0;
};

}  // namespace tw
