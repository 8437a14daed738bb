/*
 * Shows one shared popup that asks for a review and reports its closing through a callback. Show
 * stores the callback, then reuses the open popup or creates one. Both buttons end in OnCancel,
 * which runs the callback and removes the popup.
 */
#include "game/screens/ReviewView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "game/publisher/NimblyUtils.h"

namespace kitrace {

ReviewView* ReviewView::Show(std::function<void()> callback) {
    closeCallback = std::move(callback);
    if (engine::RectTransform* open = s_popup.Get()) {
        // One copy: asking again while it is up shows the same popup.
        open->sceneObject()->SetActive(true);
    } else {
        engine::SceneObject* o = nullptr;
        try {
            o = engine::Instantiate(engine::TemplateRef{engine::Template::Load(kScreen)});
        } catch (const std::exception& e) {
            engine::Log::Error("ReviewView: cannot open {}: {}", kScreen, e.what());
            return nullptr;
        }
        o->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
        s_popup = o->GetComponent<engine::RectTransform>();
    }
    // Reached for a reused popup as well as a new one, but not after a failed load.
    NimblyUtils::AddReviewLog();
    return s_popup ? s_popup->sceneObject()->GetComponent<ReviewView>() : nullptr;
}

void ReviewView::Awake() {
    if (reviewButton) reviewButton->onClick.AddListener([this] { OnGoReivew(); });
    if (cancelButton) cancelButton->onClick.AddListener([this] { OnCancel(); });
}

void ReviewView::OnGoReivew() {
    NimblyUtils::OpenReviewURL();
    OnCancel();
}

void ReviewView::OnCancel() {
    // Taken out of the static before the call, so a second press finds nothing left to run.
    auto callback = std::move(closeCallback);
    closeCallback = nullptr;
    if (callback) callback();
    // The callback may have destroyed this popup, so both the component and the shared handle are
    // checked again after it.
    if (!IsDestroyed()) sceneObject()->SetActive(false);
    if (engine::RectTransform* popup = s_popup.Get()) engine::Destroy(popup->sceneObject());
}

ENGINE_COMPONENT(ReviewView, engine::Component) {
    b.Field("reviewButton", &ReviewView::reviewButton).Field("cancelButton", &ReviewView::cancelButton);
}

}  // namespace kitrace
