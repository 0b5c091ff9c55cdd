/*
 * Checked access to JSON content, plus a pass over a whole folder that gathers the errors. A
 * Reader wraps one object and its place in the file; its getters return a fallback for an absent
 * key and throw a Fault for a value of the wrong type. Nested objects get their own Reader with a
 * longer place, so the message points at the exact spot. Whoever starts the parsing has to catch
 * the Fault, and also the JSON library's own exceptions, which At can raise.
 */
#pragma once
// Reading of the animation content files: every fault names the file and the place in it.
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Content.h"
#include "engine/core/Math.h"
#include "engine/flow/Ease.h"

namespace tw::anim_detail {

// Every error of the JSON files in a content folder, read with `parse(json, file, error)`, sorted.
template <class Parse>
std::vector<std::string> CheckFolder(const char* folder, Parse parse) {
    std::vector<std::string> errors;
    const auto dir = Content::Path(folder);
    // A folder that does not exist counts as having no errors. Subfolders are not searched.
    if (!std::filesystem::is_directory(dir)) return errors;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::string error;
        auto json = Content::ReadJson(entry.path(), error);
        if (json && parse(*json, entry.path().string(), error)) continue;
        errors.push_back(error);
    }
    // Directory iteration has no set order, so sorting makes the result the same on every run.
    std::sort(errors.begin(), errors.end());
    return errors;
}

// A type of its own, so that a parser can tell faults with a place in them from the JSON library's
// exceptions.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads one JSON object, naming the place of every fault ("animations.walk.bones.leg: ...").
class Reader {
public:
    // Keeps a reference to the JSON, which must outlive the Reader; a temporary would leave it
    // dangling. The object check here is what lets the getters look up keys freely.
    Reader(const nlohmann::ordered_json& j, std::string where) : j_(j), where_(std::move(where)) {
        if (!j_.is_object()) Fail("expected an object, got " + std::string(j_.type_name()));
    }
    // Marked noreturn so that functions with a result may end in a call to it.
    [[noreturn]] void Fail(const std::string& what) const { throw Fault(where_ + ": " + what); }
    const std::string& where() const { return where_; }
    bool Has(const char* key) const { return j_.contains(key); }
    const nlohmann::ordered_json& At(const char* key) const { return j_.at(key); }

    // Only an absent key gives the fallback; an explicit null is present and fails the type check.
    // The contains test must come first, since [] on a const object is undefined for a missing
    // key.
    float Number(const char* key, float fallback) const {
        if (!j_.contains(key)) return fallback;
        const nlohmann::ordered_json& v = j_[key];
        if (!v.is_number()) Fail(std::string("\"") + key + "\" must be a number");
        return v.get<float>();
    }
    int Integer(const char* key, int fallback) const {
        if (!j_.contains(key)) return fallback;
        const nlohmann::ordered_json& v = j_[key];
        // Goes by how the number is written: 2 passes, 2.0 is a float and fails.
        if (!v.is_number_integer()) Fail(std::string("\"") + key + "\" must be a whole number");
        return v.get<int>();
    }
    bool Bool(const char* key, bool fallback) const {
        if (!j_.contains(key)) return fallback;
        const nlohmann::ordered_json& v = j_[key];
        if (!v.is_boolean()) Fail(std::string("\"") + key + "\" must be true or false");
        return v.get<bool>();
    }
    std::string Text(const char* key, const std::string& fallback) const {
        if (!j_.contains(key)) return fallback;
        const nlohmann::ordered_json& v = j_[key];
        if (!v.is_string()) Fail(std::string("\"") + key + "\" must be a string");
        return v.get<std::string>();
    }
    std::string Required(const char* key) const {
        if (!j_.contains(key)) Fail(std::string("\"") + key + "\" is missing");
        return Text(key, "");
    }
    Color ColorOf(const char* key, Color fallback) const {
        if (!j_.contains(key)) return fallback;
        const nlohmann::ordered_json& v = j_[key];
        Color c;
        // A string that is no valid hex colour falls through to the Fail below, as a list of the
        // wrong length does. [1, 0, 0] gets an alpha of 1.
        if (v.is_string() && Color::FromHex(v.get<std::string>().c_str(), c)) return c;
        if (v.is_array() && (v.size() == 3 || v.size() == 4) &&
            std::all_of(v.begin(), v.end(), [](const nlohmann::ordered_json& e) { return e.is_number(); }))
            return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                    v.size() > 3 ? v[3].get<float>() : 1.0f};
        Fail(std::string("\"") + key + "\" must be \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
    }
    Ease EaseOf() const {
        std::string name = Text("ease", "Linear");
        Ease e;
        if (!EaseFromName(name, e)) Fail("unknown ease \"" + name + "\"");
        // Unset is a name the lookup may yield, but a key needs a real curve, so it is read as
        // Linear.
        return e == Ease::Unset ? Ease::Linear : e;
    }

private:
    const nlohmann::ordered_json& j_;
    std::string where_;
};

// Call it once Has is known to be true: for a missing key, At throws the library's exception,
// which lacks the place. The result refers into the JSON tree and lives only as long as that does.
inline const nlohmann::ordered_json& ArrayAt(const Reader& r, const char* key) {
    const nlohmann::ordered_json& a = r.At(key);
    if (!a.is_array()) r.Fail(std::string("\"") + key + "\" must be a list");
    return a;
}

}  // namespace tw::anim_detail
