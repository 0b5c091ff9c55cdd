/*
 * Checks values in parsed JSON settings and copies them out, with one getter for each kind of
 * value. A getter given an absent key succeeds and leaves its output alone. A present key sits on
 * path_ while it is checked, so that Fail can name the place, and the output is written only once
 * the value has passed. Failure travels up as false with the text in error_, so a caller can chain
 * getters and stop at the first false.
 */
#include "engine/services/SettingsReader.h"

#include "engine/core/Content.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

#include <cmath>
#include <limits>

namespace tw {

bool SettingsReader::ParseJson(const std::string& text, const std::string& fileName, nlohmann::json& out,
                               std::string& error) {
    auto parsed = ParseJsonText<nlohmann::json>(text, fileName, error);
    if (!parsed) return false;
    out = std::move(*parsed);
    return true;
}

// Joins the path with dots: "mediation" and "rewarded" on path_ give "ads.json:
// mediation.rewarded: " and then the text; at the root the path part drops out. Call it while the
// key's Scope is alive, because the Scope's destructor pops the key. The false it returns lets
// callers write return Fail(...).
bool SettingsReader::Fail(const std::string& what) {
    std::string where;
    for (auto& p : path_) where += (where.empty() ? "" : ".") + p;
    error_ = file_ + ": " + (where.empty() ? "" : where + ": ") + what;
    return false;
}

bool SettingsReader::Object(const nlohmann::json& j, std::initializer_list<const char*> allowed) {
    return Object(j, std::vector<std::string>(allowed.begin(), allowed.end()));
}

bool SettingsReader::Object(const nlohmann::json& j, const std::vector<std::string>& allowed) {
    if (!j.is_object()) return Fail(std::string("expected an object, got ") + j.type_name());
    for (auto& [key, value] : j.items()) {
        bool known = false;
        for (auto& a : allowed) known = known || key == a;
        if (!known) {
            // The unknown key joins the path too, so the message ends by naming it.
            auto scope = Enter(key);
            return Fail("unknown key");
        }
    }
    return true;
}

// contains is also false when j is not an object, so a wrong j looks like an absent key; callers
// check it with Object first.
bool SettingsReader::Int(const nlohmann::json& j, const char* key, int& out) {
    if (!j.contains(key)) return true;
    auto scope = Enter(key);
    const auto& v = j[key];
    // A number written as 3.0 is a float to the JSON library and is refused, even though it is
    // whole.
    if (!v.is_number_integer()) return Fail(std::string("expected a whole number, got ") + v.type_name());
    long long n = v.get<long long>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return Fail("out of range");
    out = static_cast<int>(n);
    return true;
}

bool SettingsReader::Bool(const nlohmann::json& j, const char* key, bool& out) {
    if (!j.contains(key)) return true;
    auto scope = Enter(key);
    if (!j[key].is_boolean()) return Fail(std::string("expected true or false, got ") + j[key].type_name());
    out = j[key].get<bool>();
    return true;
}

bool SettingsReader::Text(const nlohmann::json& j, const char* key, std::string& out) {
    if (!j.contains(key)) return true;
    auto scope = Enter(key);
    if (!j[key].is_string()) return Fail(std::string("expected a text, got ") + j[key].type_name());
    out = j[key].get<std::string>();
    return true;
}

bool SettingsReader::TextList(const nlohmann::json& j, const char* key, std::vector<std::string>& out) {
    if (!j.contains(key)) return true;
    auto scope = Enter(key);
    const auto& v = j[key];
    if (!v.is_array()) return Fail(std::string("expected a list of texts, got ") + v.type_name());
    // Gathered apart from out, so that a wrong element late in the list does not leave out half
    // replaced.
    std::vector<std::string> items;
    for (auto& e : v) {
        if (!e.is_string()) return Fail("expected a list of texts");
        items.push_back(e.get<std::string>());
    }
    out = std::move(items);
    return true;
}

// Expects the caller to have entered the key already, so an error in either element of a [min,
// max] pair names the key and not the element.
bool SettingsReader::Number(const nlohmann::json& v, const char* key, float& out, float lo, float hi,
                            const char* what) {
    (void)key;
    if (!v.is_number()) return Fail(std::string("expected ") + what + ", got " + v.type_name());
    double d = v.get<double>();
    // Both limits are inclusive. NaN would slip through the two comparisons, since each is false
    // for it, hence the separate test.
    if (!std::isfinite(d) || d < lo || d > hi) return Fail(std::string("expected ") + what);
    out = static_cast<float>(d);
    return true;
}

bool SettingsReader::Fraction(const nlohmann::json& j, const char* key, float& out) {
    if (!j.contains(key)) return true;
    auto scope = Enter(key);
    return Number(j[key], key, out, 0.0f, 1.0f, "a number from 0 to 1");
}

bool SettingsReader::Seconds(const nlohmann::json& j, const char* key, float& out) {
    if (!j.contains(key)) return true;
    auto scope = Enter(key);
    return Number(j[key], key, out, 0.0f, 1e6f, "seconds, 0 or more");
}

// 2.5 sets both ends to 2.5, [1, 3] sets 1 and 3, [2, 2] passes and [3, 1] fails. The pair is read
// into locals so that min and max change together or not at all.
bool SettingsReader::Range(const nlohmann::json& j, const char* key, float& min, float& max) {
    if (!j.contains(key)) return true;
    auto scope = Enter(key);
    const auto& v = j[key];
    if (v.is_number()) {
        if (!Number(v, key, min, 0.0f, 1e6f, "a number, 0 or more")) return false;
        max = min;
        return true;
    }
    if (!v.is_array() || v.size() != 2) return Fail("expected a number or [min, max]");
    float a = 0, b = 0;
    if (!Number(v[0], key, a, 0.0f, 1e6f, "[min, max] of numbers, 0 or more") ||
        !Number(v[1], key, b, 0.0f, 1e6f, "[min, max] of numbers, 0 or more"))
        return false;
    if (a > b) return Fail("min is above max");
    min = a;
    max = b;
    return true;
}

// This and SettingsLogError are plain functions so that the SettingsFile template in the header
// needs neither Content.h nor Log.h.
std::filesystem::path SettingsContentFile(const char* contentPath) {
    return Content::Path(contentPath);
}
void SettingsLogError(const std::string& error) {
    Log::Error(error);
}

}  // namespace tw
