/*
 * Shows one page address at a time in a popup. Show closes the current page, opens a new one from
 * the screen template, stores and displays the address, and records the page in current_. It
 * returns null when the template cannot be opened or lacks the component. The OK button and a
 * later Show both end in Close.
 */
#include "game/publisher/WebPageView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"

namespace kitrace {

WebPageView* WebPageView::Show(const std::string& url) {
    if (WebPageView* open = current_.Get()) open->Close();
    engine::SceneObject* o = nullptr;
    try {
        o = engine::Instantiate(engine::TemplateRef{engine::Template::Load(kScreen)});
    } catch (const std::exception& e) {
        engine::Log::Error("WebPageView: cannot open {}: {}", kScreen, e.what());
        return nullptr;
    }
    auto* page = o->GetComponent<WebPageView>();
    if (!page) {
        engine::Destroy(o);
        return nullptr;
    }
    page->url_ = url;
    if (page->addressText) page->addressText->text = url;
    current_ = page;
    return page;
}

void WebPageView::Awake() {
    if (okButton) okButton->onClick.AddListener([this] { Close(); });
}

void WebPageView::OnDestroy() {
    // A newer page may already be recorded by the time this one is destroyed, and it must stay
    // current.
    if (current_.Get() == this) current_ = nullptr;
}

void WebPageView::Close() {
    if (IsDestroyed()) return;
    sceneObject()->SetActive(false);
    engine::Destroy(sceneObject());
}

ENGINE_COMPONENT(WebPageView, engine::Component) {
    b.Field("addressText", &WebPageView::addressText).Field("okButton", &WebPageView::okButton);
}

}  // namespace kitrace
