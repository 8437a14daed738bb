#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screens/UIView.h"

namespace kitrace {

/// The start screen over the waiting racers: the level's title and the start button. The shop,
/// tournament, name, coin, progress and start-bonus parts join as their services land.
class StartView : public OstraModules::UI::UIView {
public:
    engine::Ref<engine::Text> levelTitleText;  ///< authored with one "{0}" for the level number
    engine::Ref<engine::Button> startButton;

    void Awake() override;
    void StartButtonClicked();

protected:
    virtual void Initialize();
};

}  // namespace kitrace
