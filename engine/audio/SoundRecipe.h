#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"

namespace tw {

// Clips are synthesised from small JSON recipes (we ship no recordings). Two kinds:
//
// effect — layers of tones or noise, each with an envelope, optional sweep, filter and repeats:
//   { "layers": [ { "wave": "square", "note": "B5", "duration": 0.08, "envelope": { "release": 0.03 } },
//                 { "wave": "square", "note": "E6", "start": 0.08, "duration": 0.4 } ] }
//
// music — instruments playing note patterns at a tempo; a loop of bars is a few lines per part:
//   { "type": "music", "tempo": 120, "instruments": { "lead": { "wave": "triangle" } },
//     "patterns": { "a": "C5 E5 G5 - | A5:2 G5:2" },
//     "tracks": [ { "instrument": "lead", "step": 0.5, "play": ["a*2"] } ] }
//
// Every mistake is an AudioClipError that names the file and the field, such as
// "sounds/coin.json: layers[1].envelope.attack: expected a number".

// `source` names the recipe in errors (usually its path); the clip takes `name`.
AudioClip SynthesizeClip(std::string_view json, const std::string& name, const std::string& source);

// The same recipe checked and measured now, rendered when its samples are first needed (see AudioClip).
AudioClip SynthesizeClipLazily(std::string json, const std::string& name, const std::string& source);

// Loads a recipe (.json) or a recording (.wav). The clip is named after the file's stem. A lazy
// recipe is checked now and rendered later; only its rendering can still find it silent.
AudioClip LoadClipFile(const std::filesystem::path& path, bool lazy = false);

}  // namespace tw
