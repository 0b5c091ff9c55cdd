#pragma once
// What a benchmark of the game needs around its engine: the game's content and layer names, a
// memory-only save, no popups from an earlier run, the command line's seed and a quiet log. Undone
// (save store and popups) when it goes.
#include <string>

#include "engine/core/Content.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/SaveLoadData.h"
#include "game/ui/GamePopup.h"

namespace tw::bench {

class GameSetup {
public:
    GameSetup() {
        Content::SetRoot(TAPWALK_DEFAULT_CONTENT_DIR);
        ok_ = Layers::LoadNames(error_);
        KeyValueStore::SetCurrent(&store_);
        SaveLoadData::Data = SaveLoadData();
        GamePopup::currentPopups.clear();
        Random::InitState(1);
        Log::SetQuiet(true);
    }
    ~GameSetup() {
        GamePopup::currentPopups.clear();
        KeyValueStore::SetCurrent(nullptr);
    }
    GameSetup(const GameSetup&) = delete;
    GameSetup& operator=(const GameSetup&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    KeyValueStore store_;
    std::string error_;
    bool ok_ = false;
};

}  // namespace tw::bench
