#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Rect.h"

namespace OstraModules::CommandHandler {
class CommandHandlerController;
}
namespace OstraModules::UI {
class UIView;
class UIViewController;
}

namespace OstraModules::RecordingTools {

enum class ResolutionType { standard = 0, fourFive = 1 };

/// The recording frame: in fourFive every camera is letterboxed (or pillarboxed) to 4:5 for
/// store videos, over a black background camera, and every screen opened is laid out inside
/// the frame through the user-interface camera; in standard (the default) the wanted ratio is
/// the screen's own and nothing visible changes. The mode changes by the debug command only.
class ResolutionController : public engine::Component {
public:
    static inline engine::Ref<ResolutionController> Instance;

    ResolutionType resolutionType = ResolutionType::standard;
    engine::Ref<engine::Camera> mainUICamera;  ///< the screens' band; draws the "UI" layer last
    engine::Ref<engine::Camera> blackBackgroundCamera;
    engine::Vector2 aspectRatio{0, 0};  ///< wanted width and height, any unit

    /// Makes the "ResolutionController" object and registers SetResolutionType and ReloadScene.
    static ResolutionController* Create(UI::UIViewController* uiViewController,
                                        CommandHandler::CommandHandlerController* commandHandlerController);

    bool WantsFrameHooks() const override { return false; }
    /// Survives scene loads, spawns the helper cameras and fits every screen the view
    /// controller opens from now on.
    void Initialize(UI::UIViewController* uiViewController);
    void OnDestroy() override;

    void ChangeResolution(ResolutionType newResolutionType);
    void UpdateCamerasResolution();
    void SetCameraResolution(engine::Camera* camera);
    void SetResolution(engine::Camera* camera, engine::Vector2 targetAspect);
    /// In fourFive: lays the screen's canvas out in the user-interface camera's band, scaled so
    /// the whole design fits, without its safe-area adapters (the band has no notch).
    void AdjustCanvasToMainUICamera(UI::UIView* uiView);

    /// The viewport that shows targetAspect on a screen of `screen` pixels, given the camera's
    /// current viewport: a centred pillarbox when the screen is wider, a centred letterbox
    /// (keeping the camera's own vertical split inside the band) when it is taller. None when
    /// the ratios already match or the screen has no area.
    static std::optional<engine::Rect> FittedViewport(engine::Vector2 screen, engine::Vector2 targetAspect, engine::Rect current);
    /// "standard" or "0", "fourFive" or "1"; none for anything else.
    static std::optional<ResolutionType> ParseResolutionType(const std::string& text);

private:
    void SpawnHelperCameras();
    int sceneListener_ = -1;
    engine::Ref<UI::UIViewController> views_;
    int viewListener_ = -1;
};

}  // namespace OstraModules::RecordingTools
