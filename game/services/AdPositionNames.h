#pragma once
#include "engine/reflect/FieldCodec.h"
#include "engine/services/ServiceTypes.h"

// Ad positions by name in scene files ("BottomCenter").
TW_ENUM_NAMES(tw::AdPosition, {"TopLeft", 0}, {"TopCenter", 1}, {"TopRight", 2}, {"Centered", 3},
              {"CenterLeft", 4}, {"CenterRight", 5}, {"BottomLeft", 6}, {"BottomCenter", 7},
              {"BottomRight", 8});
