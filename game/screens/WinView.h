#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screens/UIView.h"

namespace kitrace {

/// The win screen: names the user's finishing place and continues to the next level. Coins,
/// the reward wheel and the offers join as their services land.
class WinView : public OstraModules::UI::UIView {
public:
    engine::Ref<engine::Text> titleText;  ///< authored with one "{0}" for the place
    engine::Ref<engine::Button> continueButton;

    void Awake() override;
    void GoToNextLevel();

    /// "FIRST", "SECOND", "THIRD", and "FOURTH" for every other place.
    static std::string GetLocalizedPositionKey(int position);
};

}  // namespace kitrace
