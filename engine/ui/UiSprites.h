#pragma once
#include <string>

#include "engine/render/SvgSprite.h"

namespace tw {

// What a sprite's file says about its size, pivot and border, without a painter: buttons and
// images size themselves before anything is drawn. Read once per file.
const SpriteInfo& UiSpriteInfo(const std::string& name);

}  // namespace tw
