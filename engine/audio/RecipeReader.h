#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/MusicScore.h"
#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"

// Internal to recipe loading: a checked view of one JSON object that knows where it sits in its file,
// so every complaint names the file and the field, and that rejects fields it was never asked for
// (a misspelt "relase" should not pass silently).
namespace tw::recipe {

using Json = nlohmann::json;

class Reader {
public:
    Reader(const Json& value, std::string path, const std::string& source);

    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] void FailAt(std::string_view key, const std::string& what) const;
    std::string PathOf(std::string_view key) const;
    const std::string& path() const { return path_; }
    const std::string& source() const { return source_; }

    bool Has(std::string_view key) const;
    const Json* Raw(std::string_view key);  // nullptr when absent; counts as read
    float Number(std::string_view key, float fallback, float min, float max);
    int Int(std::string_view key, int fallback, int min, int max);
    bool Bool(std::string_view key, bool fallback);
    std::string String(std::string_view key, const std::string& fallback);
    // One of `choices` (index into it); `fallback` when absent.
    int Choice(std::string_view key, const std::vector<std::string>& choices, int fallback);
    Reader Object(std::string_view key);  // the field must be present and an object
    // Fails on any field that was not read.
    void Done() const;

private:
    const Json& value_;
    std::string path_;
    const std::string& source_;
    std::set<std::string, std::less<>> read_;
};

// "gain" (linear) or "gainDb"; both is an error.
float ReadGain(Reader& r, float fallback);
// Tone or noise with its envelope, sweep, modulation and filter: the fields layers and instruments share.
synth::Sound ReadSound(Reader& r);
// Stable seed from a clip's name, so a recipe renders the same every time.
uint32_t NameSeed(std::string_view name);

// What a recipe makes. With `render` false the recipe is only checked and measured: `frames` is set,
// `samples` stays empty.
struct Rendered {
    std::vector<float> samples;
    size_t frames = 0;
    int channels = 1;
    bool loop = false;
    std::shared_ptr<const MusicScore> score;  // music only: the notes, for playing it as a stream
    bool normalize = true;                    // scaled so that its peak reaches normalizeDb
    float normalizeDb = -3;
};
Rendered RenderMusic(Reader& top, uint32_t seed, bool render);  // MusicRecipe.cpp

}  // namespace tw::recipe
