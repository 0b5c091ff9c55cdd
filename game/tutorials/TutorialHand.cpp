/*
 * Animates a pointing hand with press and release pictures and an optional trail. Click, Move and
 * MoveCircle prepare the hand and pass a loop to Restart, which keeps one loop running at a time.
 * The loops move the hand or swap its picture for as long as it is shown, so Show has to come
 * before a gesture.
 */
#include "game/tutorials/TutorialHand.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace tw {

void TutorialHand::Awake() {
    if (!render) render = GetComponent<SpriteRenderer>();
}

void TutorialHand::Show() { gameObject()->SetActive(true); }

void TutorialHand::Hide() {
    ShowTrail(false);
    gameObject()->SetActive(false);  // ends the running loop with the object's sequences
}

bool TutorialHand::Shown() const { return gameObject()->activeInHierarchy(); }

void TutorialHand::Place(Vector3 position) { transform()->SetPosition(position); }

const std::string& TutorialHand::picture() const {
    // Static, so the returned reference stays valid when there is no renderer.
    static const std::string none;
    return render ? render->sprite : none;
}

void TutorialHand::Picture(const std::string& sprite) {
    if (render) render->sprite = sprite;
}

void TutorialHand::ClearTrail() {
    if (trailRenderer) trailRenderer->Clear();
}

void TutorialHand::ShowTrail(bool on) {
    if (trailRenderer) trailRenderer->gameObject()->SetActive(on);
}

void TutorialHand::Restart(Sequence loop) {
    // The old loop is stopped first, or two loops would both drive the hand. On a hidden hand
    // nothing starts, and a later Show alone does not bring the gesture back.
    StopSequence(loop_);
    if (Shown()) loop_ = StartSequence(std::move(loop));
}

void TutorialHand::Click(Vector3 Pos) {
    Place(Pos);
    ClearTrail();
    ShowTrail(false);
    Restart(ClickLoop());
}

void TutorialHand::Move(Vector3 startPos, Vector3 endPos) {
    Place(startPos);
    Restart(SwipeLoop(startPos, endPos));
}

void TutorialHand::MoveCircle(Vector3 startPoss, float speed) {
    ShowTrail(false);
    Restart(CircleLoop(startPoss, speed, CircleSize, CircleSize));
}

Sequence TutorialHand::ClickLoop() {
    while (Shown()) {
        Picture(sprClick);
        co_await Wait(ClickHold);
        Picture(sprRelease);
        co_await Wait(ClickHold);
    }
}

Sequence TutorialHand::SwipeLoop(Vector3 start, Vector3 end) {
    while (Shown()) {
        Picture(sprClick);
        Place(start);
        // Cleared after the jump to start, so the new trail holds no points from the previous
        // stroke.
        ClearTrail();
        ShowTrail(true);
        for (float t = 0;;) {
            // Placing before the test lands the hand exactly on end: t 0.95 plus a step of 0.1
            // gives 1.05, clamped to 1, and then the loop breaks.
            Place(start + (end - start) * std::clamp(t, 0.0f, 1.0f));
            if (t >= 1) break;
            t += Time::deltaTime * SwipeSpeed;
            co_await NextFrame();
        }
        ShowTrail(false);
        co_await Wait(ClickHold);
        Picture(sprRelease);
        for (float t = 0;;) {
            Place(end + (start - end) * std::clamp(t, 0.0f, 1.0f));
            if (t >= 1) break;
            t += Time::deltaTime * ReturnSpeed;
            co_await NextFrame();
        }
    }
}

Sequence TutorialHand::CircleLoop(Vector3 centre, float speed, float width, float height) {
    Place(centre);
    ClearTrail();
    Picture(sprRelease);
    co_await Wait(0.3f);
    Picture(sprClick);
    for (float angle = 0; Shown(); co_await NextFrame()) {
        angle += Time::deltaTime * speed;
        // Angle 0 is the right-hand side of the circle. At speed 4 a round takes 2π / 4, about
        // 1.57 seconds, whatever the frame rate.
        Place(centre + Vector3{width * std::cos(angle), height * std::sin(angle), 0});
    }
}

void TutorialHand::Reflect(TypeInfo<TutorialHand>& t) {
    t.Field("sprClick", &TutorialHand::sprClick)
        .Field("sprRelease", &TutorialHand::sprRelease)
        .Field("render", &TutorialHand::render)
        .Field("trailRenderer", &TutorialHand::trailRenderer);
}

REGISTER_COMPONENT(TutorialHand);

}  // namespace tw
