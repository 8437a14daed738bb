#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace kitrace {

/// Keeps the VIP portrait alive: the model nods now and then.
class VipCharacter : public engine::Component {
public:
    static constexpr float kMinNodGapSeconds = 3.0f;
    static constexpr float kMaxNodGapSeconds = 6.0f;
    static constexpr const char* kNodTrigger = "NodHead";

    engine::Ref<engine::Animator> animator;
    int nods = 0;  ///< triggers fired so far

    bool WantsFrameHooks() const override { return false; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task NodCr();
};

}  // namespace kitrace
