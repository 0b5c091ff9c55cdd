/*
 * Two relays share one counting scheme: CheckTrigger listens to trigger contacts, CheckCollision
 * to solid ones. Each callback drops a contact without an object, then passes its entry list, the
 * other object's tag and the other collider to CountIn or CountOut. These walk the list and fire
 * an entry's event only when its count leaves or returns to zero. Entries are independent, so
 * several with the same tag each count and fire.
 */
#include "game/mechanisms/CheckTrigger.h"

#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {
namespace {

template <class Entry, class Enter>
void CountIn(std::vector<Entry>& entries, const std::string& tag, Collider2D* other, Enter enterOf) {
    for (Entry& e : entries) {
        if (e.TagCompare != tag) continue;
        // The count is raised before the handlers run. With two colliders of one tag, the first
        // takes it 0 to 1 and fires, the second 1 to 2 in silence. Handlers must not add or remove
        // entries, since the loop still holds a reference into the vector.
        if (e.TriggerTimes++ == 0) enterOf(e).Invoke(other);
    }
}

template <class Entry, class Exit>
void CountOut(std::vector<Entry>& entries, const std::string& tag, Collider2D* other, Exit exitOf) {
    for (Entry& e : entries) {
        if (e.TagCompare != tag) continue;
        // An exit never seen entering (the relay woke inside the object) is not counted below zero.
        if (e.TriggerTimes <= 0) continue;
        // This mirrors CountIn: 2 to 1 is silent, 1 to 0 fires, and the count is already lowered
        // when the handlers run.
        if (e.TriggerTimes-- == 1) exitOf(e).Invoke(other);
    }
}

}  // namespace

void CheckTriggerData::Reflect(TypeInfo<CheckTriggerData>& t) {
    t.Field("TagCompare", &CheckTriggerData::TagCompare)
        .Field("TriggerTimes", &CheckTriggerData::TriggerTimes)
        .Field("OnTriggerEnter", &CheckTriggerData::OnTriggerEnter)
        .Field("OnTriggerExit", &CheckTriggerData::OnTriggerExit);
}

void CheckCollisionData::Reflect(TypeInfo<CheckCollisionData>& t) {
    t.Field("TagCompare", &CheckCollisionData::TagCompare)
        .Field("TriggerTimes", &CheckCollisionData::TriggerTimes)
        .Field("OnCollisionEnter", &CheckCollisionData::OnCollisionEnter)
        .Field("OnCollisionExit", &CheckCollisionData::OnCollisionExit);
}

void CheckTrigger::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    // The lambda returns a reference, so the event wired in the entry itself is invoked and not a
    // copy.
    CountIn(
        checkTriggerDatas, other->gameObject()->tag(), other,
        [](CheckTriggerData & e) -> auto& { return e.OnTriggerEnter; });
}

void CheckTrigger::OnTriggerExit2D(Collider2D* other) {
    if (!other) return;
    CountOut(
        checkTriggerDatas, other->gameObject()->tag(), other,
        [](CheckTriggerData & e) -> auto& { return e.OnTriggerExit; });
}

void CheckTrigger::Reflect(TypeInfo<CheckTrigger>& t) {
    t.Field("checkTriggerDatas", &CheckTrigger::checkTriggerDatas);
}

void CheckCollision::OnCollisionEnter2D(const Collision2D& c) {
    if (!c.gameObject) return;
    CountIn(
        checkCollisionData, c.gameObject->tag(), c.collider,
        [](CheckCollisionData & e) -> auto& { return e.OnCollisionEnter; });
}

void CheckCollision::OnCollisionExit2D(const Collision2D& c) {
    if (!c.gameObject) return;
    CountOut(
        checkCollisionData, c.gameObject->tag(), c.collider,
        [](CheckCollisionData & e) -> auto& { return e.OnCollisionExit; });
}

void CheckCollision::Reflect(TypeInfo<CheckCollision>& t) {
    t.Field("checkCollisionData", &CheckCollision::checkCollisionData);
}

REGISTER_COMPONENT(CheckTrigger);
REGISTER_COMPONENT(CheckCollision);

}  // namespace tw
