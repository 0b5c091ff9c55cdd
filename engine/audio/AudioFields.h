/*
 * Turns names in JSON into clips, mixers and mixer groups, and turns those back into names when
 * writing. Null is a valid empty value in each Read, while a name that cannot be resolved is
 * reported through the load context and leaves the field null. Write produces the form that Read
 * accepts.
 */
#pragma once
// How audio assets appear in scene and template files, for components that declare such fields:
//   "clip": "ButtonUI"                          a clip of content/sounds (recipe or WAV), or null
//   "audioMixerManager": "GameMixer"            a mixer of content/sounds/mixers
//   "outputAudioMixerGroup": "GameMixer/Music"  a group of that mixer, or null
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/reflect/FieldCodec.h"

namespace tw {

template <>
struct FieldCodec<AudioClipPtr> {
    static std::string Kind() { return "audio clip"; }
    static void Read(AudioClipPtr& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        // A value of the wrong type leaves the earlier clip in place, whereas a name that fails to
        // load sets the field to null.
        if (!j.is_string())
            return ctx.Error("expected the name of a sound, got " + std::string(j.type_name()));
        std::string error;
        out = AudioClipLibrary::Content().Load(j.get<std::string>(), error);
        if (!out) ctx.Error(error);
    }
    static Json Write(const AudioClipPtr& v) { return v ? Json(v->name()) : Json(); }
};

template <>
struct FieldCodec<AudioMixer*> {
    static std::string Kind() { return "audio mixer"; }
    static void Read(AudioMixer*& out, const Json& j, LoadContext& ctx) {
        // Clearing first means every error path below leaves null. The field only borrows the
        // mixer; AudioMixer::Load keeps it for the whole run.
        out = nullptr;
        if (j.is_null()) return;
        if (!j.is_string())
            return ctx.Error("expected the name of a mixer, got " + std::string(j.type_name()));
        std::string error;
        out = AudioMixer::Load(j.get<std::string>(), error);
        if (!out) ctx.Error(error);
    }
    static Json Write(const AudioMixer* v) { return v ? Json(v->name()) : Json(); }
};

template <>
struct FieldCodec<AudioMixerGroup*> {
    static std::string Kind() { return "audio mixer group"; }
    static void Read(AudioMixerGroup*& out, const Json& j, LoadContext& ctx) {
        out = nullptr;
        if (j.is_null()) return;
        // A value that is not a string takes the same path as a string without a slash, so one
        // message serves both.
        const size_t slash = j.is_string() ? j.get<std::string>().find('/') : std::string::npos;
        if (slash == std::string::npos)
            return ctx.Error("expected \"mixer/group\", such as \"GameMixer/Music\"");
        const std::string text = j.get<std::string>();
        std::string error;
        // The split is at the first slash: "GameMixer/Music" has it at index 9, giving mixer
        // "GameMixer" and group "Music". The group is then found by its own name, not by its path
        // through its parents.
        AudioMixer* mixer = AudioMixer::Load(text.substr(0, slash), error);
        if (!mixer) return ctx.Error(error);
        out = mixer->FindGroup(text.substr(slash + 1));
        if (!out)
            ctx.Error("mixer \"" + mixer->name() + "\" has no group \"" + text.substr(slash + 1) + "\"");
    }
    static Json Write(const AudioMixerGroup* v) {
        return v ? Json(v->audioMixer()->name() + "/" + v->name()) : Json();
    }
};

}  // namespace tw
