/*
 * Sets up and tears down what playing one level needs: the current save store, an engine and, on
 * request, an off-screen painter. The store is made current before the engine exists and stays so
 * until the engine is gone.
 */
#include "app/LevelSession.h"

#include <cstdlib>
#include <system_error>

#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "game/mechanisms/LevelRun.h"

namespace tw::app {

LevelSession::StoreScope::StoreScope(const std::filesystem::path& dataDir) {
    if (!dataDir.empty()) store.Open(dataDir);
    KeyValueStore::SetCurrent(&store);
}

LevelSession::StoreScope::~StoreScope() { KeyValueStore::SetCurrent(nullptr); }

LevelSession::LevelSession(const std::filesystem::path& dataDir) : store_(dataDir) { engine_.emplace(); }

LevelSession::~LevelSession() { engine_.reset(); }

bool LevelSession::DrawOffscreen(int width, int height, std::string& error) {
    auto offscreen = Painter::CreateOffscreen(width, height, PainterDef{}, error);
    if (!offscreen) {
        error = "cannot draw off-screen: " + error;
        return false;
    }
    // The render system takes ownership on the next line, so only a plain pointer is kept here.
    painter_ = offscreen.get();
    engine_->System<RenderSystem>().SetPainter(std::move(offscreen));
    return true;
}

bool LevelSession::Open(int level, std::string& error) { return LevelRun::Start(level, error); }

FreshDataFolder::FreshDataFolder() {
    std::error_code ec;
    // mkdtemp replaces the X characters in place, so pattern then holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "tapwalk-run-XXXXXX").string();
    if (!ec && mkdtemp(pattern.data())) path_ = pattern;
}

FreshDataFolder::~FreshDataFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace tw::app
