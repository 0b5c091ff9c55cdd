#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"

namespace tw {

class ShapeRenderer;

// A caterpillar chain: a shape on the same object whose second material (its edge picture) carries
// the chain texture, and the gears inside it. A run scrolls the texture and turns the gears together;
// a fraction places both at once. Boolean runs follow the continuity rule of the bars.
class TankChain : public Behaviour {
public:
    ShapeRenderer* shapeRenderer = nullptr;  // looked up when created
    float RunTime = 0.2f;  // seconds a run
    float Speed = 2;       // texture travel a run, in texture widths
    std::vector<Ref<GameObject>> LstGear;
    Vector2 startOffset;   // the chain texture's offset; captured when created
    TweenHandle tweenRun;
    TweenHandle tweenAngle;
    float Angle1 = 0;  // gear angle a true run reaches
    float Angle2 = 0;  // gear angle a false run reaches
    bool isClick = false;
    bool isFirtClick = false;

    void TankChainRunBool(bool t);
    void ChangeTankChainRunFloat(float t);
    bool CheckClickContinuity(bool t);

    void Awake() override;
    // A chain needs a shape with two materials to be driven at all.
    std::string ContentError() const;
    static void Reflect(TypeInfo<TankChain>& t);

private:
    bool Drivable() const;
    void SetGears(float angle);
    void SetChainOffset(float x);
    float gearAngle_ = 0;
};

}  // namespace tw
