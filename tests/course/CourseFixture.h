/*
 * Sets up and tears down the shared surroundings of the course tests. Assets, hooks and the saved
 * record are process-wide, so what a test changes there TearDown puts back, and the order of the
 * steps matters.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "game/assembly/GoldPlatformHooks.h"
#include "game/progression/PersistableState.h"
#include "game/race/LevelBuilder.h"
#include "game/race/RaceHooks.h"

/// A fresh engine over the course fixtures, with the catalogue and the level builder copied from
/// templates/Course and a default saved record. Hooks are cleared afterwards.
class CourseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot = engine::Assets::Root();
        engine::Assets::SetRoot(KITRACE_SOURCE_DIR "/tests/fixtures/course");
        // After the root changes and before anything loads, so nothing cached from the other root
        // is used.
        engine::Assets::ClearCache();
        engine = std::make_unique<engine::Engine>();
        state = kitrace::PersistableState::CreateDefault();
        engine::InstantiateByName("templates/Course");
        builder = kitrace::LevelBuilder::Instance.Get();
        ASSERT_NE(builder, nullptr);
    }
    void TearDown() override {
        kitrace::RaceHooks::Get() = {};
        kitrace::GoldPlatformHooks::Get() = {};
        // The engine goes before the record, so objects torn down with the scene can still reach
        // it.
        engine.reset();
        kitrace::PersistableState::ResetInstance();
        engine::Assets::ClearCache();
        engine::Assets::SetRoot(savedRoot);
    }
    std::shared_ptr<const kitrace::LevelAsset> Level(const std::string& name) {
        return engine::Assets::Load<kitrace::LevelAsset>("data/levels/" + name);
    }
    // Counts root objects alone; a match nested under a parent is not found.
    int CountNamed(const std::string& name) const {
        int n = 0;
        for (auto* root : engine->Roots())
            if (root->name == name) ++n;
        return n;
    }

    std::filesystem::path savedRoot;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<kitrace::PersistableState> state;
    // Owned by the scene; invalid once engine is reset.
    kitrace::LevelBuilder* builder = nullptr;
};
