#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/SaveLoadData.h"
#include "game/ui/GamePopup.h"
#include "tests/support/TestEngine.h"

namespace tw::test {

// A fresh engine on the game's content, its layer names, a memory-only save and the seed the
// command line uses: a level played in-process as `tapwalk play` plays it.
template <class Base = ::testing::Test>
class LevelRunFixture : public Base {
protected:
    void SetUp() override {
        for (int i = 0; i < 32; ++i) savedLayers_[i] = Layers::LayerToName(i);
        std::string error;
        ASSERT_TRUE(Layers::LoadNames(error)) << error;
        KeyValueStore::SetCurrent(&store_);
        SaveLoadData::Data = SaveLoadData();
        GamePopup::currentPopups.clear();
        Random::InitState(1);
    }
    void TearDown() override {
        GamePopup::currentPopups.clear();
        KeyValueStore::SetCurrent(nullptr);
        for (int i = 0; i < 32; ++i) Layers::SetName(i, savedLayers_[i]);
    }
    std::array<std::string, 32> savedLayers_;
    KeyValueStore store_;
    TestEngine t_{TAPWALK_DEFAULT_CONTENT_DIR};
};

}  // namespace tw::test
