/*
 * Builds the table from view class to screen template and makes the copies that ShowView hands
 * out. Create sets up the controller object and calls Initialize, which must fill the table before
 * a screen can be opened. Each template's class is read from its JSON, without instantiating it.
 */
#include "game/screens/UIViewController.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/ui/EventSystem.h"

namespace OstraModules::UI {

ENGINE_COMPONENT(UIViewController, engine::Component) {}

UIViewController::UIViewController() {
    OnViewLoad.AddListener([](UIView*) {});  // raising it is always safe
}

UIViewController* UIViewController::Create() {
    engine::SceneObject* o = engine::SceneObject::Create("UIViewController");
    auto* controller = o->AddComponent<UIViewController>();
    o->AddComponent<engine::EventSystem>();
    controller->Initialize();
    return controller;
}

namespace {
constexpr int kMaxTemplateChain = 16;  ///< templates started from each other, as the loader allows
}  // namespace

std::type_index UIViewController::ViewClassOf(const engine::Template& t) { return ViewClassOf(t, 0); }

// Returns the first root component that is a UIView. The template's own components are searched
// before its base, so its own view wins over an inherited one.
std::type_index UIViewController::ViewClassOf(const engine::Template& t, int chain) {
    const engine::TypeInfo* viewType = engine::TypeRegistry::Get().Find<UIView>();
    const engine::Json& root = t.root;
    if (root.contains("components") && root["components"].is_array()) {
        for (const auto& c : root["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(c["type"].get<std::string>());
            if (type && viewType && type->IsA(viewType)) return type->cppType;
        }
    }
    // A template made from another one carries the view of its base.
    if (root.contains("template") && root["template"].is_string()) {
        // A base of "@screens/Base" is looked up as "screens/Base.json" and loaded as
        // "screens/Base". The chain starts at 0, so at most 16 bases are followed.
        const std::string base = root["template"].get<std::string>();
        // A template that starts from itself would be followed for ever.
        if (base.rfind('@', 0) == 0 && chain < kMaxTemplateChain && engine::Assets::Exists(base.substr(1) + ".json"))
            return ViewClassOf(*engine::Template::Load(base.substr(1)), chain + 1);
    }
    // typeid(void) stands for "no view"; Initialize compares against it.
    return std::type_index(typeid(void));
}

void UIViewController::Initialize() {
    engine::DontDestroyOnLoad(sceneObject());
    Instance = this;
    UIViewSettings = engine::Assets::Load<::OstraModules::UI::UIViewSettings>("data/UIViewSettings");
    for (const engine::TemplateRef& t : UIViewSettings->uiViews) {
        if (!t) continue;
        const std::type_index cls = ViewClassOf(*t.ptr);
        if (cls == std::type_index(typeid(void))) {
            engine::Log::Error("UIViewSettings: template {} has no UIView on its root", t.ptr->path);
            continue;
        }
        // Keys are exact classes, so StartView and StartViewSimple need separate templates. When a
        // class is listed twice the first template stays.
        if (uiViewTemplates.contains(cls)) {
            engine::Log::Error("UIViewSettings: template {} repeats a view class already listed", t.ptr->path);
            continue;
        }
        uiViewTemplates[cls] = t;
    }
}

// Returns null when an asset fails to load or the copy has no UIView on its root; ShowView then
// returns null without raising OnViewLoad.
UIView* UIViewController::Copy(const engine::TemplateRef& t) {
    try {
        engine::SceneObject* o = engine::Instantiate(t);
        return o ? o->GetComponent<UIView>() : nullptr;
    } catch (const engine::AssetError& e) {
        engine::Log::Error("Screen {} could not be opened: {}", t.ptr->path, e.what());
        return nullptr;
    }
}

}  // namespace OstraModules::UI
