#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"

namespace tw {

class Behaviour;
class GameObject;

// What is under a screen point.
struct PointerHit {
    GameObject* object = nullptr;
    bool overInterface = false;
};

// The pointer's way into the game. Each frame's input phase takes the queued events in order and
// routes them: the interface is asked first and, when it answers, blocks the world; otherwise the
// main camera's PhysicsRaycaster2D picks the topmost collider. The object hit, or its nearest
// ancestor with a behaviour that HandlesPointer(), receives down, up, click, begin drag, drag and end
// drag; the up (and the drag) go to the object that was pressed, and a click needs the release over
// that same object. Pause and resume events reach every behaviour's OnApplicationPause.
class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;

    // Screen pixels a pressed pointer must travel before it is a drag.
    float dragThreshold = 10;

    void Queue(const InputEvent& event) { queue_.push_back(event); }
    // Routes everything queued now (the input phase calls this).
    void ProcessQueue();

    // The interface's hit test: the interface object at this screen point, or null. Tests run
    // lowest order first; the first object found wins.
    int AddInterfaceHitTest(int order, std::function<GameObject*(Vector2 screenPoint)> test);
    void RemoveInterfaceHitTest(int id);
    // What a pointer at this screen point would hit.
    PointerHit HitTest(Vector2 screenPoint) const;
    // The object that receives the events of a hit object: itself or its nearest ancestor with an
    // enabled behaviour that handles pointers; null when none does.
    static GameObject* FindHandler(GameObject* hit);

    // Hears every event after it was routed, with the pointer's data as its behaviours saw it
    // (swipe detection, recording). Returns an id for RemoveListener.
    using Listener = std::function<void(const InputEvent&, const PointerEventData&)>;
    int AddListener(Listener listener);
    void RemoveListener(int id);

    // Polling state of this frame.
    bool primaryHeld() const;
    bool primaryDownThisFrame() const { return downThisFrame_; }
    bool primaryUpThisFrame() const { return upThisFrame_; }
    Vector2 lastPosition() const { return lastPosition_; }
    int heldCount() const;

private:
    struct PointerState {
        bool down = false;
        PointerEventData data;
        Ref<GameObject> pressHandler;
        Ref<GameObject> hovered;
    };
    void Route(const InputEvent& e);
    void UpdateHover(PointerState& s, GameObject* now);
    using Callback = void (Behaviour::*)(const PointerEventData&);
    static void Send(GameObject* handler, Callback callback, const PointerEventData& data);

    std::vector<InputEvent> queue_;
    std::map<int, PointerState> pointers_;
    struct HitTest_ {
        int id, order;
        std::function<GameObject*(Vector2)> test;
    };
    std::vector<HitTest_> hitTests_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
    int hook_ = 0;
    bool downThisFrame_ = false, upThisFrame_ = false;
    Vector2 lastPosition_{};
};

}  // namespace tw
