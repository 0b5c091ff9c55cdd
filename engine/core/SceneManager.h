#pragma once
#include <memory>
#include <string>
#include <vector>

namespace tw {

class Scene;

// A scene being loaded in the background. With allowSceneActivation false it waits at 0.9 progress.
class AsyncOperation {
public:
    bool allowSceneActivation = true;
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

// Scenes from content/scenes/<name>.json, by name or by their index in content/scenes/build.json.
class SceneManager {
public:
    // Replaces the current scene at the end of this frame. False when the scene does not exist.
    static bool LoadScene(const std::string& name);
    static bool LoadScene(int buildIndex);
    // Loads now (tests, start-up). False, with the errors in the log, when the scene is broken; the
    // current scene then stays as it was.
    static bool LoadSceneNow(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Whether a background load may take as many frames as its worker needs (a window, where the
    // loading screen keeps moving). Off, the default, it is ready at the first frame after it was
    // asked for, so that a run without a window takes the same frames every time.
    static void SetBackgroundLoads(bool on);

    static Scene* GetActiveScene();
    static const std::vector<std::string>& BuildList();  // names by build index
    static int BuildIndexOf(const std::string& name);     // -1 when not in the list
    static std::string NameOf(int buildIndex);

    // Engine side.
    static void ProcessPending();
    static void ResetPending();
};

}  // namespace tw
