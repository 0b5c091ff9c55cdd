/*
 * Runs a swarm's attack on the hero and its comings and goings as timed sequences over one list of
 * bees. A touch or a direct call goes through the tests in OnHeroTriggerBee, which then holds the
 * hero and starts launch, sting and kill. The area collider's enabled state is the switch they
 * share: the sequences that send the bees off turn it off, and OnHeroTriggerBee refuses while it
 * is off.
 */
#include "game/creatures/BeeGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "game/services/SoundManager.h"

namespace tw {
namespace {

bool HeroOutOfPlay(const HeroController* hero) { return !hero || hero->IsWin() || hero->IsDie(); }

void ShowHeroBody(HeroController* hero, bool on) {
    if (hero && hero->skeletonAnimation) hero->skeletonAnimation->gameObject()->SetActive(on);
}

}  // namespace

void BeeGroup::Awake() {
    if (!boxCheckBee) boxCheckBee = gameObject()->GetComponent<Collider2D>();
}

// Bees that are inactive, themselves or through a parent, are passed over, so they get no call to
// fly or idle.
template <class F>
void BeeGroup::EachActiveBee(F f) {
    for (Ref<Bee>& bee : bees)
        if (bee && bee->gameObject()->activeInHierarchy()) f(*bee);
}

void BeeGroup::SetArea(bool on) {
    if (boxCheckBee) boxCheckBee->SetEnabled(on);
}

void BeeGroup::OnTriggerEnter2D(Collider2D* other) {
    if (other && other->gameObject()->CompareTag(std::string(GameConfig::Hero))) OnHeroTriggerBee();
}

void BeeGroup::OnHeroTriggerBee() {
    HeroController* hero = HeroController::Instance;
    if (attacking_ || HeroOutOfPlay(hero) || hero->IsShield) return;
    // The area is tested here too because this method can also be called by name, without a touch.
    if (boxCheckBee && !boxCheckBee->enabled()) return;
    // Set before the sequence starts, so a second touch during the attack returns above.
    attacking_ = true;
    hero->LockMoveAnimIdle();
    StartSequence(IEMoveToHero());
}

Sequence BeeGroup::IEMoveToHero() {
    HeroController* hero = HeroController::Instance;
    if (!hero) co_return;
    const Vector3 p = hero->transform()->position();
    // Empty entries go first: the comparison below uses both bees without a test.
    std::erase_if(bees, [](const Ref<Bee>& b) { return !b; });
    std::stable_sort(bees.begin(), bees.end(), [&](const Ref<Bee>& a, const Ref<Bee>& b) {
        return Vector3::Distance(a->transform()->position(), p) < Vector3::Distance(b->transform()->position(), p);
    });
    // Five bees leave 0.5 / 5 = 0.1 s apart, ten leave 0.05 s apart.
    const float interval = bees.empty() ? LaunchSeconds : LaunchSeconds / static_cast<float>(bees.size());
    for (Ref<Bee>& bee : bees) {
        // A bee can be gone by its turn, as the loop waits between launches.
        if (!bee) continue;
        if (!bee->gameObject()->activeSelf()) bee->gameObject()->SetActive(true);
        const Vector2 r = Random::insideUnitCircle() * 0.5f;
        bee->FlyToHero({p.x + r.x, p.y + r.y, 0});
        co_await Wait(interval);
    }
    // Looked up and tested afresh: a hero that won or died during the launch gets no sting.
    hero = HeroController::Instance;
    if (!HeroOutOfPlay(hero)) {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Beehit);
        if (beeAttackHeroAnim) {
            beeAttackHeroAnim->SetActive(true);
            beeAttackHeroAnim->transform()->SetPosition(hero->transform()->position());
        }
        ShowHeroBody(hero, false);
        co_await Wait(StingSeconds);
        hero = HeroController::Instance;
        ShowHeroBody(hero, true);
        // A win reached in the meantime (a goal that arrived by itself) stands.
        if (hero && !hero->IsWin()) hero->KillByBee();
    }
    EachActiveBee([](Bee& b) { b.PlayIdle(); });
}

void BeeGroup::OnRedButtonOff() { StartSequence(IERedButtonOff()); }
void BeeGroup::GroupBeeOff() { StartSequence(IEGroupBeeOff()); }
void BeeGroup::GroupBeeOn() { StartSequence(IEGroupBeeOn()); }

Sequence BeeGroup::IERedButtonOff() {
    co_await Wait(LeaveDelay);
    // Off before the bees leave, so that a hero walking in while they are away sets nothing off.
    SetArea(false);
    EachActiveBee([](Bee& b) { b.FlyOut(); });
    co_await Wait(Bee::AwaySeconds);
    SetArea(true);
}

Sequence BeeGroup::IEGroupBeeOff() {
    co_await NextFrame();
    SetArea(false);
    EachActiveBee([](Bee& b) { b.FlyOutNoneComeBack(); });
}

Sequence BeeGroup::IEGroupBeeOn() {
    co_await NextFrame();
    SetArea(true);
    EachActiveBee([](Bee& b) { b.FlyComeback(); });
}

void BeeGroup::Reflect(TypeInfo<BeeGroup>& t) {
    t.Field("boxCheckBee", &BeeGroup::boxCheckBee)
        .Field("bees", &BeeGroup::bees)
        .Field("beeAttackHeroAnim", &BeeGroup::beeAttackHeroAnim)
        .Op("OnHeroTriggerBee", &BeeGroup::OnHeroTriggerBee)
        .Op("OnRedButtonOff", &BeeGroup::OnRedButtonOff)
        .Op("GroupBeeOff", &BeeGroup::GroupBeeOff)
        .Op("GroupBeeOn", &BeeGroup::GroupBeeOn)
        .Op("IEMoveToHero", &BeeGroup::IEMoveToHero)
        .Op("IERedButtonOff", &BeeGroup::IERedButtonOff)
        .Op("IEGroupBeeOff", &BeeGroup::IEGroupBeeOff)
        .Op("IEGroupBeeOn", &BeeGroup::IEGroupBeeOn);
}

REGISTER_COMPONENT(BeeGroup);

}  // namespace tw
