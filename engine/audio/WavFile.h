#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"

namespace tw {

// A sound file or recipe that cannot be turned into a clip. The message names the file and, for a
// recipe, the field.
class AudioClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a RIFF/WAVE file: integer PCM (8, 16, 24, 32 bit) or 32-bit float, mono or stereo.
// Throws AudioClipError. The clip is named after the file's stem.
AudioClip ReadWav(const std::filesystem::path& path);

// Writes 16-bit PCM; samples beyond full scale are clamped. Throws AudioClipError when it cannot write.
void WriteWav(const std::filesystem::path& path, const AudioClip& clip);

}  // namespace tw
