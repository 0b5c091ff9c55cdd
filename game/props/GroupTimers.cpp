/*
 * Repeating timers drive everything here: each call flips one bool and passes the result on to the
 * bars, chains and rotators. Every timer has a flag of its own, so the groups never wait for each
 * other. The timers name their methods by string, and Reflect registers ops under the same names,
 * so a rename has to be made in both places.
 */
#include "game/props/GroupTimers.h"

#include "engine/reflect/TypeInfo.h"
#include "game/mechanisms/BarInOut.h"
#include "game/mechanisms/RotationAngleController.h"
#include "game/mechanisms/TankChain.h"

namespace tw {
namespace {

// Flips the flag and returns what it was.
bool Flip(bool& flag) {
    const bool was = flag;
    flag = !was;
    return was;
}

void MoveGroup(bool& flag, BarInOut* bar, TankChain* chain, const std::vector<Ref<RotationAngleController>>& rotators) {
    // From here flag holds the new state and equals !was, so bar, chain and rotators all get the
    // same value. A flag starting as true sends false on the first call. Any part left unset is
    // skipped and the rest still switch.
    const bool was = Flip(flag);
    if (bar) bar->ChangInOutBool(!was);
    if (chain) chain->TankChainRunBool(flag);
    for (const Ref<RotationAngleController>& r : rotators)
        if (r) r->ChangeAngleMultiClick(flag);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// GroupStoneMoveLv144

void GroupStoneMoveLv144::Start() {
    // All three fire together at 0 s and then drift apart: their fifth calls come at 16.4 s, 18.4
    // s and 20.4 s.
    InvokeRepeating("MoveBar1", 0, 4.1f);
    InvokeRepeating("MoveBar2", 0, 4.6f);
    InvokeRepeating("MoveBar3", 0, 5.1f);
}

void GroupStoneMoveLv144::MoveBar1() {
    const bool was = Flip(t1);
    if (BarInOut1) BarInOut1->ChangInOutBool(!was);
}
void GroupStoneMoveLv144::MoveBar2() {
    const bool was = Flip(t2);
    // Passes the old value where the other two bars pass the new one. With all flags true, the
    // first calls send true to this bar and false to bars 1 and 3, so it starts the opposite way.
    if (BarInOut2) BarInOut2->ChangInOutBool(was);
}
void GroupStoneMoveLv144::MoveBar3() {
    const bool was = Flip(t3);
    if (BarInOut3) BarInOut3->ChangInOutBool(!was);
}

void GroupStoneMoveLv144::Reflect(TypeInfo<GroupStoneMoveLv144>& t) {
    t.Field("BarInOut1", &GroupStoneMoveLv144::BarInOut1)
        .Field("BarInOut2", &GroupStoneMoveLv144::BarInOut2)
        .Field("BarInOut3", &GroupStoneMoveLv144::BarInOut3)
        .Field("t1", &GroupStoneMoveLv144::t1)
        .Field("t2", &GroupStoneMoveLv144::t2)
        .Field("t3", &GroupStoneMoveLv144::t3)
        .Op("MoveBar1", &GroupStoneMoveLv144::MoveBar1)
        .Op("MoveBar2", &GroupStoneMoveLv144::MoveBar2)
        .Op("MoveBar3", &GroupStoneMoveLv144::MoveBar3);
}

// ---------------------------------------------------------------------------------------------
// GroupBoxLv234

void GroupBoxLv234::Start() {
    InvokeRepeating("MoveGroup1", 0, 5);
    // The first group switches at 0, 5 and 10 s, this one at 2, 7 and 12 s.
    InvokeRepeating("MoveGroup2", 2, 5);
}

void GroupBoxLv234::MoveGroup1() {
    MoveGroup(t1, BarInOut1.Get(), tankChain1.Get(), rotationAngleController1);
}
void GroupBoxLv234::MoveGroup2() {
    MoveGroup(t2, BarInOut2.Get(), tankChain2.Get(), rotationAngleController2);
}

void GroupBoxLv234::Reflect(TypeInfo<GroupBoxLv234>& t) {
    t.Field("BarInOut1", &GroupBoxLv234::BarInOut1)
        .Field("BarInOut2", &GroupBoxLv234::BarInOut2)
        .Field("tankChain1", &GroupBoxLv234::tankChain1)
        .Field("tankChain2", &GroupBoxLv234::tankChain2)
        .Field("rotationAngleController1", &GroupBoxLv234::rotationAngleController1)
        .Field("rotationAngleController2", &GroupBoxLv234::rotationAngleController2)
        .Field("t1", &GroupBoxLv234::t1)
        .Field("t2", &GroupBoxLv234::t2)
        .Op("MoveGroup1", &GroupBoxLv234::MoveGroup1)
        .Op("MoveGroup2", &GroupBoxLv234::MoveGroup2);
}

REGISTER_COMPONENT(GroupStoneMoveLv144);
REGISTER_COMPONENT(GroupBoxLv234);

}  // namespace tw
