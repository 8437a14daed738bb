#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

namespace kitrace {

/// The start screen's "touch anywhere": a touch-down starts the race and is handed on to the
/// game, so the same finger steers at once. A finger already down when the screen opened, or a
/// tap in its first moments (the last taps meant for the win screen), starts nothing.
class StartTouchArea : public engine::Component, public engine::IPointerDownHandler {
public:
    static constexpr float kArmSeconds = 0.4f;  ///< after opening, before a touch starts the race

    std::function<void()> onTouchDown;

    void Awake() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    bool armed() const { return armed_; }
    /// The pointer's current press (or the one released this frame) came too early: its click
    /// must not start the race either.
    bool refusedPress() const { return refused_; }

private:
    double openedAt_ = 0.0;
    bool released_ = false;  ///< the pointer was seen up since the screen opened
    bool armed_ = false;
    bool refused_ = false;
};

}  // namespace kitrace
