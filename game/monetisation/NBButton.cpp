#include "game/monetisation/NBButton.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

namespace Nimbly {

void NBButton::Start() {
    button = GetComponent<engine::Button>();
    if (!button) button = sceneObject()->AddComponent<engine::Button>();
    // Actions wired in the screen's template are dropped: only OnClick runs.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { OnClick(); });
}

}  // namespace Nimbly

using Nimbly::NBButton;
ENGINE_COMPONENT(NBButton, engine::Component) {}
