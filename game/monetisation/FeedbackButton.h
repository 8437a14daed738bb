#pragma once
#include "game/monetisation/NBButton.h"

namespace kitrace {

/// Opens the store's page for rating the game.
class FeedbackButton : public Nimbly::NBButton {
public:
    void OnClick() override;
};

}  // namespace kitrace
