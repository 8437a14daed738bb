#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace Nimbly {

/// Base of the kit's small buttons: at start it takes the button on its object (adding one
/// when there is none), drops every click action wired to it and calls OnClick instead.
class NBButton : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }

    engine::Ref<engine::Button> button;

    void Start() override;
    virtual void OnClick() {}
};

}  // namespace Nimbly
