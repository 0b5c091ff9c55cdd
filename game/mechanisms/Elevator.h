#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"

namespace tw {

class AudioSource;
class BoxCollider2D;

// A platform a switch sends up and down between two local heights, turning a gear while it
// travels. The hero rides it; when the hero steps on while something lies under the platform, the
// elevator halts where it is instead of crushing it.
class Elevator : public Behaviour {
public:
    Ref<AudioSource> audioSource;  // the motor sound; may be absent
    Ref<GameObject> icon;          // the moving platform
    Ref<BoxCollider2D> iconCollider;  // the platform's solid box, looked up on icon
    Ref<GameObject> iconGearn;     // turns while the platform moves
    float positionOn = 0;          // platform local y when on
    float positionOff = 0;         // platform local y when off
    float actionTime = 1.8f;       // seconds of a full travel
    float speedGearAngle = 10;     // degrees the gear turns each tween update
    std::vector<std::string> layerHitCast;  // layers that count as an obstacle under the platform
    bool lastChange = false;       // the last state served
    TweenHandle moveTweener;
    float iconMovePercent = 0;     // platform position at the last request, 0 off to 1 on
    bool NonTriggerHero = false;   // the hero never rides

    // Travel on (true) or off (false); a repeat of the last state is ignored.
    void OnSwitchDone(bool isOn);
    // True when something on layerHitCast lies just under the platform.
    bool ObstacleUnder() const;

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<Elevator>& t);

private:
    void Halt();
};

}  // namespace tw
