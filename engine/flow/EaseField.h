#pragma once
// Lets components declare Ease fields in their Reflect and read them by name from content.
#include "engine/flow/Ease.h"
#include "engine/reflect/FieldCodec.h"

template <>
struct tw::EnumTraits<tw::Ease> {
    static constexpr bool known = true;
    static const std::vector<std::pair<std::string, int>>& Entries() { return tw::EaseNameTable(); }
};
