/*
 * Gives a test a known starting state for code that reads the clock, the build settings, the event
 * bus, the current store and the save record, which are all reached through static calls or
 * members and so outlive a single test. SetUp replaces them one by one, and TearDown detaches the
 * store and returns to real time. The helpers read and write the record and its hash in the store
 * directly.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/BuildSettings.h"
#include "game/core/EventDispatcher.h"
#include "game/core/SaveLoadData.h"
#include "tests/support/TestEngine.h"

namespace tw {

// A memory-only store as the current one, the clock frozen, a fresh record and no bus.
class SaveRecordFixture : public ::testing::Test {
protected:
    static inline const DateTime kNow{2026, 12, 20, 11, 41, 52};

    void SetUp() override {
        Clock::SetNow(kNow);
        BuildSettings::Reset();
        EventDispatcherExtension::DestroyBus();
        store_ = std::make_unique<KeyValueStore>();
        KeyValueStore::SetCurrent(store_.get());
        SaveLoadData::Data = SaveLoadData();
    }
    void TearDown() override {
        // The current store is a raw pointer into store_, so it is cleared before the object is
        // destroyed.
        KeyValueStore::SetCurrent(nullptr);
        store_.reset();
        EventDispatcherExtension::DestroyBus();
        BuildSettings::Reset();
        Clock::UseRealTime();
    }

    KeyValueStore& Store() { return *store_; }
    std::string StoredRecord() { return store_->GetString("girxkrihwf"); }
    std::string StoredHash() { return store_->GetString("prevqoukhevmng"); }
    void StoreRaw(const std::string& record, const std::string& hash) {
        store_->SetString("girxkrihwf", record);
        store_->SetString("prevqoukhevmng", hash);
    }

    test::TestEngine engine_;  // the bus is a scene object
    std::unique_ptr<KeyValueStore> store_;
};

}  // namespace tw
