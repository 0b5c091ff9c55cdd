/*
 * Launches pooled arrows and flies them. SpawnArrow plays the shot's sound and takes an arrow at
 * the launcher's pose; the arrow then moves itself in Update until Despawn, offered as a wired
 * operation, hands its object back to the pool.
 */
#include "game/mechanisms/StoneArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/pool/Pool.h"
#include "engine/reflect/TypeInfo.h"
#include "game/services/SoundManager.h"

namespace tw {

void SpawnStoneArrow::SpawnArrow() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->arrow_straw);
    Transform* at = transform();
    // Spawn may give null, in which case nothing is activated.
    if (GameObject* arrow = Pool::Spawn(StoneArrow, at->position(), at->rotation())) arrow->SetActive(true);
}

void SpawnStoneArrow::Reflect(TypeInfo<SpawnStoneArrow>& t) {
    t.Field("StoneArrow", &SpawnStoneArrow::StoneArrow).Op("SpawnArrow", &SpawnStoneArrow::SpawnArrow);
}

void StoneArrowDefault::Awake() {
    // A body already set through the reflected field is kept.
    if (!body) body = gameObject()->GetComponent<Rigidbody2D>();
}

void StoneArrowDefault::Update() {
    transform()->Translate(transform()->up() * (Speed * Time::deltaTime));
}

void StoneArrowDefault::Despawn() {
    Pool::Despawn(gameObject());
}

void StoneArrowDefault::Reflect(TypeInfo<StoneArrowDefault>& t) {
    t.Field("body", &StoneArrowDefault::body)
        .Field("Speed", &StoneArrowDefault::Speed)
        .Op("Despawn", &StoneArrowDefault::Despawn);
}

REGISTER_COMPONENT(SpawnStoneArrow);
REGISTER_COMPONENT(StoneArrowDefault);

}  // namespace tw
