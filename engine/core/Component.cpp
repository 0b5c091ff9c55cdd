/*
 * Answers a component's transform, name and tag queries from its game object, so gameObject_ must
 * be set first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace tw {

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

}  // namespace tw
