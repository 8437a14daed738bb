#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

namespace OstraModules::RecordingTools {

/// A development tool for the shop's item pictures: copies an item template in front of its
/// camera, renders it into a square texture and writes that as a numbered PNG under the data
/// folder. Needs a drawing renderer (no pictures in headless runs).
class IconScreenshotSetup : public engine::Component {
public:
    static constexpr int kIconSize = 256;        ///< pixels on each side
    static constexpr int kDepthBits = 16;
    static constexpr const char* kFilePrefix = "customizeIcon";

    engine::Ref<engine::Camera> screenshotCamera;
    std::shared_ptr<engine::RenderTexture> renderTexture;
    int fileCounter = 0;
    std::string folderPath = "/CustomizeIcons/";  ///< inside the data folder; made when missing
    std::string dataFolder;  ///< empty: the folder of the preferences store

    bool WantsFrameHooks() const override { return false; }
    /// Makes the render texture and points the camera at it.
    void Initialize();
    /// Copies the template under this object at the given local pose (degrees), on this
    /// object's layer, captures it and removes the copy at once. The picture's path as
    /// Capture returns it.
    std::string TakePictureOfIcon(const engine::TemplateRef& objectTemplate, engine::Vector3 position,
                                  engine::Vector3 rotation);
    /// Renders the camera into the texture and writes it as folderPath + "customizeIcon<n>.png";
    /// returns that relative path, or "" when nothing was written (lastError() says why, and so
    /// does the log). The counter moves on only for a written picture.
    std::string Capture();
    const std::string& lastError() const { return lastError_; }

private:
    std::string Fail(std::string why);
    std::string lastError_;
};

}  // namespace OstraModules::RecordingTools
