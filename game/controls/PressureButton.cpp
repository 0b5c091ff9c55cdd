/*
 * Turns trigger contacts into button presses, one per arriving object rather than one per
 * collider. A contact passes the subclass's Accepts, is counted in touching_, and on the first
 * count lowers the cap and then calls Pressed, which raises the event. Exits only lower the count;
 * the cap rises through ButtonUp.
 */
#include "game/controls/PressureButton.h"

#include "engine/flow/Tweens.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/services/SoundManager.h"

namespace tw {
namespace {

// What arrives: the body a collider belongs to, or the collider's own object.
const Object* ArrivingObject(Collider2D* other) {
    // The body's object serves as the shared key, so several colliders on one body count as one
    // arrival.
    if (Rigidbody2D* body = other->attachedRigidbody()) return body->gameObject();
    return other->gameObject();
}

bool HeroOrSnail(std::string_view tag) {
    return tag == GameConfig::Hero || tag == GameConfig::Snail;
}

}  // namespace

void PressureButton::ButtonDown() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Button_red_on_Off, 1, false);
    // Stops a rise still under way, which would otherwise pull the cap against this move.
    tween.Kill();
    if (Icon) tween = Tweens::MoveLocalY(Icon->transform(), CapDownY, CapMoveTime)->SetEase(Ease::Linear);
}

// Moves the cap only: touching_ is kept, so an object still on the trigger has to leave before it
// can press again.
void PressureButton::ButtonUp() {
    tween.Kill();
    if (Icon) tween = Tweens::MoveLocalY(Icon->transform(), CapUpY, CapMoveTime)->SetEase(Ease::Linear);
}

void PressureButton::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !Accepts(other->gameObject()->tag())) return;
    // A new entry starts at 0, so the first collider reads 0 and goes on to press; a second reads
    // 1 and returns here.
    if (touching_[ArrivingObject(other)]++ > 0) return;  // another collider of what is already here
    ButtonDown();
    Pressed();
}

void PressureButton::OnTriggerExit2D(Collider2D* other) {
    if (!other) return;
    auto it = touching_.find(ArrivingObject(other));
    // Contacts that were refused on entry may have no entry to lower.
    if (it == touching_.end()) return;
    // The entry goes with the last counted collider, so the object's next arrival starts from 0
    // again.
    if (--it->second <= 0) touching_.erase(it);
}

template <class T>
void PressureButton::ReflectCommon(TypeInfo<T>& t) {
    t.Field("Icon", &T::Icon).Op("ButtonDown", &T::ButtonDown).Op("ButtonUp", &T::ButtonUp);
}

template <class T>
void PressureButtonClick::ReflectClick(TypeInfo<T>& t) {
    ReflectCommon(t);
    t.Field("clickEvent", &T::clickEvent);
}

template <class T>
void PressureButtonDown::ReflectDown(TypeInfo<T>& t) {
    ReflectCommon(t);
    t.Field("clickEventDown", &T::clickEventDown);
}

// Rocks with separate bodies have separate entries, so a second one presses even while the first
// still lies on the trigger.
bool RedButtonLv10::Accepts(std::string_view tag) const {
    return tag == GameConfig::RockBall;
}
void RedButtonLv10::Reflect(TypeInfo<RedButtonLv10>& t) {
    ReflectClick(t);
}

bool RebButtonLv8::Accepts(std::string_view tag) const {
    return tag == GameConfig::Hero;
}
void RebButtonLv8::Reflect(TypeInfo<RebButtonLv8>& t) {
    ReflectClick(t);
}

bool RedButtonLv11::Accepts(std::string_view tag) const {
    // Once isClick is set every tag is refused, so neither the cap nor the sound reacts to later
    // arrivals.
    return !isClick && HeroOrSnail(tag);
}
void RedButtonLv11::Pressed() {
    // Set before the event is raised, so a contact that arrives while listeners run is already
    // refused.
    isClick = true;
    PressureButtonClick::Pressed();
}
void RedButtonLv11::Reflect(TypeInfo<RedButtonLv11>& t) {
    ReflectClick(t);
    t.Field("isClick", &RedButtonLv11::isClick);
}

bool RedButtonLv12::Accepts(std::string_view tag) const {
    return HeroOrSnail(tag);
}
void RedButtonLv12::Reflect(TypeInfo<RedButtonLv12>& t) {
    ReflectDown(t);
}

void RedButtonLv13::Reflect(TypeInfo<RedButtonLv13>& t) {
    ReflectDown(t);
}

bool RedButtonLv15::Accepts(std::string_view tag) const {
    return tag == GameConfig::Hero;
}
void RedButtonLv15::Reflect(TypeInfo<RedButtonLv15>& t) {
    ReflectDown(t);
}

bool RedButtonLv16::Accepts(std::string_view tag) const {
    return tag == GameConfig::Hero;
}
void RedButtonLv16::Reflect(TypeInfo<RedButtonLv16>& t) {
    ReflectDown(t);
}

REGISTER_COMPONENT(RedButtonLv10);
REGISTER_COMPONENT(RebButtonLv8);
REGISTER_COMPONENT(RedButtonLv11);
REGISTER_COMPONENT(RedButtonLv12);
REGISTER_COMPONENT(RedButtonLv13);
REGISTER_COMPONENT(RedButtonLv15);
REGISTER_COMPONENT(RedButtonLv16);

}  // namespace tw
