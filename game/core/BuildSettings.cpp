/*
 * Holds the process's one set of build settings and replaces values in it from a JSON file.
 * Loading checks each key and writes it to a copy, which becomes the live settings only after the
 * last key has passed. Current returns a reference to the same object each time, so a later load
 * or reset shows through references that callers already hold.
 */
#include "game/core/BuildSettings.h"

#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace tw {
namespace {
// A function-local static is built on first use, so it is ready even for code that runs during
// static initialisation.
BuildSettings& Mutable() {
    static BuildSettings settings;
    return settings;
}
}  // namespace

const BuildSettings& BuildSettings::Current() {
    return Mutable();
}

void BuildSettings::Reset() {
    Mutable() = BuildSettings{};
}

bool BuildSettings::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Build settings " + path.string() + ": cannot open the file");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto doc = ParseJsonText<nlohmann::json>(text.str(), path.string(), error);
    if (!doc || !doc->is_object()) {
        // Without a document the parser's own error is logged; otherwise the text parsed but its
        // top level is something else, such as an array.
        Log::Error("Build settings " + (doc ? path.string() + ": not a JSON object" : error));
        return false;
    }
    // Starts from the live values rather than the defaults, so a second file adds to what the
    // first one set.
    BuildSettings next = Current();
    struct Field {
        const char* name;
        std::string BuildSettings::*member;
    };
    // A new text setting needs a row here, or its key is refused as unknown.
    const Field fields[] = {{"StorePagePrefix", &BuildSettings::StorePagePrefix},
                            {"SaveHashSeparator", &BuildSettings::SaveHashSeparator},
                            {"ApplicationIdentifier", &BuildSettings::ApplicationIdentifier},
                            {"PrivacyPolicyAddress", &BuildSettings::PrivacyPolicyAddress}};
    for (const auto& [key, value] : doc->items()) {
        if (key == "VideoCaptureMode") {
            if (!value.is_boolean()) {
                Log::Error("Build settings " + path.string() + ": \"" + key + "\" must be true or false");
                return false;
            }
            next.VideoCaptureMode = value.get<bool>();
            continue;
        }
        const Field* field = nullptr;
        for (const Field& f : fields)
            if (key == f.name) field = &f;
        if (!field) {
            Log::Error("Build settings " + path.string() + ": unknown key \"" + key + "\"");
            return false;
        }
        if (!value.is_string()) {
            Log::Error("Build settings " + path.string() + ": \"" + key + "\" must be a text");
            return false;
        }
        next.*(field->member) = value.get<std::string>();
    }
    Mutable() = std::move(next);
    return true;
}

}  // namespace tw
