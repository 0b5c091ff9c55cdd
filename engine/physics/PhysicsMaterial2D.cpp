/*
 * Holds the friction and bounciness of a surface and reads them from JSON, either inline in a
 * field or from a named content file. Load checks the name, looks in its cache, then has
 * ReadMaterialJson parse the file, so the same name gives the same shared object and a change made
 * to it shows for every holder.
 */
#include "engine/physics/PhysicsMaterial2D.h"

#include <map>

#include "engine/core/Content.h"
#include "engine/physics/MaterialField.h"

namespace tw {

// changes_ moves only when the value really differs, so setting the same friction again does not
// count as a change.
void PhysicsMaterial2D::SetFriction(float f) {
    if (f == friction_) return;
    friction_ = f;
    ++changes_;
}

void PhysicsMaterial2D::SetBounciness(float b) {
    if (b == bounciness_) return;
    bounciness_ = b;
    ++changes_;
}

// Absent keys keep their defaults: {"friction": 0} still gets kDefaultBounciness. An unknown key
// or a bad value fails the whole read, and out is left untouched.
bool ReadMaterialJson(const Json& j, const std::string& name, PhysicsMaterialRef& out, std::string& error) {
    if (!j.is_object()) {
        error = "a material must be an object with \"friction\" and \"bounciness\"";
        return false;
    }
    float values[2] = {kDefaultFriction, kDefaultBounciness};
    const char* keys[2] = {"friction", "bounciness"};
    for (auto& [key, value] : j.items()) {
        int which = key == keys[0] ? 0 : key == keys[1] ? 1 : -1;
        if (which < 0) {
            error = "unknown material field \"" + key + "\"";
            return false;
        }
        if (!value.is_number() || value.get<double>() < 0) {
            error = "material field \"" + key + "\" must be a number of at least 0";
            return false;
        }
        values[which] = value.get<float>();
    }
    out = PhysicsMaterial2D::Create(name, values[0], values[1]);
    return true;
}

// Subfolders pass, as in "hero/ice", but any ".." is refused, even inside a name such as "a..b".
std::shared_ptr<PhysicsMaterial2D> PhysicsMaterial2D::Load(const std::string& name, std::string& error) {
    // Names stay inside content/physics/: no parent steps, no absolute paths.
    bool safe = !name.empty() && name.find("..") == std::string::npos && name.front() != '/' &&
                name.find('\\') == std::string::npos && name.find(':') == std::string::npos;
    if (!safe) {
        error = "material name \"" + name + "\" is not a plain name under physics/";
        return nullptr;
    }
    auto file = Content::Path("physics/" + name + ".json");
    static std::map<std::string, std::shared_ptr<PhysicsMaterial2D>> cache;
    if (auto it = cache.find(file.string()); it != cache.end()) return it->second;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        error = "material \"" + name + "\" not found (" + file.string() + ")";
        return nullptr;
    }
    auto json = Content::ReadJson(file, error);
    if (!json) return nullptr;
    PhysicsMaterialRef m;
    if (!ReadMaterialJson(*json, name, m, error)) {
        error = file.string() + ": " + error;
        return nullptr;
    }
    // Makes the field codec write the name back instead of the two numbers. Only successes are
    // cached, so a missing or broken file is tried again at the next Load.
    m->fromContent_ = true;
    cache[file.string()] = m;
    return m;
}

}  // namespace tw
