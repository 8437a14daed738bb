// The real start and win screens in the player's language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/modules/Localization/LocalizationController.h"
#include "game/modules/Localization/LocalizedText.h"
#include "game/progression/PersistableState.h"
#include "game/race/GameController.h"
#include "game/screens/StartView.h"
#include "game/screens/UIViewController.h"
#include "game/screens/WinView.h"
#include "tests/fixtures/game/ScreenFixture.h"
#include "tests/monetisation/AdsFixture.h"

using namespace kitrace;
using OstraModules::Localization::LocalizationController;
using OstraModules::Localization::LocalizedText;

namespace {

// Loads the game scene in a chosen language. Speak comes before Start in each test, so the
// controller for that language exists by the time the screens are created.
class LanguageScreens : public test::ScreenFixture<test::AdsFixture> {
protected:
    LanguageScreens() : ScreenFixture(test::ScreenSystems::Off) {}
    // Both values are static and outlive the fixture; left as they are, one test's language would
    // carry over into the next.
    ~LanguageScreens() override {
        LocalizationController::Instance = {};
        LocalizationController::requestedLanguage.clear();
    }
    // The code is stored before Create so that the new controller can find it as it starts.
    void Speak(const std::string& code) {
        LocalizationController::requestedLanguage = code;
        LocalizationController::Create();
    }
    // The index is zero-based, so 2 is shown as level 3. The cast is not checked at run time:
    // startView must really hold a StartView, while an empty reference stays null for the caller
    // to test.
    StartView* Start(int levelIndex) {
        LoadGame(levelIndex);
        return static_cast<StartView*>(GameController::Instance->startView.Get());
    }
    /// The text shown by the LocalizedText of `key` under `root`, or "(none)".
    static std::string Shown(engine::Component* root, const std::string& key) {
        // A match without a text component is passed over, and the first usable one wins if a key
        // occurs twice. The fallback string makes a missing text show up as a readable mismatch.
        for (LocalizedText* t : root->sceneObject()->GetComponentsInChildren<LocalizedText>(true))
            if (t->stringKey == key && t->text) return t->text->text;
        return "(none)";
    }
};

// The last two strings are only beginnings: the coin reward is appended to noThanks, and claim is
// compared as a prefix because an amount follows it. Accented letters are spelled as UTF-8 bytes.
struct Language {
    const char* code;
    const char* levelTitle, *touchToStart, *winTitle, *noThanks, *claim;
};

TEST_F(LanguageScreens, StartAndWinScreensSpeakThePlayersLanguage) {
    const Language languages[] = {
        {"en", "LEVEL 3", "TOUCH TO START", "SECOND!", "NO THANKS  +", "CLAIM "},
        {"es", "NIVEL 3", "TOCA PARA EMPEZAR", "\xC2\xA1SEGUNDO!", "NO, GRACIAS  +", "RECOGER "},
        {"fr", "NIVEAU 3", "TOUCHE POUR JOUER", "DEUXI\xC3\x88ME !", "NON MERCI  +", "PRENDRE "},
    };
    for (const Language& l : languages) {
        SCOPED_TRACE(l.code);
        Speak(l.code);
        StartView* start = Start(2);
        ASSERT_TRUE(start);
        EXPECT_EQ(start->levelTitleText->text, l.levelTitle);
        EXPECT_EQ(Shown(start, "TouchToStart"), l.touchToStart);

        GameController* game = GameController::Instance.Get();
        game->StartLevel();
        engine().Step();
        // Set just before the line is crossed, this count fixes the player's place: 2 gives the
        // second-place title here, and 1 gives the first-place title in the German test.
        game->NumberOfUsersCompletedTheLevel = 2;
        game->CrossGoalLine();
        engine().Step();
        WinView* win = engine().FindObjectOfType<WinView>();
        ASSERT_TRUE(win);
        EXPECT_EQ(win->titleText->text, l.winTitle);
        EXPECT_EQ(win->noThanksText->text, l.noThanks + std::to_string(win->coinRewardAmount));
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the prefix.
        EXPECT_EQ(win->claimButtonText->text.rfind(l.claim, 0), 0u) << win->claimButtonText->text;
    }
}

TEST_F(LanguageScreens, GermanPutsTheAmountBeforeTheVerb) {
    Speak("de");
    Start(0);
    GameController* game = GameController::Instance.Get();
    game->StartLevel();
    engine().Step();
    game->NumberOfUsersCompletedTheLevel = 1;
    game->CrossGoalLine();
    engine().Step();
    WinView* win = engine().FindObjectOfType<WinView>();
    ASSERT_TRUE(win);
    EXPECT_EQ(win->titleText->text, "ERSTER!");
    const std::string claim = win->claimButtonText->text;
    // The expected ending is six characters long with its space, so only the tail is compared. A
    // text shorter than six would wrap the unsigned subtraction and make substr throw.
    EXPECT_EQ(claim.substr(claim.size() - 6), " HOLEN") << claim;
    // Starting the range at 1 also rules out an amount of zero.
    EXPECT_TRUE(claim[0] >= '1' && claim[0] <= '9') << "the wheel's amount comes first: " << claim;
}

}  // namespace
