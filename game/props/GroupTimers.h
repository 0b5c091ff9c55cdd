#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace tw {

class BarInOut;
class RotationAngleController;
class TankChain;

// Three bars kept sliding in and out on their own periods (4.1 s, 4.6 s and 5.1 s), so their
// gaps line up only now and then.
class GroupStoneMoveLv144 : public Behaviour {
public:
    Ref<BarInOut> BarInOut1;
    Ref<BarInOut> BarInOut2;
    Ref<BarInOut> BarInOut3;
    bool t1 = true;
    bool t2 = true;
    bool t3 = true;

    void MoveBar1();
    void MoveBar2();
    void MoveBar3();

    void Start() override;
    static void Reflect(TypeInfo<GroupStoneMoveLv144>& t);
};

// Two conveyor groups (a bar, its chain and its rotators) switched every 5 s, the second 2 s
// after the first.
class GroupBoxLv234 : public Behaviour {
public:
    Ref<BarInOut> BarInOut1;
    Ref<BarInOut> BarInOut2;
    Ref<TankChain> tankChain1;
    Ref<TankChain> tankChain2;
    std::vector<Ref<RotationAngleController>> rotationAngleController1;
    std::vector<Ref<RotationAngleController>> rotationAngleController2;
    bool t1 = true;
    bool t2 = true;

    void MoveGroup1();
    void MoveGroup2();

    void Start() override;
    static void Reflect(TypeInfo<GroupBoxLv234>& t);
};

}  // namespace tw
