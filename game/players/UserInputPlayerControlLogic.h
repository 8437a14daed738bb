#pragma once
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/players/PlayerControlLogic.h"

namespace kitrace {

/// The user's one-finger control: a floating stick. The direction is the finger's movement
/// since the press, accumulated frame by frame; the racer (or vehicle) limits its length, so
/// dragging further than the limit drags the stick's centre along.
class UserInputPlayerControlLogic : public PlayerControlLogic {
public:
    engine::Vector3 previousViewPoint{0, 0, 0};  ///< pointer in viewport units at the end of the last step
    engine::Ref<Player> player;
    engine::TaskHandle logicRoutine;
    bool hasPressedDown = false;  ///< the vehicle input has seen a press; never cleared
    bool isPressingDown = false;  ///< the current press has its start point

    void StartLogic(Player* initPlayer) override;
    void RestartLogic() override;
    void StopLogic() override;
    bool ForUser() const final { return true; }

    /// The pointer in viewport units of the race camera (0..1 across the screen), z = 0.
    static engine::Vector3 PointerViewPoint();

private:
    engine::Task DoInputCr();
    void DoInput();
    void DoCarInput();
    /// A press that began on a screen element (a button) steers nothing until it is released.
    bool IgnoresPress();

    bool pressOnUi_ = false;
};

}  // namespace kitrace
