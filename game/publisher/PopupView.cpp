/*
 * Runs one message popup from opening to its closing callback. Show closes the current popup,
 * builds a new one from the screen template, fills it in and records it in the shared current_
 * reference. The buttons wired in Awake lead either to Dismiss, which runs the callback, or to
 * Cancel, which drops it. Both hide and destroy the object through Remove.
 */
#include "game/publisher/PopupView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"

namespace kitrace {

PopupView* PopupView::Show(std::function<void()> callback, bool showCloseButton, const std::string& text, bool singleButton) {
    Close();
    engine::SceneObject* o = nullptr;
    try {
        o = engine::Instantiate(engine::TemplateRef{engine::Template::Load(kScreen)});
    } catch (const std::exception& e) {
        engine::Log::Error("PopupView: cannot open {}: {}", kScreen, e.what());
    }
    PopupView* popup = o ? o->GetComponent<PopupView>() : nullptr;
    if (!popup) {
        // No popup to wait on: the caller still hears that it is over.
        if (o) engine::Destroy(o);
        if (callback) callback();
        return nullptr;
    }
    popup->callback_ = std::move(callback);
    if (popup->messageText) popup->messageText->text = text;
    if (popup->closeButton) popup->closeButton->sceneObject()->SetActive(showCloseButton);
    if (popup->cancelButton) popup->cancelButton->sceneObject()->SetActive(!singleButton);
    current_ = popup;
    return popup;
}

void PopupView::Close() {
    if (PopupView* open = current_.Get()) open->Dismiss();
}

void PopupView::Awake() {
    if (okButton) okButton->onClick.AddListener([this] { Dismiss(); });
    if (closeButton) closeButton->onClick.AddListener([this] { Dismiss(); });
    if (cancelButton) cancelButton->onClick.AddListener([this] { Cancel(); });
}

void PopupView::OnDestroy() {
    // Destruction lands at the end of the frame: a popup opened since then is not ours to forget.
    if (current_.Get() == this) current_ = nullptr;
}

void PopupView::Remove() {
    if (IsDestroyed()) return;
    // Hiding comes first because the object itself lives on until the end of the frame.
    sceneObject()->SetActive(false);
    engine::Destroy(sceneObject());
}

void PopupView::Dismiss() {
    // The callback leaves the member before it runs, so a second Dismiss finds nothing to call. It
    // runs after Remove, so a callback that opens another popup finds this one already hidden.
    auto callback = std::move(callback_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    callback_ = nullptr;
    Remove();
    if (callback) callback();
}

void PopupView::Cancel() {
    callback_ = nullptr;
    Remove();
}

ENGINE_COMPONENT(PopupView, engine::Component) {
    b.Field("messageText", &PopupView::messageText)
        .Field("okButton", &PopupView::okButton)
        .Field("cancelButton", &PopupView::cancelButton)
        .Field("closeButton", &PopupView::closeButton);
}

}  // namespace kitrace
