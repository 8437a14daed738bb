// Every screen's texts fit their boxes in every language the game speaks, the kit's screens too.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Template.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/modules/Localization/LocalizationController.h"
#include "game/modules/Localization/LocalizedText.h"
#include "game/progression/PersistableStateController.h"
#include "game/publisher/TermTable.h"
#include "tests/ui/UiTestScene.h"

using namespace engine;
using OstraModules::Localization::LocalizationController;
using OstraModules::Localization::LocalizedText;

namespace {

/// Whether the text, at its smallest allowed size, lies inside its box: no line wider than the
/// box and the wrapped lines no taller (what a longer word in another language breaks).
bool Fits(const Text& t, FontLibrary& fonts) {
    const UiRect box = t.rectTransform()->rect();
    const float scale = t.bestFit && t.fontSize > 0 ? std::min(1.0f, t.minSize / t.fontSize) : 1.0f;
    const std::vector<Text::Line> lines = t.LayoutLines(fonts, t.wrap ? box.width : 0, scale);
    float width = 0;
    for (const Text::Line& l : lines) width = std::max(width, l.width);
    return width <= box.width + 0.5f && (lines.empty() || lines.back().y + lines.back().height <= box.height + 0.5f);
}

class TextFit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Prefs::Open(":memory:"));
        kitrace::PersistableStateController::Create();
    }
    void TearDown() override {
        LocalizationController::Instance = {};
        LocalizationController::requestedLanguage.clear();
        kitrace::LocalizedTerms::language = "en";
        kitrace::PersistableStateController::Reset();
        Prefs::Close();
    }
};

// Numbers a screen fills in at run time stand as wide ones; screens that close themselves when
// opened out of turn are laid out as authored, before their first frame.
TEST_F(TextFit, EveryScreenTextFitsItsBoxInEveryLanguage) {
    const std::vector<std::string> codes = LocalizationController::ShippedLanguageCodes();
    ASSERT_GE(codes.size(), 5u);
    int checked = 0;
    for (const std::string& code : codes) {
        for (const char* dir : {"screens", "templates/screens"}) {
            for (const std::string& file : Assets::List(dir, ".json")) {
                uitest::UiScene s;
                LocalizationController::requestedLanguage = code;
                LocalizationController::Create();
                kitrace::LocalizedTerms::language = code;  // the kit's own screens
                SceneObject* root = Instantiate(TemplateRef{Template::Load(file.substr(0, file.size() - 5))});
                if (!root->GetComponent<Canvas>()) continue;
                for (LocalizedText* l : root->GetComponentsInChildren<LocalizedText>(true))
                    if (l->expectedArguments > 0) l->SetArguments(std::vector<std::string>(l->expectedArguments, "888"));
                s.ui.Layout();
                for (Text* t : root->GetComponentsInChildren<Text>()) {
                    if (t->text.empty()) continue;
                    ++checked;
                    EXPECT_TRUE(Fits(*t, s.ui.fonts())) << code << " " << file << ": \"" << t->text << "\" (" << t->name() << ") overflows its box";
                }
            }
        }
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
