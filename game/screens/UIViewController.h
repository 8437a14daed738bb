#pragma once
#include <map>
#include <memory>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/UiEvent.h"
#include "game/screens/UIView.h"
#include "game/screens/UIViewSettings.h"

namespace OstraModules::UI {

/// Opens screens by class: knows one template per view class (from the "UIViewSettings"
/// asset), copies it into the current scene on every opening and optionally fades it in.
/// Created once at start-up and kept across scene loads.
class UIViewController : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }

    static inline engine::Ref<UIViewController> Instance;

    std::shared_ptr<::OstraModules::UI::UIViewSettings> UIViewSettings;
    /// View class → its template, filled once by Initialize.
    std::map<std::type_index, engine::TemplateRef> uiViewTemplates;
    /// Raised after every opening with the new copy (after its fade-in started).
    engine::UiEvent<UIView*> OnViewLoad;

    UIViewController();

    /// A new object "UIViewController" with the controller and the pointer-input module,
    /// initialised.
    static UIViewController* Create();
    /// Survives scene loads, becomes Instance, loads the settings and maps each template to
    /// the view class on its root.
    void Initialize();

    /// Copies the template of view class T into the current scene as a new root. Animated:
    /// fades in from alpha 0 over animationTime; not animated: shows as authored. Null (and
    /// an error line) when T has no template.
    template <class T>
    T* ShowView(bool animated, float animationTime) {
        static_assert(std::is_base_of_v<UIView, T>);
        auto it = uiViewTemplates.find(std::type_index(typeid(T)));
        if (it == uiViewTemplates.end() || !it->second) {
            engine::Log::Error("View doesn't exist in UIViewSettings list of available views!");
            return nullptr;
        }
        T* view = dynamic_cast<T*>(Copy(it->second));
        if (!view) return nullptr;
        if (animated) view->showView(animationTime);
        OnViewLoad.Invoke(view);
        return view;
    }

    /// The view class a template's root carries (typeid(void) when none).
    static std::type_index ViewClassOf(const engine::Template& t);

private:
    static std::type_index ViewClassOf(const engine::Template& t, int chain);
    UIView* Copy(const engine::TemplateRef& t);
};

}  // namespace OstraModules::UI
