#pragma once
#include "game/monetisation/NBButton.h"

namespace kitrace {

/// Opens the kit's follow-us popup.
class FollowUsButton : public Nimbly::NBButton {
public:
    void OnClick() override;
};

}  // namespace kitrace
