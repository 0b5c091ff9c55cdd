/*
 * Turns the JSON of an animator controller into clips and states, and hands out shared read-only
 * instances by name. Parse reads the clips first, since states refer to them by index, then the
 * states, then the links between states. The helpers report a problem by throwing, and Parse turns
 * that into an error string and a null result, so no half-built controller gets out. Load and
 * Register share one cache keyed by file path; a content change drops the changed files' entries,
 * so the next Load reads them again.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "engine/anim/ContentReader.h"
#include "engine/core/Content.h"
#include "engine/core/ContentWatch.h"
#include "engine/core/Log.h"

namespace tw {
namespace {

using Json = nlohmann::ordered_json;
using anim_detail::ArrayAt;
using anim_detail::Fault;
using anim_detail::Reader;

// Matches exactly, case included: "Scale" is not found. `out` is written only on a match, so
// callers must check the result before using it.
bool PropertyFromName(const std::string& n, AnimatedProperty& out) {
    static const std::pair<const char*, AnimatedProperty> names[] = {{"position", AnimatedProperty::Position},
                                                                     {"rotation", AnimatedProperty::Rotation},
                                                                     {"scale", AnimatedProperty::Scale},
                                                                     {"alpha", AnimatedProperty::Alpha},
                                                                     {"active", AnimatedProperty::Active}};
    for (auto& [name, p] : names)
        if (n == name) {
            out = p;
            return true;
        }
    return false;
}

// The numbers of one key's value, checked against what the property takes.
int ReadValue(const Reader& k, AnimatedProperty p, float* v) {
    if (!k.Has("value")) k.Fail("\"value\" is missing");
    const Json& j = k.At("value");
    // Tested before the number case, so 1 or 0 is refused for an active curve. The boolean is
    // stored as 1 or 0 to fit the same float keys as the other properties.
    if (p == AnimatedProperty::Active) {
        if (!j.is_boolean()) k.Fail("\"value\" of an active curve must be true or false");
        v[0] = j.get<bool>() ? 1.0f : 0.0f;
        return 1;
    }
    // A plain number counts as one value: a rotation, a scale or an alpha. A position has no
    // one-number form.
    if (j.is_number()) {
        if (p == AnimatedProperty::Position)
            k.Fail("\"value\" of a position curve must be [x, y] or [x, y, z]");
        v[0] = j.get<float>();
        return 1;
    }
    const bool list = j.is_array() && !j.empty() && j.size() <= 3 &&
                      std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); });
    // List lengths by property: position 2 or 3, rotation 3, scale 1 to 3, alpha none. So [90]
    // fails for a rotation, while a scale of [2] passes and counts as one value, just like a plain
    // 2.
    if (!list || p == AnimatedProperty::Alpha || (p != AnimatedProperty::Scale && j.size() == 1) ||
        (p == AnimatedProperty::Rotation && j.size() != 3))
        k.Fail("\"value\" does not fit a " +
               std::string(p == AnimatedProperty::Alpha      ? "alpha (a number)"
                           : p == AnimatedProperty::Rotation ? "rotation (z, or [x, y, z])"
                           : p == AnimatedProperty::Scale    ? "scale (a number, [x, y] or [x, y, z])"
                                                             : "position ([x, y] or [x, y, z])") +
               " curve");
    // Callers pass an array of three floats; the size limit tested above keeps these writes inside
    // it.
    for (size_t i = 0; i < j.size(); ++i) v[i] = j[i].get<float>();
    return static_cast<int>(j.size());
}

Value ArgOf(const Reader& e) {
    const Json& a = e.At("arg");
    if (a.is_boolean()) return a.get<bool>();
    // Integers must be tried before numbers in general, because is_number also holds for them: 2
    // becomes an int argument, 2.0 a float one.
    if (a.is_number_integer()) return a.get<int>();
    if (a.is_number()) return a.get<float>();
    if (a.is_string()) return a.get<std::string>();
    e.Fail("\"arg\" must be a boolean, a number or a string");
}

// Builds one clip or throws a Fault; `where` is the clip's place in the file and prefixes the
// place of each curve, key and event below it.
AnimatorClip ReadClip(const std::string& name, const Json& j, const std::string& where) {
    Reader r(j, where);
    AnimatorClip c;
    c.name = name;
    c.loop = r.Bool("loop", false);
    // Latest time seen in any key or event, which gives the default for the duration and its lower
    // limit.
    float last = 0;
    if (r.Has("curves")) {
        const Json& curves = ArrayAt(r, "curves");
        for (size_t i = 0; i < curves.size(); ++i) {
            Reader cr(curves[i], where + ".curves[" + std::to_string(i) + "]");
            AnimatorCurve curve;
            curve.path = cr.Text("path", "");
            const std::string prop = cr.Required("property");
            if (!PropertyFromName(prop, curve.property))
                cr.Fail("unknown property \"" + prop + "\" (position, rotation, scale, alpha, active)");
            if (!cr.Has("keys")) cr.Fail("\"keys\" is missing");
            const Json& keys = ArrayAt(cr, "keys");
            if (keys.empty()) cr.Fail("a curve needs at least one key");
            for (size_t k = 0; k < keys.size(); ++k) {
                Reader kr(keys[k], cr.where() + ".keys[" + std::to_string(k) + "]");
                AnimatorKey key;
                key.time = kr.Number("time", 0);
                if (key.time < 0) kr.Fail("\"time\" must not be negative");
                // Equal times pass, so two keys at 0.2 can make a jump; only a step back in time
                // is refused. Keys are never sorted here, unlike events.
                if (!curve.keys.empty() && key.time < curve.keys.back().time)
                    kr.Fail("keys must be in time order");
                const int dims = ReadValue(kr, curve.property, key.v);
                // The first key decides how many numbers the curve has, and the later ones are
                // held to it, so `dims` tells how much of `v` is filled in every key.
                if (k == 0) curve.dims = dims;
                if (dims != curve.dims) kr.Fail("every key of a curve must have the same number of values");
                key.ease = kr.EaseOf();
                last = std::max(last, key.time);
                curve.keys.push_back(key);
            }
            c.curves.push_back(std::move(curve));
        }
    }
    if (r.Has("events")) {
        const Json& events = ArrayAt(r, "events");
        for (size_t i = 0; i < events.size(); ++i) {
            Reader er(events[i], where + ".events[" + std::to_string(i) + "]");
            AnimatorEvent ev;
            ev.time = er.Number("time", 0);
            if (ev.time < 0) er.Fail("\"time\" must not be negative");
            ev.op = er.Required("op");
            if (er.Has("arg")) ev.args.push_back(ArgOf(er));
            last = std::max(last, ev.time);
            c.events.push_back(std::move(ev));
        }
        // Events may be listed in any order. The stable sort keeps those with equal times in file
        // order, so two operations at 0.3 stay as written.
        std::stable_sort(c.events.begin(), c.events.end(),
                         [](const AnimatorEvent& a, const AnimatorEvent& b) { return a.time < b.time; });
    }
    // With the last key at 0.3 and an event at 0.5, a missing duration becomes 0.5, a given 0.8
    // leaves a pause at the end, and a given 0.4 is refused. A clip with neither keys nor events
    // gets 0.
    c.duration = r.Number("duration", last);
    if (c.duration < 0) r.Fail("\"duration\" must not be negative");
    if (c.duration < last) r.Fail("keys or events lie after the clip's duration");
    return c;
}

// The one cache, made on first use. A null entry records a failed load. Erasing an entry drops
// only the cache's own reference, so whoever still holds the old controller keeps it alive.
std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> c;
    // A static, so the listener is added once, with the map's first use. It erases by the path's
    // string form, so it only hits entries whose key from FileOf is spelled the same way.
    static const int listener = ContentWatch::AddListener([](const auto& changed) {
        for (const auto& file : changed) c.erase(file.string());
    });
    (void)listener;
    return c;
}

// Makes the cache key as well as the path to read, so Load and Register must both go through it to
// meet on the same entry.
std::string FileOf(const std::string& name) {
    return Content::Path("animators/" + name + ".json").string();
}

}  // namespace

// Index of the first state with this name, or -1. The search is linear and case-sensitive.
int AnimatorController::FindState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindClip(const std::string& n) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == n) return static_cast<int>(i);
    return -1;
}

// `file` is not opened: it gives the controller its name (the stem, "Popup" for "a/Popup.json")
// and starts the error messages. `error` is written only on failure.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const Json& json, const std::string& file,
                                                                    std::string& error) {
    auto c = std::make_shared<AnimatorController>();
    try {
        Reader top(json, file);
        c->name = std::filesystem::path(file).stem().string();
        if (!top.Has("clips")) top.Fail("\"clips\" is missing");
        // Made for its constructor's check that "clips" is an object. Without it a list would pass
        // too, as items() walks a list with the indices as names.
        Reader clips(top.At("clips"), file + ": clips");
        for (auto& [name, value] : top.At("clips").items())
            c->clips.push_back(ReadClip(name, value, file + ": clips." + name));
        if (top.Has("states")) {
            Reader states(top.At("states"), file + ": states");
            for (auto& [name, value] : top.At("states").items()) {
                Reader s(value, file + ": states." + name);
                AnimatorStateData st;
                st.name = name;
                const std::string clip = s.Text("clip", name);
                // Resolved to an index now, so every clip has to be in place already and the clip
                // list must not be reordered later.
                st.clip = c->FindClip(clip);
                if (st.clip < 0) s.Fail("no clip named \"" + clip + "\"");
                st.speed = s.Number("speed", 1);
                st.next = s.Text("next", "");
                c->states.push_back(std::move(st));
            }
        } else {
            // One state per clip in the same order, so state i plays clip i at speed 1 with
            // nothing to follow.
            for (size_t i = 0; i < c->clips.size(); ++i)
                c->states.push_back({c->clips[i].name, static_cast<int>(i), 1, ""});
        }
        // Checked in a second pass because a state may name one that comes later in the file, or
        // itself.
        for (auto& st : c->states)
            if (!st.next.empty() && c->FindState(st.next) < 0)
                top.Fail("states." + st.name + ": \"next\" names no state \"" + st.next + "\"");
        // Reached with an empty "states", or with no "states" and no clips. It also keeps the
        // initial `defaultState` of 0 a valid index.
        if (c->states.empty()) top.Fail("an animator needs at least one state");
        if (top.Has("defaultState")) {
            const std::string d = top.Text("defaultState", "");
            c->defaultState = c->FindState(d);
            if (c->defaultState < 0) top.Fail("\"defaultState\" names no state \"" + d + "\"");
        }
    } catch (const Fault& f) {
        error = f.what();
        return nullptr;
    } catch (const Json::exception& e) {
        // Errors of the JSON library itself know nothing of the file, so its name is added here; a
        // Fault already carries it.
        error = file + ": " + e.what();
        return nullptr;
    }
    return c;
}

// Gives the same shared instance on each call until the file changes or Register replaces it.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& name) {
    const bool safe = !name.empty() && name.find("..") == std::string::npos &&
                      std::all_of(name.begin(), name.end(), [](char ch) {
                          // isalnum is undefined for negative values, which a plain char can hold
                          // for non-ASCII bytes, hence the cast. The rule also shuts out slashes
                          // and dots, so a name cannot lead to another folder.
                          return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-';
                      });
    if (!safe) {
        Log::Error("animator \"" + name + "\": not a controller name (letters, digits, '_' and '-')");
        return nullptr;
    }
    const std::string file = FileOf(name);
    auto& cache = Cache();
    // A cached null is returned as well, without another read or log line.
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    std::shared_ptr<const AnimatorController> c;
    std::string error;
    if (!std::filesystem::exists(file)) {
        error = "animator \"" + name + "\": " + file + " not found";
    } else if (auto json = Content::ReadJson(file, error)) {
        c = Parse(*json, file, error);
    }
    if (!c) Log::Error(error);
    // Failures are stored too, so a broken file is reported once and not on every call; a change
    // to that file clears the entry.
    cache[file] = c;
    return c;
}

void AnimatorController::Register(const std::string& name,
                                  std::shared_ptr<const AnimatorController> controller) {
    // Overwrites whatever is cached for the name. Later Load calls get this controller without
    // looking at the disk, until a change of that file erases it.
    Cache()[FileOf(name)] = std::move(controller);
}

std::vector<std::string> AnimatorController::CheckAll() {
    // Parses each file afresh and leaves the cache alone, so it reports faults even in controllers
    // that are already loaded.
    return anim_detail::CheckFolder("animators",
                                    [](const auto& json, const std::string& file, std::string& error) {
                                        return Parse(json, file, error) != nullptr;
                                    });
}

}  // namespace tw
