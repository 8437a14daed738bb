#pragma once
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

/// An engine with input and the screens layer on a screen of the given size, and helpers
/// to build canvases and elements and to touch them.
struct UiScene {
    engine::InputSystem input;
    engine::UiSystem ui;
    engine::Engine engine;

    explicit UiScene(engine::Vector2 screen = {1080, 1920}) : savedScreen_(engine::Input::screenSize()) {
        engine::Input::Reset();
        engine::Input::SetScreenSize(screen);
        ui.SetScreenSize(screen);
        engine.AddSystem(&input);
        engine.AddSystem(&ui);
    }
    ~UiScene() {
        engine::Input::Reset();
        engine::Input::SetScreenSize(savedScreen_);
    }

    engine::SceneObject* Canvas(const std::string& name, int sortingOrder = 0) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        return o;
    }
    /// An element with a rect transform (anchors, pivot, position, size) under parent.
    engine::RectTransform* Element(const std::string& name, engine::SceneObject* parent, engine::Vector2 anchorMin,
                                   engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 position,
                                   engine::Vector2 size) {
        engine::SceneObject* o = engine::SceneObject::Create(name, parent->transform());
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }
    /// A centred box of the given size and position with an image.
    engine::Image* Box(const std::string& name, engine::SceneObject* parent, engine::Vector2 position, engine::Vector2 size) {
        auto* rt = Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        return rt->sceneObject()->AddComponent<engine::Image>();
    }
    engine::Button* ButtonBox(const std::string& name, engine::SceneObject* parent, engine::Vector2 position,
                              engine::Vector2 size, int* clicks) {
        engine::Image* img = Box(name, parent, position, size);
        auto* b = img->sceneObject()->AddComponent<engine::Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    void Down(engine::Vector2 p) { Queue(engine::PointerEvent::Kind::Down, p); }
    void Move(engine::Vector2 p) { Queue(engine::PointerEvent::Kind::Move, p); }
    void Up(engine::Vector2 p) { Queue(engine::PointerEvent::Kind::Up, p); }
    /// Press and release at a point, one frame apart.
    void Tap(engine::Vector2 p) {
        Down(p);
        engine.Step();
        Up(p);
        engine.Step();
    }
    /// Press at `from`, move to `to` over `frames` frames, release there.
    void Drag(engine::Vector2 from, engine::Vector2 to, int frames, bool release = true) {
        Down(from);
        engine.Step();
        for (int i = 1; i <= frames; ++i) {
            Move(from + (to - from) * (static_cast<float>(i) / frames));
            engine.Step();
        }
        if (release) {
            Up(to);
            engine.Step();
        }
    }

private:
    engine::Vector2 savedScreen_;
    void Queue(engine::PointerEvent::Kind kind, engine::Vector2 p) {
        engine::PointerEvent e;
        e.kind = kind;
        e.position = p;
        engine::Input::Queue(e);
    }
};

}  // namespace uitest
