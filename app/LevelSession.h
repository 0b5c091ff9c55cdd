#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace tw {
class Painter;
}

namespace tw::app {

// A level opened as the map opens it, for the commands that play levels from the command line: the
// save store of a data folder (memory only when the folder is empty), a fresh engine and, when asked,
// an off-screen picture to draw into. Run PrepareRun first.
class LevelSession {
public:
    explicit LevelSession(const std::filesystem::path& dataDir);
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // Draws every frame off-screen at width × height pixels from now on; false with the reason.
    bool DrawOffscreen(int width, int height, std::string& error);
    // The main scene, then the level through the loading overlay; false with the reason.
    bool Open(int level, std::string& error);

    Engine& engine() { return *engine_; }
    Painter* painter() const { return painter_; }

private:
    // Current from construction until after the engine has gone, so that nothing saves elsewhere.
    struct StoreScope {
        explicit StoreScope(const std::filesystem::path& dataDir);
        ~StoreScope();
        KeyValueStore store;
    };
    StoreScope store_;
    std::optional<Engine> engine_;
    Painter* painter_ = nullptr;
};

// An empty data folder of its own under the system's temporary folder, for a run from a fresh save;
// removed with everything in it when this goes.
class FreshDataFolder {
public:
    FreshDataFolder();
    ~FreshDataFolder();
    FreshDataFolder(const FreshDataFolder&) = delete;
    FreshDataFolder& operator=(const FreshDataFolder&) = delete;
    // Empty when no folder could be made (the save then stays in memory, which is fresh too).
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tw::app
