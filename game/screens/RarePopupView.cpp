/*
 * Opens a single shared popup and hands its OK press to the caller's callback. Popup, instance and
 * callback are static, so Show can find an open copy and reuse it. Awake registers the instance
 * and wires the buttons; OnDestroy clears the shared state again.
 */
#include "game/screens/RarePopupView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"

namespace kitrace {

// Returns null when the screen cannot be loaded, after logging the reason. The callback is stored
// first, so it replaces an earlier one on every path.
RarePopupView* RarePopupView::Show(std::function<void()> callback) {
    s_callback = std::move(callback);
    if (!instance || !s_popup) {
        engine::SceneObject* o = nullptr;
        try {
            o = engine::Instantiate(engine::TemplateRef{engine::Template::Load(kScreen)});
        } catch (const std::exception& e) {
            engine::Log::Error("RarePopupView: cannot open {}: {}", kScreen, e.what());
            return nullptr;
        }
        o->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
        s_popup = o->GetComponent<engine::RectTransform>();
    } else {
        s_popup->sceneObject()->SetActive(true);
    }
    return s_popup ? s_popup->sceneObject()->GetComponent<RarePopupView>() : nullptr;
}

void RarePopupView::Awake() {
    instance = this;
    if (okButton) okButton->onClick.AddListener([this] { OnOK(); });
    if (closeButton) closeButton->onClick.AddListener([this] { OnClose(); });
}

void RarePopupView::OnClose() {
    if (engine::RectTransform* popup = s_popup.Get()) {
        // Hidden at once, because the destruction only lands at the end of the frame.
        popup->sceneObject()->SetActive(false);
        engine::Destroy(popup->sceneObject());
    }
}

void RarePopupView::OnOK() {
    // Taken before closing: closing may forget it.
    auto callback = std::move(s_callback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    s_callback = nullptr;
    OnClose();
    if (callback) callback();
}

void RarePopupView::OnDestroy() {
    // The destruction lands at the end of the frame; a popup opened in the meantime keeps
    // the shared instance and its callback.
    if (instance && instance.Get() != this) return;
    instance = nullptr;
    s_callback = nullptr;
}

ENGINE_COMPONENT(RarePopupView, engine::Component) {
    b.Field("okButton", &RarePopupView::okButton).Field("closeButton", &RarePopupView::closeButton);
}

}  // namespace kitrace
