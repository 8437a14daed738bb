/*
 * Opens the popup from its screen template and takes it down again when either button is pressed.
 * Show hands back the popup held in current_ if there is one, and OnDestroy empties that
 * reference.
 */
#include "game/publisher/FollowUsView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "game/publisher/NimblyUtils.h"

namespace kitrace {

FollowUsView* FollowUsView::Show() {
    if (FollowUsView* open = current_.Get()) return open;
    engine::SceneObject* o = nullptr;
    try {
        o = engine::Instantiate(engine::TemplateRef{engine::Template::Load(kScreen)});
    } catch (const std::exception& e) {
        engine::Log::Error("FollowUsView: cannot open {}: {}", kScreen, e.what());
        return nullptr;
    }
    current_ = o->GetComponent<FollowUsView>();
    // An object without the component could not be closed through this class, so it is removed and
    // Show returns null.
    if (!current_) engine::Destroy(o);
    return current_.Get();
}

void FollowUsView::Awake() {
    if (followButton) followButton->onClick.AddListener([this] {
        Close();
        NimblyUtils::OpenURL(NimblyUtils::kFollowUrl);
    });
    if (closeButton) closeButton->onClick.AddListener([this] { Close(); });
}

void FollowUsView::OnDestroy() {
    // Clears the reference only if it is this popup's, so a late destroy cannot drop a newer one.
    if (current_.Get() == this) current_ = nullptr;
}

void FollowUsView::Close() {
    if (IsDestroyed()) return;
    sceneObject()->SetActive(false);
    engine::Destroy(sceneObject());
}

ENGINE_COMPONENT(FollowUsView, engine::Component) {
    b.Field("followButton", &FollowUsView::followButton).Field("closeButton", &FollowUsView::closeButton);
}

}  // namespace kitrace
