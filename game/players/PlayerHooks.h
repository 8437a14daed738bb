#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "game/players/UserSkill.h"

namespace kitrace {

/// Connects the racers, their controls, their vehicles and the race camera to the level
/// builder's seams. Sits in the game scene, so every fresh scene connects anew.
class PlayerHooks : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    void Awake() override;
    /// Fills the level builder's seams (also used by tests that build a race by hand).
    static void Install();
    /// The user's racer gets the computer's control (it is still the user: camera, win, record).
    static inline bool computerDrivesUser = false;
    /// With computerDrivesUser: the computer plays the user's racer with a person's habits.
    static inline std::optional<UserSkill> userSkill;
};

}  // namespace kitrace
