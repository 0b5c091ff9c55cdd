/*
 * Makes dragon heads breathe fire, either at what a sight ray meets or at what enters a trigger
 * box. The ray heads look each frame until they have fired; SetsOff decides which collider counts.
 * The box head has no Update: ground contacts decide whether it is out, and a touch makes it
 * breathe only while it is out and active. Both kinds leave fire box, sound and animation to
 * FireBreath.
 */
#include "game/creatures/DragonHeads.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/creatures/CreatureAnim.h"
#include "game/creatures/FireBreath.h"

namespace tw {
namespace {

bool Tagged(const Collider2D* c, std::string_view tag) { return c && c->CompareTag(std::string(tag)); }

bool HeroOrMonster(const Collider2D* c) { return Tagged(c, GameConfig::Hero) || Tagged(c, GameConfig::Monster); }

}  // namespace

void DragonHeadLv115::Start() { CreatureAnim::Play(CreatureAnim::Skeleton(*this, skeletonAnimation), idle, true); }

bool DragonHeadLv115::SetsOff(const Collider2D& seen) const { return HeroOrMonster(&seen); }

void DragonHeadLv115::Update() {
    if (!isActive || isAttack) return;
    const Vector3 p = transform()->position();
    // With the default direction (-1, 0), a hero 3 units to the left is within reach and one 5
    // units away is not. Only the collider the ray reports is judged, so one that does not count
    // hides whatever stands behind it.
    const RaycastHit2D hit = Physics2D::Raycast({p.x, p.y}, DirectHit, SightDistance, LayerHero);
    if (!hit.collider || !SetsOff(*hit.collider)) return;
    // Nothing in this class clears it again, so Update casts no more rays after this.
    isAttack = true;
    ChangeDragonAttack();
}

void DragonHeadLv115::ChangeDragonAttack() {
    if (isActive) FireBreath::Start(CreatureAnim::Skeleton(*this, skeletonAnimation), attack, BoxFire.Get());
}

void DragonHeadLv115::SetActive(bool t) {
    isActive = t;
    if (!t) FireBreath::Stop(CreatureAnim::Skeleton(*this, skeletonAnimation), idle, BoxFire.Get());
}

template <class T>
void DragonHeadLv115::ReflectFields(TypeInfo<T>& t) {
    t.Field("skeletonAnimation", &T::skeletonAnimation)
        .Field("idle", &T::idle)
        .Field("attack", &T::attack)
        .Field("isActive", &T::isActive)
        .Field("LayerHero", &T::LayerHero)
        .Field("BoxFire", &T::BoxFire)
        .Field("DirectHit", &T::DirectHit)
        .Op("SetActive", &T::SetActive)
        .Op("ChangeDragonAttack", &T::ChangeDragonAttack);
}

void DragonHeadLv115::Reflect(TypeInfo<DragonHeadLv115>& t) { ReflectFields(t); }

REGISTER_COMPONENT(DragonHeadLv115);

bool DragonHeadLv69::SetsOff(const Collider2D& seen) const { return Tagged(&seen, GameConfig::Hero); }

void DragonHeadLv69::Reflect(TypeInfo<DragonHeadLv69>& t) { ReflectFields(t); }

REGISTER_COMPONENT(DragonHeadLv69);

// ---------------------------------------------------------------------------------------------

void DragonHeadLv46::SetActive(bool on) { isActive = on; }

void DragonHeadLv46::OnChangeDragonAttack(bool t) {
    SkeletonAnimation* skeleton = CreatureAnim::Skeleton(*this, skeletonAnimation);
    // A true call while inactive takes the second branch, which puts out any fire already burning.
    if (t && isActive)
        FireBreath::Start(skeleton, attack, BoxFire.Get());
    else
        FireBreath::Stop(skeleton, idle, BoxFire.Get());
}

void DragonHeadLv46::OnTriggerEnter2D(Collider2D* other) {
    if (Tagged(other, GameConfig::Ground)) {
        isShow = false;
        OnChangeDragonAttack(false);
    } else if (isShow && HeroOrMonster(other)) {
        OnChangeDragonAttack(true);
    }
}

void DragonHeadLv46::OnTriggerExit2D(Collider2D* other) {
    // Switching the box off below brings exits of its own; without the flag, a ground exit among
    // them would start the reset again from inside itself.
    if (resetting_ || !Tagged(other, GameConfig::Ground)) return;
    isShow = true;
    // Off and on again: whatever already overlaps the box is reported as entering.
    if (BoxCollider2D* box = GetComponent<BoxCollider2D>()) {
        // If another piece of ground still overlaps the box, its new entry sets isShow back to
        // false. Whether a hero's entry comes before or after it, the head ends up hidden and
        // without fire.
        resetting_ = true;
        box->SetEnabled(false);
        box->SetEnabled(true);
        resetting_ = false;
    }
}

void DragonHeadLv46::Reflect(TypeInfo<DragonHeadLv46>& t) {
    t.Field("skeletonAnimation", &DragonHeadLv46::skeletonAnimation)
        .Field("idle", &DragonHeadLv46::idle)
        .Field("attack", &DragonHeadLv46::attack)
        .Field("BoxFire", &DragonHeadLv46::BoxFire)
        .Field("isShow", &DragonHeadLv46::isShow)
        .Field("isActive", &DragonHeadLv46::isActive)
        .Op("SetActive", &DragonHeadLv46::SetActive)
        .Op("OnChangeDragonAttack", &DragonHeadLv46::OnChangeDragonAttack);
}

REGISTER_COMPONENT(DragonHeadLv46);

}  // namespace tw
