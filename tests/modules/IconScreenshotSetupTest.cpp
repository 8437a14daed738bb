/*
 * Checks that the icon tool writes numbered PNG files into its data folder and explains each
 * picture it could not take. IconCapture builds a studio with a camera and points the tool at a
 * temporary folder. Pictures need a renderer, so RunFrame starts an offscreen run in which an
 * IconShooter calls the test's lambda from its Update. The lambda stores its results in the test's
 * locals, and they are checked once the run has ended.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Application.h"
#include "engine/render/Screenshot.h"
#include "game/modules/RecordingTools/IconScreenshotSetup.h"
#include "tests/fixtures/game/GameFixture.h"

using OstraModules::RecordingTools::IconScreenshotSetup;

namespace {

/// Takes its pictures in its first frame, while the renderer draws, then ends the run.
class IconShooter : public engine::Component {
public:
    std::function<void()> shoot;
    void Update() override {
        if (shoot) shoot();
        // Cleared so that a further Update before the run ends takes no second set of pictures.
        shoot = nullptr;
        engine::RequestQuit(0);
    }
};

// The template sits on layer "Default", which the studio's camera does not draw. The picture test
// depends on that difference.
engine::TemplateRef BoxTemplate() {
    auto t = std::make_shared<engine::Template>();
    t->path = "templates/test/IconBox";
    t->file = "(test)";
    t->root = engine::Json::parse(R"({ "name": "IconBox", "layer": "Default", "scale": [2, 2, 2],
        "components": [ { "type": "MeshRenderer", "mesh": "box", "materials": ["@materials/Ground"] } ],
        "children": [ { "name": "Lid", "position": [0, 0.6, 0] } ] })");
    return engine::TemplateRef{t};
}

/// A studio: the tool on layer "UI" with its camera five units in front, clearing to blue.
class IconCapture : public kitrace::test::GameFixture {
protected:
    IconCapture() {
        // A folder of its own: tests and other builds' suites run side by side.
        folder = temp.path() / "data";
        // The data folder exists from the start, but CustomizeIcons inside it does not: making
        // that one is the tool's job.
        std::filesystem::create_directories(folder);
        engine::SceneObject* studio = engine::SceneObject::Create("Studio");
        studio->layer = engine::LayerMask::NameToLayer("UI");
        setup = studio->AddComponent<IconScreenshotSetup>();
        engine::SceneObject* cam = engine::SceneObject::Create("IconCamera", studio->transform());
        cam->transform()->SetLocalPosition({0, 0, -5});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 1, 1};
        camera->cullingMask = engine::LayerMask::GetMask({"UI"});
        setup->screenshotCamera = camera;
        setup->dataFolder = folder.string();
        setup->Initialize();
    }
    /// Runs one drawn frame offscreen, calling `shoot` inside it.
    void RunFrame(std::function<void()> shoot) {
        // The lambda refers to locals of the calling test, which works because RunApplication
        // returns only when the run is over.
        engine::SceneObject::Create("Shooter")->AddComponent<IconShooter>()->shoot = std::move(shoot);
        engine::AppOptions options;
        options.frames = 3;
        options.screenshot = (folder / "window.png").string();
        EXPECT_EQ(engine::RunApplication(engine(), options), 0);
    }
    kitrace::test::TempDir temp;
    std::filesystem::path folder;
    IconScreenshotSetup* setup = nullptr;
};

}  // namespace

TEST_F(IconCapture, PicturesGoIntoAFolderMadeForThemNumberedAndShowTheItem) {
    std::string first, second;
    // Starts at -1 so that the check for 0 copies fails if the lambda never ran.
    int liveCopies = -1;
    RunFrame([&] {
        first = setup->TakePictureOfIcon(BoxTemplate(), {0, 0, 0}, {20, 30, 0});
        second = setup->TakePictureOfIcon(BoxTemplate(), {0, 0, 0}, {0, 0, 0});
        liveCopies = 0;
        // The camera is a child of the studio too, hence the name test. A destroyed copy that is
        // still in the list does not count as live.
        for (engine::Transform* child : setup->transform()->children())
            if (child->sceneObject()->name == "IconBox" && !child->sceneObject()->IsDestroyed()) ++liveCopies;
    });
    EXPECT_EQ(first, "/CustomizeIcons/customizeIcon0.png");
    EXPECT_EQ(second, "/CustomizeIcons/customizeIcon1.png");
    EXPECT_EQ(setup->fileCounter, 2);
    EXPECT_EQ(liveCopies, 0) << "each copy is gone as soon as its picture is taken";
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(engine::Screenshot::ReadPng((folder / "CustomizeIcons/customizeIcon1.png").string(), w, h, rgba));
    EXPECT_EQ(w, IconScreenshotSetup::kIconSize);
    EXPECT_EQ(h, IconScreenshotSetup::kIconSize);
    // Rows lie one after another with four bytes to a pixel. At a width of 100, pixel (2, 2) would
    // start at byte (2 * 100 + 2) * 4 = 808.
    auto pixel = [&](int x, int y) { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; };
    EXPECT_EQ(pixel(2, 2)[2], 255) << "the corner is the camera's blue";
    // This is the second picture, taken without rotation, so the box faces the camera squarely at
    // the centre.
    const std::uint8_t* centre = pixel(w / 2, h / 2);
    // The camera sees only the tool's layer: the item shows because its copy was moved onto it.
    EXPECT_FALSE(centre[0] == 0 && centre[1] == 0 && centre[2] == 255) << "the item is in the picture";
}

TEST_F(IconCapture, AFailedWriteIsReportedAndTheCounterStays) {
    struct Case { const char* what; std::function<void()> arrange; const char* inMessage; };
    const Case cases[] = {
        {"the folder's place is taken by a file",
         [&] { std::ofstream(folder / "CustomizeIcons") << "not a folder"; }, "cannot create"},
        {"the picture's place is taken by a folder",
         [&] { std::filesystem::create_directories(folder / "CustomizeIcons/customizeIcon0.png"); }, "cannot write"},
        {"a folder that leads out of the data folder", [&] { setup->folderPath = "/../elsewhere/"; }, "leads out"},
    };
    std::vector<std::string> paths, errors;
    RunFrame([&] {
        for (const Case& c : cases) {
            // Each case starts clean: remove_all clears the obstacle of the case before, whether
            // it was a file or a folder. The second case blocks customizeIcon0.png, so it relies
            // on the first failure having left the counter at 0.
            std::filesystem::remove_all(folder / "CustomizeIcons");
            setup->folderPath = "/CustomizeIcons/";
            c.arrange();
            paths.push_back(setup->Capture());
            // Copied at once, because the next Capture replaces the message.
            errors.push_back(setup->lastError());
        }
    });
    // Stops here if the lambda did not run, since the loop below indexes both vectors.
    ASSERT_EQ(paths.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(paths[i], "");
        EXPECT_NE(errors[i].find(cases[i].inMessage), std::string::npos) << errors[i];
    }
    EXPECT_EQ(setup->fileCounter, 0);
    // The data folder is one level below the temporary folder, so "/../elsewhere/" would land
    // beside it, still inside what the test owns.
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "elsewhere"));
    EXPECT_GE(log.IndexOf("IconScreenshotSetup on \"Studio\": cannot create"), 0) << "and the log says so";
}

TEST_F(IconCapture, WithoutARendererNothingIsWrittenAndItSaysSo) {
    // No RunFrame here, so nothing draws. CustomizeIcons must not appear either, so the tool has
    // to notice this before it makes the folder.
    EXPECT_EQ(setup->Capture(), "");
    EXPECT_EQ(setup->lastError(), "nothing draws in this run (no renderer)");
    EXPECT_FALSE(std::filesystem::exists(folder / "CustomizeIcons"));
}
