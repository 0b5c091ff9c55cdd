/*
 * Slides a bar between two local coordinates and carries what stands on it. On/off requests, from
 * events or from timer ticks, meet in Move, which drops a repeat of the last request and otherwise
 * starts a tween with sound; the float versions place the bar directly from possBar. Separately,
 * the trigger callbacks make a rider a child of Bar on entering and release it on leaving. Awake
 * must run first, since it fills possBar and the saved tags that these paths read.
 */
#include "game/mechanisms/BarInOut.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/flow/Tweens.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/mechanisms/ClickContinuity.h"

namespace tw {
namespace {

// The object that rides: the body the collider belongs to, or the collider's own object.
GameObject* RiderOf(Collider2D* other) {
    if (Rigidbody2D* body = other->attachedRigidbody()) return body->gameObject();
    return other->gameObject();
}

}  // namespace

void BarInOut::Awake() {
    if (Bar) possBar = Bar->transform()->localPosition();
    audioSource = GetComponent<AudioSource>();
    tagsAtAwake_.clear();
    // One string is stored for every entry, even a null one, so that index i means the same entry
    // in both lists.
    for (auto& entry : AddTagTrigger) tagsAtAwake_.push_back(entry ? entry->tag() : std::string());
}

void BarInOut::Start() {
    if (HaveAutoMoveX)
        InvokeRepeating("SetAutoMoveX", TimeStartAutoMove, TimeRepeatAutoMove);
    else if (HaveAutoMoveY)
        InvokeRepeating("SetAutoMoveY", TimeStartAutoMove, TimeRepeatAutoMove);
}

bool BarInOut::CheckClickContinuity(bool t) {
    return RepeatsLastRequest(t, isClick, isFirtClick);
}

void BarInOut::ChangInOutBool(bool t) {
    Move(t, false);
}
void BarInOut::ChangInOutBool_TransY(bool t) {
    Move(t, true);
}

void BarInOut::Move(bool t, bool alongY) {
    // X and Y moves share one record of the last request, so true along X followed by true along Y
    // is dropped.
    if (CheckClickContinuity(t)) return;
    if (audioSource) audioSource->Play();
    barTween.Kill();
    if (!Bar) return;
    const float target = t ? PossIn : PossOut;
    Transform* bar = Bar->transform();
    Tween* tween =
        alongY ? Tweens::MoveLocalY(bar, target, MoveTime) : Tweens::MoveLocalX(bar, target, MoveTime);
    Ref<AudioSource> sound = audioSource;
    barTween = tween->SetEase(Ease::Linear)->OnComplete([sound] {
        if (sound) sound->Stop();
    });
}

void BarInOut::ChangInOutFloat(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // With PossIn 2 and PossOut 6, t = 0.25 gives x = 3. The other coordinates come from possBar,
    // that is from Awake or the last float move, not from where a tween has taken the bar.
    possBar.x = PossIn + t * (PossOut - PossIn);
    if (Bar) Bar->transform()->SetLocalPosition(possBar);
}

void BarInOut::ChangInOutFloat_TransY(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    possBar.y = PossIn + t * (PossOut - PossIn);
    if (Bar) Bar->transform()->SetLocalPosition(possBar);
}

void BarInOut::MoveRepeatX() {
    InvokeRepeating("SetAutoMoveX", TimeStartAutoMove, TimeRepeatAutoMove);
}
void BarInOut::MoveRepeatY() {
    InvokeRepeating("SetAutoMoveY", TimeStartAutoMove, TimeRepeatAutoMove);
}

void BarInOut::SetAutoMoveX() {
    // _autoMoveDirect starts false, so the first tick asks for true (PossIn) and the next for
    // false (PossOut). If an event has already asked for the same, that tick only flips the flag
    // and the bar stays until the next one.
    const bool was = _autoMoveDirect;
    _autoMoveDirect = !was;
    ChangInOutBool(!was);
}

void BarInOut::SetAutoMoveY() {
    const bool was = _autoMoveDirect;
    _autoMoveDirect = !was;
    ChangInOutBool_TransY(!was);
}

bool BarInOut::MatchesTagList(const GameObject& other) const {
    for (size_t i = 0; i < AddTagTrigger.size(); ++i) {
        // A live entry is read for its present tag; a destroyed one falls back on the tag it had
        // at Awake. An entry that was already null at Awake has an empty tag and matches nothing.
        const std::string& tag = AddTagTrigger[i] ? AddTagTrigger[i]->tag() : tagsAtAwake_[i];
        if (!tag.empty() && other.tag() == tag) return true;
    }
    return false;
}

void BarInOut::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !Bar) return;
    GameObject* entering = other->gameObject();
    // The hero's colliders belong to its body, so the rider is the hero itself.
    if (!NonTriggerHero && entering->tag() == GameConfig::Hero &&
        entering->transform()->position().y > Bar->transform()->position().y) {
        // A hero that something else already carries keeps that parent, and the matching branch on
        // leaving lets go only if Bar is still the parent.
        Transform* hero = RiderOf(other)->transform();
        if (!hero->parent()) hero->SetParent(Bar->transform(), true);
    }
    // Independent of the hero test above: if the hero's tag is listed, it rides from any side,
    // even with NonTriggerHero set.
    if (MatchesTagList(*entering)) RiderOf(other)->transform()->SetParent(Bar->transform(), true);
}

void BarInOut::OnTriggerExit2D(Collider2D* other) {
    if (!other || !Bar) return;
    GameObject* leaving = other->gameObject();
    if (!NonTriggerHero && leaving->tag() == GameConfig::Hero) {
        Transform* hero = RiderOf(other)->transform();
        if (hero->parent() == Bar->transform()) hero->SetParent(nullptr, true);
    }
    if (MatchesTagList(*leaving)) RiderOf(other)->transform()->SetParent(nullptr, true);
}

void BarInOut::Reflect(TypeInfo<BarInOut>& t) {
    t.Field("PossIn", &BarInOut::PossIn)
        .Field("PossOut", &BarInOut::PossOut)
        .Field("Bar", &BarInOut::Bar)
        .Field("MoveTime", &BarInOut::MoveTime)
        .Field("NonTriggerHero", &BarInOut::NonTriggerHero)
        .Field("AddTagTrigger", &BarInOut::AddTagTrigger)
        .Field("HaveAutoMoveX", &BarInOut::HaveAutoMoveX)
        .Field("HaveAutoMoveY", &BarInOut::HaveAutoMoveY)
        .Field("TimeStartAutoMove", &BarInOut::TimeStartAutoMove)
        .Field("TimeRepeatAutoMove", &BarInOut::TimeRepeatAutoMove)
        .Field("isClick", &BarInOut::isClick)
        .Field("isFirtClick", &BarInOut::isFirtClick)
        .Op("ChangInOutBool", &BarInOut::ChangInOutBool)
        .Op("ChangInOutBool_TransY", &BarInOut::ChangInOutBool_TransY)
        .Op("ChangInOutFloat", &BarInOut::ChangInOutFloat)
        .Op("ChangInOutFloat_TransY", &BarInOut::ChangInOutFloat_TransY)
        .Op("CheckClickContinuity", &BarInOut::CheckClickContinuity)
        .Op("MoveRepeatX", &BarInOut::MoveRepeatX)
        .Op("MoveRepeatY", &BarInOut::MoveRepeatY)
        .Op("SetAutoMoveX", &BarInOut::SetAutoMoveX)
        .Op("SetAutoMoveY", &BarInOut::SetAutoMoveY);
}

REGISTER_COMPONENT(BarInOut);

}  // namespace tw
