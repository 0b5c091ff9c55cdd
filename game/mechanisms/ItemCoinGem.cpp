/*
 * Destroys the item when it touches an object tagged as lava, leaving pooled smoke at its place.
 * The smoke needs a GameManager with a smoke effect set; the item is destroyed with or without it.
 */
#include "game/mechanisms/ItemCoinGem.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/pool/Pool.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"

namespace tw {

void ItemCoinGem::OnTriggerEnter2D(Collider2D* other) {
    if (!other || other->gameObject()->tag() != GameConfig::Lava) return;
    if (GameManager::Instance && !GameManager::Instance->FxSmokeLava.empty())
        if (GameObject* smoke = Pool::Spawn(GameManager::Instance->FxSmokeLava, transform()->position()))
            Pool::Despawn(smoke, SmokeTime);
    Object::Destroy(gameObject());
}

void ItemCoinGem::Reflect(TypeInfo<ItemCoinGem>&) {}

REGISTER_COMPONENT(ItemCoinGem);

}  // namespace tw
