#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace tw {

template <class T>
class TypeInfo;
struct InputEvent;
struct PointerEventData;

// Numbered 0 to 8 in this order.
enum class SwipeDirection { None = 0, Up, Down, Left, Right, UpLeft, UpRight, DownLeft, DownRight };

// Turns a press-and-release anywhere on the screen into a swipe when it is at least minSwipeLength
// centimetres long, and tells every subscriber its direction and velocity. A drag that begins on the
// interface or on a collider of ignoreLayers (the draggable mechanisms) is never a swipe, so moving
// a mechanism never turns the hero. Disabling the component switches it off.
class SwipeDetector : public Behaviour {
public:
    float minSwipeLength = 0.5f;      // centimetres
    uint32_t ignoreLayers = 0;        // layer bits
    bool useEightDirections = false;  // false: the nearest of up, down, left and right
    bool ignoreInterface = true;

    using Handler = std::function<void(SwipeDirection direction, Vector2 velocity)>;
    // Subscriptions live as long as the engine; velocity is screen pixels per second.
    static int Subscribe(Handler handler);
    static void Unsubscribe(int id);
    // The detector enabled last, or null.
    static SwipeDetector* instance();

    // Screen pixels per centimetre (dpi ÷ 2.54; 72 dpi when the screen reports none).
    float DotsPerCentimetre() const;
    // A press and release this far apart is a swipe, not a tap.
    bool IsSwipe(Vector2 pressPosition, Vector2 releasePosition) const;
    static SwipeDirection Classify(Vector2 delta, bool eightDirections);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<SwipeDetector>& t);

private:
    void OnInput(const InputEvent& e, const PointerEventData& data);
    struct Press {
        Vector2 start;
        float time = 0;
        bool ignored = false;
    };
    std::map<int, Press> presses_;
    int listener_ = 0;
};

}  // namespace tw
