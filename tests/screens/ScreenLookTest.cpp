#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Application.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/progression/PersistableStateController.h"
#include "game/screens/OneTimeOfferView.h"
#include "game/screens/SkinProgressBar.h"
#include "game/screens/WinView.h"
#include "tests/screens/ScreenShot.h"

using namespace engine;

namespace {

void ExpectNear(std::array<int, 3> got, std::array<int, 3> want, int tolerance, const char* where) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << where << " channel " << i;
}

using kitrace::test::Pixels;

std::string Render(const std::string& templatePath, int frames, void (*prepare)(SceneObject*)) {
    return kitrace::test::RenderScreen(templatePath, frames, prepare);
}

}  // namespace

TEST(ViewLook, BootScreenPaintsItsGradientTitleAndBar) {
    const std::string file = Render("screens/BootScreen", 45, [](SceneObject* root) {
        root->transform()->Find("ProgressBar/Fill")->sceneObject()->GetComponent<RectTransform>()->anchorMax.x = 0.62f;
    });
    Pixels px(file);
    ASSERT_TRUE(px.data) << "no screenshot at " << file;
    ASSERT_EQ(px.w, 540);
    ExpectNear(px.At(270, 2), {255, 199, 95}, 14, "top of the gradient");
    ExpectNear(px.At(270, 957), {255, 111, 145}, 14, "bottom of the gradient");
    // The bar (faded in by now) is filled to 62%: white on its left part, the light track on its right.
    const int barY = 960 - 190;
    const auto fill = px.At(130, barY);
    EXPECT_GT(fill[0] + fill[1] + fill[2], 3 * 235) << "fill";
    const auto track = px.At(440, barY);
    EXPECT_LT(track[0] + track[1] + track[2], fill[0] + fill[1] + fill[2] - 40) << "track";
    // The title: white letters with a dark pink outline across its band.
    int white = 0, outline = 0;
    for (int y = 340; y < 430; ++y)
        for (int x = 40; x < 500; ++x) {
            const auto c = px.At(x, y);
            if (c[0] > 245 && c[1] > 245 && c[2] > 245) ++white;
            if (std::abs(c[0] - 0xC2) < 30 && std::abs(c[1] - 0x18) < 30 && std::abs(c[2] - 0x5B) < 30) ++outline;
        }
    EXPECT_GT(white, 1500);
    EXPECT_GT(outline, 500);
}

TEST(ViewLook, SampleScreenPaintsRoundedButtons) {
    const std::string file = Render("screens/StyleSample", 10, nullptr);
    Pixels px(file);
    ASSERT_TRUE(px.data) << "no screenshot at " << file;
    // The play button: 330x100 pixels centred at (270, 630), green, with round ends.
    const auto inside = px.At(130, 630);
    EXPECT_GT(inside[1], inside[0] + 40);
    EXPECT_GT(inside[1], inside[2] + 40);
    const auto corner = px.At(108, 583);  // outside the rounded end
    EXPECT_FALSE(corner[1] > corner[0] + 40 && corner[1] > corner[2] + 40);
}

TEST(ViewLook, TheTestAdIsDarkWithItsTitleAndCountdownInsideTheScreen) {
    const std::string file = Render("screens/Nimbly/InterstitialAd", 10, nullptr);
    Pixels px(file);
    ASSERT_TRUE(px.data) << "no screenshot at " << file;
    const auto dark = px.At(20, 900);
    EXPECT_LT(dark[0] + dark[1] + dark[2], 3 * 70) << "the ad covers the game";
    // The title (around y 265) and the countdown (around y 740): white letters, none cut at the edges.
    const auto whiteIn = [&](int y0, int y1, int x0, int x1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto c = px.At(x, y);
                if (c[0] > 235 && c[1] > 235 && c[2] > 235) ++n;
            }
        return n;
    };
    EXPECT_GT(whiteIn(215, 315, 0, 540), 3000);
    EXPECT_EQ(whiteIn(215, 315, 0, 30) + whiteIn(215, 315, 510, 540), 0);
    EXPECT_GT(whiteIn(715, 765, 100, 440), 600);
    EXPECT_EQ(whiteIn(715, 765, 0, 60) + whiteIn(715, 765, 480, 540), 0);
}

// The first level's start screen draws its settings gear and, once faded in, the hand.
TEST(ViewLook, TheFirstLevelsStartScreenShowsTheGearAndTheHand) {
    const std::string file = Render("templates/screens/StartViewSimple", 40, nullptr);
    Pixels px(file);
    ASSERT_TRUE(px.data) << "no screenshot at " << file;
    int gear = 0, hand = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) {
            const auto c = px.At(x, y);
            const bool purple = std::abs(c[0] - 0x7E) < 20 && std::abs(c[1] - 0x57) < 20 && std::abs(c[2] - 0xC2) < 20;
            if (purple && x < 110 && y < 120) ++gear;
            if (c[0] > 245 && std::abs(c[1] - 0xF3) < 10 && std::abs(c[2] - 0xE0) < 12 && y > 480) ++hand;
        }
    EXPECT_GT(gear, 1500) << "the gear's purple disc at the top left";
    EXPECT_GT(hand, 1500) << "the hand's skin in the lower half";
}

// The next racer's picture on the win screen stands on an opaque pale disc: through a clear one
// the world behind (a parked car, a tyre) mixed with the dark silhouette.
TEST(ViewLook, TheWinScreensNextRacerPictureStandsOnAnOpaqueDisc) {
    ASSERT_TRUE(engine::Prefs::Open(":memory:"));
    kitrace::PersistableStateController::Create();
    // Without a race the screen would hide the picture: it is drawn as authored.
    const std::string file = Render("templates/screens/WinView", 20, [](SceneObject* root) {
        engine::Destroy(root->GetComponent<kitrace::WinView>());
        SceneObject* row = root->transform()->Find("Safe/Content/Normal/SkinProgress")->sceneObject();
        engine::Destroy(row->GetComponent<kitrace::SkinProgressBar>());
        row->GetComponent<CanvasGroup>()->alpha = 1;
        row->transform()->Find("Back")->sceneObject()->SetActive(false);  // the picture: no portrait here
    });
    kitrace::PersistableStateController::Reset();
    engine::Prefs::Close();
    Pixels px(file);
    ASSERT_TRUE(px.data) << "no screenshot at " << file;
    // The disc is centred at x 100, y 395 of 540 x 960.
    ExpectNear(px.At(60, 395), {0xE3, 0xF2, 0xFD}, 12, "the disc");
}

// A screen that asks for a choice (a new racer, a VIP race, a new vehicle) hides the screens
// under it: through a nearly opaque shade their bright buttons showed as ghosts beside its own.
// Drawn over a white screen and over a black one, it looks the same.
TEST(ViewLook, ChoiceScreensHideTheScreensUnderThem) {
    ASSERT_TRUE(engine::Prefs::Open(":memory:"));
    kitrace::PersistableStateController::Create();
    static Color under;
    const auto prepare = [](SceneObject* root) {
        // With no racer left to offer, the offer fades out at once: it is held as authored.
        if (auto* offer = root->GetComponent<kitrace::OneTimeOfferView>()) {
            offer->StopAllTasks();
            root->GetComponent<CanvasGroup>()->alpha = 1;
        }
        SceneObject* below = SceneObject::Create("Under");
        below->AddComponent<RectTransform>();
        below->AddComponent<Canvas>()->sortingOrder = -1;
        SceneObject* fill = SceneObject::Create("Fill", below->transform());
        auto* rt = fill->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        auto* image = fill->AddComponent<Image>();
        image->color = under;
        image->raycastTarget = false;
    };
    for (const char* screen : {"templates/screens/OneTimeOfferView", "templates/screens/VipView",
                               "templates/screens/NewVehicleView"}) {
        SCOPED_TRACE(screen);
        under = Color(1, 1, 1, 1);
        Pixels overWhite(Render(screen, 20, prepare));
        under = Color(0, 0, 0, 1);
        Pixels overBlack(Render(screen, 20, prepare));
        ASSERT_TRUE(overWhite.data && overBlack.data);
        for (const auto& [x, y] : {std::pair{12, 12}, {528, 12}, {12, 948}, {528, 948}, {12, 480}, {528, 700}})
            ExpectNear(overWhite.At(x, y), overBlack.At(x, y), 2, (std::to_string(x) + "," + std::to_string(y)).c_str());
    }
    kitrace::PersistableStateController::Reset();
    engine::Prefs::Close();
}
