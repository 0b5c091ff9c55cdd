// The tapwalk executable: the game in a window or headless, and the content tools.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/ContentLoader.h"

namespace {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tapwalk";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/tapwalk";
    return "tapwalk-data";
}

int RunHeadless(const std::string& scene, int frames) {
    tw::Engine engine;
    std::string start = scene.empty() ? tw::SceneManager::NameOf(0) : scene;
    if (start.empty() || !tw::SceneManager::LoadSceneNow(start)) {
        std::cerr << "error: cannot start scene \"" << start << "\"\n";
        return 1;
    }
    engine.RunFrames(frames);
    return 0;
}

int RunCheck() {
    tw::Engine engine;
    tw::Log::SetQuiet(true);
    auto errors = tw::ContentLoader::CheckAll();
    tw::Log::SetQuiet(false);
    for (auto& e : errors) std::cout << e << "\n";
    std::cout << (errors.empty() ? "content ok\n" : std::to_string(errors.size()) + " content error(s)\n");
    return errors.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Tapwalk: a physics puzzle game"};
    app.require_subcommand(0, 1);
    std::string dataDir = DefaultDataDir().string();
    std::string contentDir;
    bool headless = false;
    int frames = 600;
    std::string scene;
    unsigned seed = 1;
    app.add_option("--data-dir", dataDir, "Folder of the save store")->capture_default_str();
    app.add_option("--content", contentDir, "Folder of the game's content")->check(CLI::ExistingDirectory);
    app.add_flag("--headless", headless, "Run off-screen at a fixed 1/60 s per frame");
    app.add_option("--frames", frames, "Frames to run headless")->check(CLI::PositiveNumber);
    app.add_option("--scene", scene, "Scene to start from instead of the first of the build list");
    app.add_option("--seed", seed, "Seed of the random source");
    auto* check = app.add_subcommand("check", "Load every scene and template and report every error");
    CLI11_PARSE(app, argc, argv);

    if (!contentDir.empty()) tw::Content::SetRoot(contentDir);
    std::string layerError;
    if (!tw::Layers::LoadNames(layerError)) {
        std::cerr << "error: " << layerError << "\n";
        return 1;
    }
    tw::Random::InitState(seed);
    if (check->parsed()) return RunCheck();
    if (headless) return RunHeadless(scene, frames);
    std::cerr << "error: the window is not available in this build yet; use --headless\n";
    return 2;
}
