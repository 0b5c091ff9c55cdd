/*
 * Turns scene requests into live scenes in two stages: parsing the JSON, then building the objects
 * and handing them to the engine. LoadScene and LoadSceneAsync check that the file exists and
 * queue an entry. ProcessPending later takes each entry through parsing and activation, and
 * reports through the AsyncOperation shared with the caller. LoadSceneNow does both stages at once
 * and bypasses the queue.
 */
#include "engine/core/SceneManager.h"

#include <optional>

#include "engine/core/Background.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/ContentLoader.h"

namespace tw {
namespace {
struct Parsed {
    std::optional<Json> json;
    std::string error;
};

Parsed ParseScene(const std::string& name) {
    Parsed p;
    p.json = Content::ReadJson(Content::Path("scenes/" + name + ".json"), p.error);
    return p;
}

// `parsed` is shared with the job's lambda, so the result keeps one address while the vector moves
// or erases entries.
struct Pending {
    std::string name;
    std::shared_ptr<AsyncOperation> op;  // null for a plain LoadScene
    BackgroundJob parse;                  // fills `parsed`
    std::shared_ptr<Parsed> parsed;
};
bool g_backgroundLoads = false;

std::vector<Pending>& Queue() {
    static std::vector<Pending> q;
    return q;
}

// A name with a slash or ".." is refused so that the path stays directly inside the scenes folder.
// The error_code form reports a file system failure as false instead of throwing.
bool SceneExists(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(Content::Path("scenes/" + name + ".json"), ec);
}

// The scene is built while the engine still runs the old one. On failure the unique_ptr drops the
// half-built scene and SwapInScene is not reached.
bool Activate(const std::string& name, const Parsed& parsed) {
    if (!parsed.json) {
        Log::Error(parsed.error);
        return false;
    }
    auto scene = std::make_unique<Scene>(name, SceneManager::BuildIndexOf(name));
    std::vector<std::string> errors;
    if (!ContentLoader::BuildScene(*parsed.json, "scenes/" + name + ".json", scene.get(), errors)) {
        for (auto& e : errors) Log::Error(e);
        Log::Error("scene \"" + Excerpt(name) + "\" was not loaded");
        return false;
    }
    // Copied before the call because the scene that owns the list is moved away in the same
    // argument list.
    std::vector<GameObject*> roots = scene->GetRootGameObjects();
    Engine::Get().SwapInScene(std::move(scene), roots);
    return true;
}
}  // namespace

const std::vector<std::string>& SceneManager::BuildList() {
    static std::filesystem::path loadedFrom;
    static std::vector<std::string> list;
    // The list is read again only when the content root changes. A failed read also counts as
    // loaded, leaving an empty list until then.
    if (loadedFrom != Content::Root()) {
        loadedFrom = Content::Root();
        list.clear();
        std::string error;
        auto json = Content::ReadJson(Content::Path("scenes/build.json"), error);
        if (!json || !json->contains("scenes") || !(*json)["scenes"].is_array()) {
            Log::Error(json ? "scenes/build.json: needs a \"scenes\" list" : error);
        } else {
            // Entries that are not strings are skipped and take no index: ["A", 5, "B"] gives B
            // index 1.
            for (auto& n : (*json)["scenes"])
                if (n.is_string()) list.push_back(n.get<std::string>());
        }
    }
    return list;
}

int SceneManager::BuildIndexOf(const std::string& name) {
    auto& list = BuildList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::NameOf(int buildIndex) {
    auto& list = BuildList();
    return buildIndex >= 0 && static_cast<size_t>(buildIndex) < list.size() ? list[buildIndex] : std::string();
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!SceneExists(name)) {
        Log::Error("scene \"" + Excerpt(name) + "\" does not exist");
        return false;
    }
    Queue().push_back({name, nullptr, {}, {}});
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    std::string name = NameOf(buildIndex);
    if (name.empty()) {
        Log::Error("no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    return LoadScene(name);
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    if (!SceneExists(name)) {
        Log::Error("scene \"" + Excerpt(name) + "\" does not exist");
        return false;
    }
    return Activate(name, ParseScene(name));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!SceneExists(name)) {
        Log::Error("scene \"" + Excerpt(name) + "\" does not exist");
        // The operation is returned already finished and failed, so a caller polling isDone()
        // stops at once and nothing is queued.
        op->failed_ = op->done_ = true;
        op->progress_ = 1;
        return op;
    }
    // The file is read and parsed in the background; objects are built on the main thread.
    auto parsed = std::make_shared<Parsed>();
    Queue().push_back({name, op, BackgroundJob([parsed, name] { *parsed = ParseScene(name); }), parsed});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    std::string name = NameOf(buildIndex);
    if (name.empty()) {
        auto op = std::make_shared<AsyncOperation>();
        Log::Error("no scene at build index " + std::to_string(buildIndex));
        op->failed_ = op->done_ = true;
        return op;
    }
    return LoadSceneAsync(name);
}

void SceneManager::SetBackgroundLoads(bool on) { g_backgroundLoads = on; }

Scene* SceneManager::GetActiveScene() { return Engine::HasInstance() ? Engine::Get().activeScene() : nullptr; }

void SceneManager::ProcessPending() {
    auto& q = Queue();
    // `i` moves on only past entries that stay. After an erase the next entry has slid into the
    // same slot.
    for (size_t i = 0; i < q.size();) {
        Pending& p = q[i];
        if (!p.op) {
            // The name is copied and the entry erased before activation, since `p` dies with the
            // erase and a load queued during activation could reallocate the vector.
            std::string name = p.name;
            q.erase(q.begin() + static_cast<long>(i));
            Activate(name, ParseScene(name));
            continue;
        }
        if (!g_backgroundLoads) p.parse.Wait();
        if (!p.parse.Done()) {
            // 0.3 and 0.9 are fixed marks for the stages, not measured progress.
            p.op->progress_ = 0.3f;
            ++i;
            continue;
        }
        p.op->progress_ = 0.9f;
        // A held entry keeps its parsed data and its place, and later entries are still processed
        // past it.
        if (!p.op->allowSceneActivation) {
            ++i;
            continue;
        }
        Parsed parsed = std::move(*p.parsed);
        auto op = p.op;
        std::string name = p.name;
        q.erase(q.begin() + static_cast<long>(i));
        bool ok = Activate(name, parsed);
        // Written only after activation, so isDone() turns true together with the final result.
        op->failed_ = !ok;
        op->progress_ = 1;
        op->done_ = true;
    }
}

// Operations that callers still hold keep their last progress and do not become done.
void SceneManager::ResetPending() { Queue().clear(); }

}  // namespace tw
