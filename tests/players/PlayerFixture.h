#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/Prefs.h"
#include "game/modules/Vibration/VibrationController.h"
#include "game/players/Player.h"
#include "game/players/UserInputPlayerControlLogic.h"
#include "game/progression/PersistableStateController.h"
#include "game/race/GameController.h"
#include "game/race/LevelBuilder.h"
#include "game/race/RaceHooks.h"
#include "game/screens/UIViewController.h"
#include "game/vehicles/Vehicle.h"

/// The real game scene of level 1 with the race started, the user's racer under control, and a
/// vibrator that counts pulses.
class RaceOnFoot : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::Prefs::Open(":memory:"));
        engine::Assets::ClearCache();
        engine::Input::Reset();
        engine::Input::SetScreenSize({540, 960});
        engine::Haptics::SetSupported(true);
        engine::Haptics::ResetCounts();
        engine = std::make_unique<engine::Engine>();
        engine->AddSystem(&input);
        engine->scenes().SetBuildScenes(engine::ProjectSettings::Get().scenes);
        kitrace::PersistableStateController::Create();
        OstraModules::UI::UIViewController::Create();
        OstraModules::GameFeedback::VibrationController::Create(nullptr);
        engine->scenes().LoadSceneNow("Game");
        // The tests move opponents by index: the full field, not level 1's smaller one.
        kitrace::LevelBuilder::Instance->NumberOfPlayers = 4;
        kitrace::LevelBuilder::Instance->keepNumberOfPlayers = true;
        engine->Step();
        game = kitrace::GameController::Instance.Get();
        builder = kitrace::LevelBuilder::Instance.Get();
        ASSERT_NE(game, nullptr);
        game->StartLevel();
        engine->Step(30);  // every opponent has started
        user = builder->UserPlayer->GetComponent<kitrace::Player>();
        ASSERT_NE(user, nullptr);
        // The opponents' computer control is stopped, so each test moves them by hand; one more
        // frame lets their last run command lapse.
        for (const auto& r : builder->Players)
            if (auto* p = r->GetComponent<kitrace::Player>(); p != user && p->ControlLogic) {
                p->ControlLogic->StopLogic();
                p->controlDir = engine::Vector3(0.0f);
            }
        engine->Step();
        // Racers may spawn on a part: put any such part back on the ground, far away.
        for (const auto& r : builder->Players) {
            auto* p = r->GetComponent<kitrace::Player>();
            for (const auto& item : p->ItemsCarrying) {
                item->transform()->SetParent(nullptr, true);
                item->transform()->SetPosition(engine::Vector3(0, 0.5f, 24));
                item->boxCollider->SetEnabled(true);
            }
            p->ItemsCarrying.clear();
        }
        engine::Haptics::ResetCounts();
    }
    void TearDown() override {
        engine.reset();
        kitrace::RaceHooks::Get() = {};
        kitrace::PersistableStateController::Reset();
        engine::Prefs::Close();
        engine::Input::Reset();
        engine::Assets::ClearCache();
    }
    kitrace::Player* Opponent(int index) {
        int n = 0;
        for (const auto& r : builder->Players)
            if (r && r.Get() != builder->UserPlayer.Get() && n++ == index) return r->GetComponent<kitrace::Player>();
        return nullptr;
    }
    /// A loose part of the first area, away from every racer.
    kitrace::VehicleItem* LoosePart() {
        for (kitrace::VehicleItem* item : builder->AssembleAreas[0]->LiveVehicleItems())
            if (item->boxCollider && item->boxCollider->enabled() && item->transform()->position().z > 14.0f) return item;
        return nullptr;
    }
    /// Puts a part where the racer stands, so the next physics step touches it.
    void PutPartAt(kitrace::VehicleItem* item, kitrace::Player* racer) {
        item->transform()->SetPosition(racer->transform()->position() + engine::Vector3(0, 0.5f, 0));
    }
    void Press(engine::Vector2 pixels) { engine::Input::Queue({engine::PointerEvent::Kind::Down, 0, pixels}); }
    void Drag(engine::Vector2 pixels) { engine::Input::Queue({engine::PointerEvent::Kind::Move, 0, pixels}); }
    void Release(engine::Vector2 pixels) { engine::Input::Queue({engine::PointerEvent::Kind::Up, 0, pixels}); }

    engine::InputSystem input;
    std::unique_ptr<engine::Engine> engine;
    kitrace::GameController* game = nullptr;
    kitrace::LevelBuilder* builder = nullptr;
    kitrace::Player* user = nullptr;
};
