/*
 * Validates content files without running the game and returns every problem as a line of text.
 * CheckFile picks a check by the file's top folder and extension, while CheckAll walks the content
 * folders and adds the build list, the players' own checks and the physics settings. Scenes and
 * templates are really built by ContentLoader into a scratch scene, serialized to look for missing
 * sprites, and destroyed again. Errors are appended to a shared list, so one bad file does not
 * stop the rest. Building needs a live Engine.
 */
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/render/SvgSprite.h"

namespace tw {
namespace {

// Every scene the build list names must have its file.
void CheckBuildList(std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code overload makes a file system failure read as a missing file instead of
    // throwing.
    if (!fs::exists(Content::Path("scenes/build.json"), ec)) return errors.push_back("scenes/build.json: missing");
    std::string error;
    auto json = Content::ReadJson(Content::Path("scenes/build.json"), error);
    if (!json) return errors.push_back(error);
    if (!json->is_object() || !json->contains("scenes") || !(*json)["scenes"].is_array())
        return errors.push_back("scenes/build.json: needs a \"scenes\" list");
    const auto& scenes = (*json)["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i) {
        // The index counts from zero, so the second entry is reported as scenes[1].
        const std::string where = "scenes/build.json: scenes[" + std::to_string(i) + "]";
        if (!scenes[i].is_string()) {
            errors.push_back(where + ": expected a scene name");
        } else if (const std::string name = scenes[i].get<std::string>();
                   !fs::is_regular_file(Content::Path("scenes/" + name + ".json"), ec)) {
            errors.push_back(where + ": scene \"" + Excerpt(name) + "\" has no file scenes/" + Excerpt(name) + ".json");
        }
    }
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// Fields whose name says "sprite" hold sprite names (content/sprites/<name>.svg); each must exist.
// A reference ("@Bar", a field such as spriteRenderer) names an object, not a picture.
void CheckSprites(const Json& tree, const std::string& rel, std::vector<std::string>& errors,
                  std::vector<std::string>& reported) {
    auto check = [&](const std::string& name) {
        std::error_code ec;
        // The reported list is shared by the whole walk of one file, so a missing picture used by
        // twenty objects gives one error.
        if (name.empty() || name.starts_with('@') || std::find(reported.begin(), reported.end(), name) != reported.end()) return;
        if (fs::is_regular_file(Content::Path("sprites/" + name + ".svg"), ec)) return;
        reported.push_back(name);
        errors.push_back(rel + ": sprite \"" + Excerpt(name) + "\" has no file sprites/" + Excerpt(name) + ".svg");
    };
    if (tree.is_array()) {
        // Strings met here are skipped by the recursive call; a plain list of names is handled
        // below, where its key is known.
        for (const auto& item : tree) CheckSprites(item, rel, errors, reported);
        return;
    }
    if (!tree.is_object()) return;
    for (const auto& [key, value] : tree.items()) {
        std::string lower = key;
        // Lowercasing lets keys such as "sprite" and "iconSprite" both match. The lambda takes
        // unsigned char because tolower is undefined for negative values.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower.find("sprite") != std::string::npos) {
            if (value.is_string()) check(value.get<std::string>());
            if (value.is_array())
                for (const auto& v : value)
                    if (v.is_string()) check(v.get<std::string>());
        }
        // Descends whatever the key is called, since sprite fields sit inside component and child
        // objects.
        if (value.is_structured()) CheckSprites(value, rel, errors, reported);
    }
}

// A scene or template built into a scratch scene and thrown away without waking.
void CheckBuild(const fs::path& file, const std::string& rel, std::vector<std::string>& errors) {
    std::string error;
    auto json = Content::ReadJson(file, error);
    if (!json) {
        errors.push_back(error);
        return;
    }
    Engine& engine = Engine::Get();
    // Everything built here must be destroyed before the function returns. When a build fails, the
    // loader has already discarded its objects, so only the success paths clean up.
    Scene scratch("check", -1);
    std::vector<std::string> reported;
    if (rel.starts_with("scenes/")) {
        if (ContentLoader::BuildScene(*json, rel, &scratch, errors)) {
            // Held in a local list so that destroying roots does not disturb the loop over them.
            const std::vector<GameObject*> roots = scratch.GetRootGameObjects();
            // The serialized object is searched, not the source JSON, so values that come from
            // nested templates are covered too.
            for (GameObject* g : roots) CheckSprites(ContentLoader::Serialize(g), rel, errors, reported);
            for (GameObject* g : roots) engine.DestroyImmediate(g);
        }
    } else if (GameObject* go = ContentLoader::BuildTemplate(*json, rel, nullptr, &scratch, errors)) {
        CheckSprites(ContentLoader::Serialize(go), rel, errors, reported);
        engine.DestroyImmediate(go);
    }
}

std::string ReadText(const fs::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    // Failure is reported through error alone. The returned text is then empty, so the caller has
    // to look at error before parsing.
    if (!in) error = file.string() + ": cannot be read";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::vector<std::string> ContentLoader::CheckFile(const fs::path& file) {
    std::vector<std::string> errors;
    std::error_code ec;
    // A purely textual step, so it works for a missing file too, and generic_string gives forward
    // slashes for the folder test below. For "sprites/ui/star.svg" under the root, folder becomes
    // "sprites".
    const std::string rel = file.lexically_relative(Content::Root()).generic_string();
    if (!fs::is_regular_file(file, ec)) {
        errors.push_back(rel + ": missing");
        return errors;
    }
    const std::string folder = rel.substr(0, rel.find('/'));
    std::string error;
    // A file that fits none of these branches yields an empty list, which means no check applied
    // to it.
    if (file.extension() == ".json" && (folder == "scenes" || folder == "prefabs" || folder == "popups")) {
        // The build list shares the folder with the scenes but has another shape, so it must not
        // be built as one.
        if (rel != "scenes/build.json") CheckBuild(file, rel, errors);
    } else if (folder == "skeletons" || folder == "animators") {
        auto json = Content::ReadJson(file, error);
        // Parse runs only if the JSON was read, so error holds the message of whichever step
        // failed first.
        const bool parsed = json && (folder == "skeletons" ? SkeletonData::Parse(*json, file.string(), error) != nullptr
                                                           : AnimatorController::Parse(*json, file.string(), error) != nullptr);
        if (!parsed) errors.push_back(error);
    } else if (folder == "sprites" && file.extension() == ".svg") {
        SpriteInfo info;
        const std::string svg = ReadText(file, error);
        // A read failure already carries the file path; only parser messages get the relative name
        // put in front.
        if (error.empty() && !ParseSvgSpriteInfo(svg, info, error)) error = rel + ": " + error;
        if (!error.empty()) errors.push_back(error);
    } else if (folder == "sounds") {
        try {
            LoadClipFile(file, true);
        } catch (const AudioClipError& e) {
            // Only AudioClipError becomes a content error; any other exception reaches the caller.
            errors.push_back(e.what());
        }
    }
    return errors;
}

std::vector<std::string> ContentLoader::CheckAll() {
    std::vector<std::string> errors;
    std::vector<fs::path> files;
    for (const char* folder : {"scenes", "prefabs", "popups"}) {
        std::error_code ec;
        fs::path dir = Content::Path(folder);
        // A project without one of these folders is valid.
        if (!fs::is_directory(dir, ec)) continue;
        for (auto& e : fs::recursive_directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    }
    // Directory order is unspecified, so sorting keeps the report in the same order from run to
    // run.
    std::sort(files.begin(), files.end());
    for (auto& file : files) {
        std::string rel = fs::relative(file, Content::Root()).string();
        if (rel != "scenes/build.json") CheckBuild(file, rel, errors);
    }
    CheckBuildList(errors);
    // Every picture reads, used or not.
    std::vector<fs::path> sprites;
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(Content::Path("sprites"), ec))
        if (e.is_regular_file() && e.path().extension() == ".svg") sprites.push_back(e.path());
    std::sort(sprites.begin(), sprites.end());
    for (auto& file : sprites)
        for (auto& e : CheckFile(file)) errors.push_back(e);
    // Skeletons and animator controllers are read by their players, not as templates.
    for (auto& e : SkeletonData::CheckAll()) errors.push_back(e);
    for (auto& e : AnimatorController::CheckAll()) errors.push_back(e);
    // Load gets the same list, so its errors join the report.
    PhysicsSettings::Load(errors);
    return errors;
}

}  // namespace tw
