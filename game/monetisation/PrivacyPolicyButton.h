#pragma once
#include "game/monetisation/NBButton.h"

namespace kitrace {

/// Opens the privacy-policy page.
class PrivacyPolicyButton : public Nimbly::NBButton {
public:
    void OnClick() override;
};

}  // namespace kitrace
