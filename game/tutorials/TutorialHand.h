#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace tw {

class SpriteRenderer;
class TrailRenderer;

// The pointing hand of a tutorial: it presses in place (a tap), slides along a swipe leaving a trail,
// or circles (turning a wheel). Hiding the hand's object ends whichever loop runs; showing it again
// starts nothing until the next Click, Move or MoveCircle.
class TutorialHand : public Behaviour {
public:
    static constexpr float ClickHold = 0.5f;    // seconds pressed, then as long raised
    static constexpr float SwipeSpeed = 2.0f;   // swipes per second out...
    static constexpr float ReturnSpeed = 4.0f;  // ...and back
    static constexpr float CircleSize = 0.8f;   // world units, both half-axes of the circle loop

    std::string sprClick;          // the pressing hand
    std::string sprRelease;        // the raised hand
    Ref<SpriteRenderer> render;    // shows them; this object's when not set
    Ref<TrailRenderer> trailRenderer;  // on its own object, drawn behind a moving hand

    void Awake() override;

    void Show();
    void Hide();
    bool Shown() const;
    void Place(Vector3 position);

    void Click(Vector3 Pos);
    void Move(Vector3 startPos, Vector3 endPos);
    void MoveCircle(Vector3 startPoss, float speed);

    // The picture shown now (sprClick or sprRelease).
    const std::string& picture() const;

    static void Reflect(TypeInfo<TutorialHand>& t);

private:
    Sequence ClickLoop();
    Sequence SwipeLoop(Vector3 start, Vector3 end);
    Sequence CircleLoop(Vector3 centre, float speed, float width, float height);
    void Picture(const std::string& sprite);
    void ClearTrail();
    void ShowTrail(bool on);
    void Restart(Sequence loop);
    SequenceHandle loop_;
};

}  // namespace tw
