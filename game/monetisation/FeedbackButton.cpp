/*
 * Sends a click, wired up by the base class at start, to NimblyUtils::OpenReviewURL.
 */
#include "game/monetisation/FeedbackButton.h"

#include "engine/core/Reflect.h"
#include "game/publisher/NimblyUtils.h"

namespace kitrace {

void FeedbackButton::OnClick() {
    NimblyUtils::OpenReviewURL();
}

}  // namespace kitrace

using kitrace::FeedbackButton;
ENGINE_COMPONENT(FeedbackButton, Nimbly::NBButton) {}
