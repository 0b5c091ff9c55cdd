/*
 * Objects entering and leaving are matched by tag against the listed entries, and count tracks the
 * matches. The first match presses the cap and raises the down event; the match that brings the
 * count back to zero releases it and raises the up event. Tags are copied at Awake so that
 * matching outlives the listed objects.
 */
#include "game/mechanisms/RedButtonTrigger.h"

#include "engine/flow/Tweens.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/services/SoundManager.h"

namespace tw {

void RedButtonTrigger::Awake() {
    tagsAtAwake_.clear();
    // Empty entries get an empty string, which keeps both lists index for index.
    for (auto& entry : AddTagTrigger) tagsAtAwake_.push_back(entry ? entry->tag() : std::string());
}

const std::string& RedButtonTrigger::TagOf(size_t entry) const {
    // An entry destroyed since (a ball that burned) still names its kind.
    return AddTagTrigger[entry] ? AddTagTrigger[entry]->tag() : tagsAtAwake_[entry];
}

void RedButtonTrigger::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !clickEventDown.HasListeners()) return;
    const std::string& tag = other->gameObject()->tag();
    for (size_t i = 0; i < AddTagTrigger.size(); ++i) {
        // Empty tags are skipped, or an untagged object would match an empty entry.
        if (TagOf(i).empty() || TagOf(i) != tag) continue;
        // A tag listed twice still balances: the first object adds 1 and returns, a second adds 2,
        // making 3; leaving takes off 2, then the last 1.
        ++count;
        if (!isDown) {
            PressDown();
            clickEventDown.Invoke();
            return;
        }
    }
}

void RedButtonTrigger::OnTriggerExit2D(Collider2D* other) {
    if (!other || !clickEventUp.HasListeners()) return;
    const std::string& tag = other->gameObject()->tag();
    for (size_t i = 0; i < AddTagTrigger.size(); ++i) {
        if (!isDown || TagOf(i).empty() || TagOf(i) != tag) continue;
        const int was = count--;
        if (was == 1) {
            Release();
            clickEventUp.Invoke();
            return;
        }
    }
}

void RedButtonTrigger::PressDown() {
    isDown = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Button_red_on_Off, 1, false);
    // Ends a cap move still under way, so the up and down slides do not pull against each other.
    tween.Kill();
    if (Icon) tween = Tweens::MoveLocalY(Icon->transform(), CapDownY, CapMoveTime)->SetEase(Ease::Linear);
}

void RedButtonTrigger::Release() {
    isDown = false;
    tween.Kill();
    if (Icon) tween = Tweens::MoveLocalY(Icon->transform(), CapUpY, CapMoveTime)->SetEase(Ease::Linear);
}

void RedButtonTrigger::Reflect(TypeInfo<RedButtonTrigger>& t) {
    t.Field("Icon", &RedButtonTrigger::Icon)
        .Field("clickEventDown", &RedButtonTrigger::clickEventDown)
        .Field("clickEventUp", &RedButtonTrigger::clickEventUp)
        .Field("AddTagTrigger", &RedButtonTrigger::AddTagTrigger)
        .Field("isDown", &RedButtonTrigger::isDown)
        .Field("count", &RedButtonTrigger::count);
}

REGISTER_COMPONENT(RedButtonTrigger);

}  // namespace tw
