/*
 * Converts between WAV files and clips. ReadWav loads the whole file, walks its chunks to find the
 * format and the sample bytes, checks the format once the walk is over, and only then decodes to
 * floats. WriteWav builds the complete 16-bit file in memory before it opens the target.
 * Multi-byte values are put together and taken apart byte by byte, lowest first, so the header
 * code does not depend on the machine's byte order.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace tw {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what) {
    throw AudioClipError(path.string() + ": " + what);
}

uint32_t U32(const uint8_t* p) {
    // The top byte is widened to unsigned first, since shifting it as an int could run into the
    // sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

AudioClip ReadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path, "cannot open the file");
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 ||
        std::memcmp(data.data() + 8, "WAVE", 4) != 0)
        Fail(path, "not a RIFF/WAVE file");

    int format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* pcm = nullptr;
    size_t pcmBytes = 0;
    size_t pos = 12;
    while (pos + 8 <= data.size()) {
        const uint8_t* chunk = data.data() + pos;
        const uint32_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        // The declared size may exceed what the file holds; reads are bounded by this smaller
        // figure, while the walk moves on by the declared one.
        const size_t available = std::min<size_t>(size, data.size() - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Sixteen bytes reach to the end of the bit depth, read at chunk + 22.
            if (available < 16) Fail(path, "the fmt chunk is too short");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            // A rate of 2^31 or more turns negative here and is refused by the check below.
            rate = static_cast<int>(U32(chunk + 12));
            bits = U16(chunk + 22);
            if (format == 0xFFFE && available >= 26) format = U16(chunk + 8 + 24);  // extensible: sub-format
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            pcm = chunk + 8;
            pcmBytes = available;  // a truncated file keeps what it has
        }
        // Chunks start at even offsets, so an odd size has a padding byte: a body of 5 bytes moves
        // on by 6.
        pos = body + size + (size & 1);
    }
    if (format == 0) Fail(path, "no fmt chunk");
    if (!pcm) Fail(path, "no data chunk");
    if (channels != 1 && channels != 2)
        Fail(path, "has " + std::to_string(channels) + " channels; 1 or 2 are supported");
    if (rate <= 0) Fail(path, "sample rate is " + std::to_string(rate));
    const bool isFloat = format == 3;
    if (format != 1 && !isFloat)
        Fail(path, "sample format " + std::to_string(format) + " is not PCM or float");
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        Fail(path, std::to_string(bits) + "-bit samples are not supported");

    const int bytes = bits / 8;
    // Rounds down to whole frames: 11 bytes of 16-bit stereo give 5 samples, then 2 frames, so 4
    // samples are read.
    const size_t count = pcmBytes / bytes / channels * channels;
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = pcm + i * bytes;
        float v = 0;
        if (isFloat) {
            std::memcpy(&v, p, 4);
        } else if (bits == 8) {
            // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 about 0.992.
            v = (static_cast<int>(p[0]) - 128) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<int16_t>(U16(p)) / 32768.0f;
        } else if (bits == 24) {
            // The three bytes go to the top of the word so that the shift back down copies the
            // sign: FF FF FF becomes -1, not 16777215.
            const int32_t s =
                static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24)) >> 8;
            v = static_cast<float>(s) / 8388608.0f;
        } else {
            v = static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
        }
        // Float files can hold NaN or infinity, which would spread through later mixing; they
        // become silence.
        samples[i] = std::isfinite(v) ? v : 0.0f;
    }
    return AudioClip(path.stem().string(), std::move(samples), channels, rate);
}

void WriteWav(const std::filesystem::path& path, const AudioClip& clip) {
    const auto& samples = clip.pcm();
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 44 bytes of headers less 8 is 36, plus the
    // samples.
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(clip.channels()));
    Put32(out, static_cast<uint32_t>(clip.frequency()));
    // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
    Put32(out, static_cast<uint32_t>(clip.frequency() * clip.channels() * 2));
    Put16(out, static_cast<uint16_t>(clip.channels() * 2));
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) Fail(path, "cannot create the file");
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) Fail(path, "write failed");
}

}  // namespace tw
