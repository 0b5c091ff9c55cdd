#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/FieldCodec.h"

namespace tw {

class BoxCollider2D;
class SkeletonAnimation;

enum class StatusTeleport { Close = 0, Open = 1 };

// A teleport pipe's mouth. Open, its box is a trigger the hero walks into, the swirl shows and the
// teleporting trigger inside is live; closed, the box is solid and the pipe is a wall.
class TeleportInOut : public Behaviour {
public:
    Ref<BoxCollider2D> boxCollider;  // the mouth; looked up on this object
    Ref<SkeletonAnimation> skeletonAnimation;
    std::string animationOpen;
    std::string animationClose;
    std::string animationOpenIdle;
    Ref<GameObject> Fx;                  // the swirl shown while open
    Ref<GameObject> TeleportControler;   // carries the TeleportController; live only while open
    StatusTeleport status = StatusTeleport::Open;

    void OpenCloseTeleport(bool t);
    void OpenCloseTeleportSwitchLever();  // open a closed mouth, close an open one

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<TeleportInOut>& t);
};

// The trigger deep in a pipe: whatever reaches it comes out at `TelePortOut`.
class TeleportController : public Behaviour {
public:
    Ref<GameObject> TelePortOut;     // the exit point
    bool HeroVeclocityZero = false;  // the hero arrives standing still
    bool HeroDirectLeft = false;     // the hero arrives facing left
    bool HeroDirectRight = false;    // the hero arrives facing right
    bool FlipMonster = false;        // a monster arrives turned the other way
    Vector3 vecBoxWood;              // exit offset of boxes and stone balls; a stone ball's velocity
    float CircleRandomPossOut = 0;   // radius of the boxes' and balls' scatter at the exit

    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<TeleportController>& t);
};

// A riding area: the hero in it moves with this object.
class SetParentHero : public Behaviour {
public:
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<SetParentHero>& t);
};

}  // namespace tw

TW_ENUM_NAMES(tw::StatusTeleport, {"Close", 0}, {"Open", 1});
