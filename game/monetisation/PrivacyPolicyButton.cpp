/*
 * Logs each press of the privacy button and has NimblyUtils open the page; the component is
 * registered on Nimbly::NBButton.
 */
#include "game/monetisation/PrivacyPolicyButton.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/publisher/NimblyUtils.h"

namespace kitrace {

void PrivacyPolicyButton::OnClick() {
    engine::Log::Info("Privacy button clicked");
    NimblyUtils::OpenPrivacyURL();
}

}  // namespace kitrace

using kitrace::PrivacyPolicyButton;
ENGINE_COMPONENT(PrivacyPolicyButton, Nimbly::NBButton) {}
