#pragma once
#include "engine/core/Component.h"

namespace OstraModules::RecordingTools {

/// On an extra camera of a scene (beside the main one): fits it into the recording frame as
/// it comes up, the way the controller fits the main camera at every scene load.
class ResolutionCameraHelper : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    void Awake() override;
};

}  // namespace OstraModules::RecordingTools
