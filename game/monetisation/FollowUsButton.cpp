/*
 * Overrides the base class's empty click handler to show FollowUsView.
 */
#include "game/monetisation/FollowUsButton.h"

#include "engine/core/Reflect.h"
#include "game/publisher/FollowUsView.h"

namespace kitrace {

void FollowUsButton::OnClick() {
    FollowUsView::Show();
}

}  // namespace kitrace

using kitrace::FollowUsButton;
ENGINE_COMPONENT(FollowUsButton, Nimbly::NBButton) {}
