#pragma once
#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"

namespace tw {

// Reads a RIFF/WAVE file: integer PCM (8, 16, 24, 32 bit) or 32-bit float, mono or stereo.
// Throws AudioClipError. The clip is named after the file's stem.
AudioClip ReadWav(const std::filesystem::path& path);

// Writes 16-bit PCM; samples beyond full scale are clamped. Throws AudioClipError when it cannot write.
void WriteWav(const std::filesystem::path& path, const AudioClip& clip);

}  // namespace tw
