#pragma once

namespace kitrace {

class Player;

/// What a racer needs of its control: the user's touch control or the computer's.
class PlayerControlLogic {
public:
    virtual ~PlayerControlLogic() = default;
    virtual void StartLogic(Player* player) = 0;
    /// Stops whatever runs and starts again with the same racer (it picks the on-foot or the
    /// vehicle mode anew).
    virtual void RestartLogic() = 0;
    virtual void StopLogic() = 0;
    /// The user's own control (touch, or the computer playing the user's racer); asked many
    /// times a frame, so a plain answer instead of a type test.
    virtual bool ForUser() const { return false; }
};

}  // namespace kitrace
