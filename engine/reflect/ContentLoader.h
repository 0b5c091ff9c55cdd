#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Registry.h"

namespace tw {

class GameObject;
class Scene;
class Transform;

// Builds objects from content: scene files, templates and clones of live objects. Every fault is
// collected with its file, object path and field; a build with any fault leaves nothing behind.
class ContentLoader {
public:
    // Builds a scene file's objects into `scene` without waking them. False with errors on any fault.
    static bool BuildScene(const Json& scene, const std::string& file, Scene* into, std::vector<std::string>& errors);
    // Builds one template tree (not yet awake) under parent, or as a root of `scene`.
    static GameObject* BuildTemplate(const Json& tmpl, const std::string& file, Transform* parent, Scene* scene,
                                     std::vector<std::string>& errors);
    // The object tree as a template, for cloning: references inside the tree stay inside the clone.
    static Json Serialize(const GameObject* root);

    // Loads every scene and template under the content root; returns every error found.
    static std::vector<std::string> CheckAll();
    // The errors of one file under the content root, checked afresh as its kind is read (nothing the
    // game holds is touched): a scene or template is built and thrown away; a skeleton, animator,
    // sprite or sound is parsed. A file that is not there is an error; files of other kinds pass.
    static std::vector<std::string> CheckFile(const std::filesystem::path& file);
};

// A live instance of a template, awake and active (as the template says) when this returns.
// Null, with the errors in the log, when the template is missing or broken.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
// A copy of a live object tree.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

}  // namespace tw
