#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/Synth.h"

namespace tw {

// A piece of music as the notes it plays: what a music recipe renders whole, or a stretch at a time
// while it plays (MusicStream).
struct MusicScore {
    struct Played {
        size_t sound = 0;  // index into sounds
        synth::Note note;
    };
    std::vector<synth::Sound> sounds;  // one per instrument
    std::vector<Played> notes;         // in the order they start
    int64_t frames = 0;                // one pass of the piece
    int channels = 1;
};

}  // namespace tw
