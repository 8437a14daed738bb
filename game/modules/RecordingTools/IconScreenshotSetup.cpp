/*
 * Photographs an object made from a template and saves the picture as a PNG. TakePictureOfIcon
 * places a temporary copy under this object and calls Capture, which renders the camera into a
 * texture, reads the pixels back, settles the target folder and writes the file. A step that fails
 * returns through Fail, which logs the reason, keeps it in lastError_ and yields an empty path.
 */
#include "game/modules/RecordingTools/IconScreenshotSetup.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Screenshot.h"

namespace OstraModules::RecordingTools {

namespace {

// Goes through the children too, because a child has its own layer and setting only the root would
// leave parts of the copy on other layers.
void SetLayerRecursively(engine::SceneObject* o, int layer) {
    o->layer = layer;
    for (engine::Transform* child : o->transform()->children()) SetLayerRecursively(child->sceneObject(), layer);
}

/// The folder inside `base`, or none when folderPath would lead out of it (absolute after the
/// leading slashes, or through "..").
std::optional<std::filesystem::path> FolderInside(const std::filesystem::path& base, const std::string& folderPath) {
    // relative_path drops the leading root, so "/CustomizeIcons/" becomes "CustomizeIcons/".
    // Without that, joining a rooted path would replace base instead of extending it.
    const std::filesystem::path relative = std::filesystem::path(folderPath).relative_path();
    if (relative.has_root_path()) return std::nullopt;
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    return base / relative;
}

}  // namespace

void IconScreenshotSetup::Initialize() {
    renderTexture = std::make_shared<engine::RenderTexture>(kIconSize, kIconSize, kDepthBits);
    if (screenshotCamera) screenshotCamera->targetTexture = renderTexture;
}

std::string IconScreenshotSetup::TakePictureOfIcon(const engine::TemplateRef& objectTemplate, engine::Vector3 position,
                                                   engine::Vector3 rotation) {
    if (!objectTemplate) return Fail("no template to take a picture of");
    engine::SceneObject* copy = engine::Instantiate(objectTemplate, transform());
    if (!copy) return Fail("the template made no object");
    copy->transform()->SetLocalPosition(position);
    copy->transform()->SetLocalEulerAngles(rotation);
    SetLayerRecursively(copy, sceneObject()->layer);
    // The copy is destroyed whether or not the capture worked, since a failure comes back as an
    // empty path.
    std::string path = Capture();
    // Gone for every later draw now; its memory goes at the end of the frame.
    engine::Destroy(copy);
    return path;
}

std::string IconScreenshotSetup::Capture() {
    if (!screenshotCamera) return Fail("no screenshot camera");
    if (!renderTexture) Initialize();
    // Set on each capture, since the camera may have been assigned after Initialize made the
    // texture.
    screenshotCamera->targetTexture = renderTexture;
    // Rendering binds the texture's framebuffer; the renderer puts the window's back itself.
    if (!screenshotCamera->Render()) return Fail("nothing draws in this run (no renderer)");
    const std::vector<std::uint8_t> rgba = renderTexture->ReadPixels();
    if (rgba.empty()) return Fail("the render texture holds no picture");

    std::filesystem::path base = dataFolder;
    if (base.empty()) {
        const std::string& store = engine::Prefs::Path();
        if (store.empty() || store == ":memory:") return Fail("no data folder (the preferences live in memory)");
        base = std::filesystem::path(store).parent_path();
    }
    const auto folder = FolderInside(base, folderPath);
    if (!folder) return Fail("the folder \"" + folderPath + "\" leads out of the data folder");
    // With an error code a failure is reported instead of thrown; a folder that already exists is
    // no error.
    std::error_code ec;
    std::filesystem::create_directories(*folder, ec);
    if (ec) return Fail("cannot create " + folder->string() + ": " + ec.message());

    const std::string name = kFilePrefix + std::to_string(fileCounter) + ".png";
    std::string why;
    if (!engine::Screenshot::WritePng((*folder / name).string(), renderTexture->width(), renderTexture->height(), rgba, &why))
        return Fail("cannot write " + (*folder / name).string() + ": " + why);
    ++fileCounter;
    lastError_.clear();
    // Built from folderPath as configured: a picture numbered 7 under "/CustomizeIcons/" is
    // returned as "/CustomizeIcons/customizeIcon7.png", leading slash included.
    return (std::filesystem::path(folderPath) / name).generic_string();
}

std::string IconScreenshotSetup::Fail(std::string why) {
    lastError_ = std::move(why);
    engine::Log::Error("IconScreenshotSetup on \"{}\": {}", sceneObject()->name, lastError_);
    return {};
}

}  // namespace OstraModules::RecordingTools

using OstraModules::RecordingTools::IconScreenshotSetup;
ENGINE_COMPONENT(IconScreenshotSetup, engine::Component) {
    b.Field("screenshotCamera", &IconScreenshotSetup::screenshotCamera)
        .Field("fileCounter", &IconScreenshotSetup::fileCounter).Range(0, 1000000000)
        .Field("folderPath", &IconScreenshotSetup::folderPath);
}
