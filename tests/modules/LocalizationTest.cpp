/*
 * Checks the route from a locale or a requested code to a language, then to a text, then to a
 * filled-in label. LanguageHelper's functions are tested on plain values. The Localization fixture
 * builds a controller from small XML texts kept in the test and makes it the static Instance that
 * LocalizedText looks things up through. That static state outlives a test, so the fixture clears
 * it, and LocaleEnvironment does the same for the process's locale variables.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/modules/Localization/LanguageHelper.h"
#include "game/modules/Localization/LocalizationController.h"
#include "game/modules/Localization/LocalizedText.h"
#include "game/publisher/TermTable.h"
#include "tests/fixtures/game/GameFixture.h"

using namespace OstraModules::Localization;

namespace {

TEST(LanguageHelperTest, CodesOfLanguagesAndLocales) {
    struct Case { SystemLanguage language; const char* code; };
    // The second argument asks for lower case, so false gives "DE" and true gives "pt". The codes
    // are pinned as the helper defines them, with IW for Hebrew and IN for Indonesian, and an
    // unknown language counts as English.
    for (const Case& c : {Case{SystemLanguage::German, "DE"}, Case{SystemLanguage::Hebrew, "IW"},
                          Case{SystemLanguage::Indonesian, "IN"}, Case{SystemLanguage::Belarusian, "BY"},
                          Case{SystemLanguage::ChineseTraditional, "ZH"}, Case{SystemLanguage::Vietnamese, "VI"},
                          Case{SystemLanguage::Unknown, "EN"}}) {
        EXPECT_EQ(LanguageHelper::Get2LetterISOCodeFromLanguage(c.language, false), c.code);
    }
    EXPECT_EQ(LanguageHelper::Get2LetterISOCodeFromLanguage(SystemLanguage::Portuguese, true), "pt");

    struct Locale { const char* name; SystemLanguage language; };
    // Encoding and modifier are dropped, so "de_DE.UTF-8" and "fr_CA@euro" come down to de and fr.
    // "C" and "POSIX" mean English, but an unlisted or empty name stays Unknown, leaving the
    // fallback to the caller.
    for (const Locale& l : {Locale{"de_DE.UTF-8", SystemLanguage::German}, Locale{"pt_BR.UTF-8", SystemLanguage::Portuguese},
                            Locale{"fr_CA@euro", SystemLanguage::French}, Locale{"es", SystemLanguage::Spanish},
                            Locale{"C", SystemLanguage::English}, Locale{"POSIX", SystemLanguage::English},
                            Locale{"C.UTF-8", SystemLanguage::English}, Locale{"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
                            Locale{"nb_NO", SystemLanguage::Norwegian}, Locale{"tlh_XX", SystemLanguage::Unknown},
                            Locale{"", SystemLanguage::Unknown}}) {
        EXPECT_EQ(LanguageHelper::SystemLanguageFromLocale(l.name), l.language) << l.name;
    }
}

/// Sets the locale variables for one test and puts back what was there.
class LocaleEnvironment {
public:
    LocaleEnvironment() {
        // The optional keeps a variable that was not set apart from one set to an empty string.
        // The value is copied into a string because a later setenv may overwrite what getenv
        // points to.
        for (const char* v : kVariables) saved_.push_back(std::getenv(v) ? std::optional<std::string>(std::getenv(v)) : std::nullopt);
    }
    ~LocaleEnvironment() {
        // saved_ has one entry for each of kVariables in the same order, so the index pairs each
        // value with its name.
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i]) setenv(kVariables[i], saved_[i]->c_str(), 1);
            else unsetenv(kVariables[i]);
        }
    }
    // The arguments follow the order of kVariables. Passing "" leaves the variable set but empty,
    // which the helper must treat like one that is not set.
    void Set(const char* all, const char* messages, const char* lang) {
        const char* values[] = {all, messages, lang};
        for (std::size_t i = 0; i < 3; ++i) setenv(kVariables[i], values[i], 1);
    }
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

private:
    std::vector<std::optional<std::string>> saved_;
};

TEST(LanguageHelperTest, TheDesktopLanguageComesFromTheFirstLocaleVariableSet) {
    LocaleEnvironment env;
    struct Case { const char* all; const char* messages; const char* lang; const char* code; };
    // Each case empties one more variable from the front, which shows the order LC_ALL,
    // LC_MESSAGES, LANG. With all three empty the answer is "en".
    for (const Case& c : {Case{"fr_FR.UTF-8", "de_DE", "es_ES", "fr"}, Case{"", "de_DE", "es_ES", "de"},
                          Case{"", "", "es_ES.UTF-8", "es"}, Case{"", "", "", "en"}}) {
        env.Set(c.all, c.messages, c.lang);
        EXPECT_EQ(LanguageHelper::Get2LetterISOCodeFromSystemLanguage(true), c.code) << c.all << "|" << c.messages << "|" << c.lang;
    }
}

TEST(LanguageHelperTest, MakePossessive) {
    // Only a small s at the end drops the added s: "James" becomes "James'", while "JAMES" gets
    // the full ending.
    EXPECT_EQ(LanguageHelper::MakePossessive("James", "en"), "James'");
    EXPECT_EQ(LanguageHelper::MakePossessive("JAMES", "en"), "JAMES's");
    EXPECT_EQ(LanguageHelper::MakePossessive("Lea", "en"), "Lea's");
    EXPECT_EQ(LanguageHelper::MakePossessive("Lea", "zh"), "Lea\xE7\x9A\x84");
    // The language code is matched without regard to case, and Chinese gets its own suffix in
    // place of the apostrophe.
    EXPECT_EQ(LanguageHelper::MakePossessive("Lea", "ZH"), "Lea\xE7\x9A\x84");
}

// The XML may be broken on purpose. The path is made from the lower-case code, so German gets
// "lang/de.xml".
LocalizedLanguage Language(SystemLanguage language, const std::string& xml) {
    LocalizedLanguage l;
    l.language = language;
    l.xmlFile = LanguageFile::FromText(xml, "lang/" + LanguageHelper::Get2LetterISOCodeFromLanguage(language, true) + ".xml");
    return l;
}

const char* kEnglish = R"(<resources>
  <Start>TOUCH TO START</Start>
  <OnlyEnglish>SHOP</OnlyEnglish>
  <Marked>Win <b>{count}</b> races</Marked>
  <Entities>&lt;a&gt; &amp; &quot;b&quot; &apos;c&apos;</Entities>
  <NestedEntities><b>Fast &amp; &quot;far&quot;</b> &lt;3</NestedEntities>
  <Tips><item>Drag to run</item><item>Build &amp; go</item></Tips>
</resources>)";
const char* kGerman = "<resources><Start>TIPPEN ZUM STARTEN</Start></resources>";

class Localization : public kitrace::test::GameFixture {
protected:
    // Does by hand what Initialize does in the game, with the test's own languages in place of the
    // shipped ones. The settings go in before SetLanguage, which falls back to the default code
    // when the wanted language has no usable file.
    LocalizationController* Controller(std::vector<LocalizedLanguage> languages, const std::string& current) {
        LocalizationSettings settings;
        settings.name = "data/LocalizationSettings";
        settings.languages = std::move(languages);
        auto* c = engine::SceneObject::Create("LocalizationController")->AddComponent<LocalizationController>();
        c->LoadSettings(settings);
        c->SetLanguage(current);
        LocalizationController::Instance = c;
        return c;
    }
    // Both are static, so a leftover controller or requested code would reach into the next test.
    ~Localization() override {
        LocalizationController::Instance = {};
        LocalizationController::requestedLanguage.clear();
    }
};

TEST_F(Localization, LooksUpTheCurrentLanguageThenTheDefault) {
    LocalizationController* c =
        Controller({Language(SystemLanguage::English, kEnglish), Language(SystemLanguage::German, kGerman)}, "de");
    struct Case { const char* current; const char* key; const char* text; };
    // "OnlyEnglish" is not in the German file and comes from the default language, while a key in
    // neither gives an empty text. French has no file here, so asking for it gives English.
    for (const Case& k : {Case{"de", "Start", "TIPPEN ZUM STARTEN"}, Case{"de", "OnlyEnglish", "SHOP"}, Case{"de", "Missing", ""},
                          Case{"fr", "Start", "TOUCH TO START"}, Case{"en", "Start", "TOUCH TO START"}}) {
        c->SetLanguage(k.current);
        EXPECT_EQ(c->GetText(k.key), k.text) << k.current << " " << k.key;
    }
    c->SetLanguage("fr");
    EXPECT_EQ(c->CurrentLanguageCode, "en") << "a language without a file falls back to the default code";
    EXPECT_EQ(c->GetText("Marked"), "Win <b>{count}</b> races") << "mark-up passes through";
    EXPECT_EQ(c->GetText("Entities"), "<a> & \"b\" 'c'");
    // Tags inside a text are kept as written while entities are decoded, also between the tags.
    EXPECT_EQ(c->GetText("NestedEntities"), "<b>Fast & \"far\"</b> <3");
    EXPECT_EQ(c->GetTextArray("Tips"), (std::vector<std::string>{"Drag to run", "Build & go"}));
    EXPECT_TRUE(c->GetTextArray("Missing").empty());
}

TEST_F(Localization, ARepeatedCodeKeepsTheFirstAndABrokenFileCountsAsMissing) {
    // The second German entry must not replace the first. The French text never closes its
    // resources element, and the Spanish one parses but has the wrong root element.
    LocalizationController* c = Controller({Language(SystemLanguage::English, kEnglish), Language(SystemLanguage::German, kGerman),
                                            Language(SystemLanguage::German, "<resources><Start>ZWEITE</Start></resources>"),
                                            Language(SystemLanguage::French, "<resources><Start>TOUCHE</Start>"),
                                            Language(SystemLanguage::Spanish, "<texts><Start>TOCA</Start></texts>")},
                                           "de");
    EXPECT_EQ(c->GetText("Start"), "TIPPEN ZUM STARTEN");
    EXPECT_FALSE(c->IsLanguageSupported("fr"));
    EXPECT_FALSE(c->IsLanguageSupported("es"));
    c->SetLanguage("fr");
    EXPECT_EQ(c->GetText("Start"), "TOUCH TO START");
    int logged = 0;
    // Adds 1 for each warning that names an entry of the languages list, so other warnings do not
    // disturb the count.
    for (const std::string& w : log.warnings) logged += w.find("languages[") != std::string::npos;
    EXPECT_EQ(logged, 3) << "one line each for the repeat and the two broken files";
}

// Even with an empty list the controller settles on "en" and does not keep the "de" it was asked
// for. Lookups then give an empty text.
TEST_F(Localization, WithoutSettingsOnlyEnglishWithoutTexts) {
    LocalizationController* c = Controller({}, "de");
    EXPECT_EQ(c->CurrentLanguageCode, "en");
    EXPECT_EQ(c->GetText("Start"), "");
}

TEST_F(Localization, TheRequestedLanguageWinsOverTheDesktopsWhenShipped) {
    LocaleEnvironment env;
    env.Set("fr_FR.UTF-8", "", "");
    struct Case { const char* requested; const char* current; };
    // The desktop is French throughout. No request gives French and a shipped request wins, but an
    // unknown request such as "zz" leads to the default "en" and not back to the desktop's French.
    for (const Case& k : {Case{"", "fr"}, Case{"de", "de"}, Case{"zz", "en"}}) {
        LocalizationController::requestedLanguage = k.requested;
        auto* c = engine::SceneObject::Create("LocalizationController")->AddComponent<LocalizationController>();
        // Unlike Controller above, Initialize reads the shipped settings and registers itself as
        // Instance, so each new controller takes over from the one before.
        c->Initialize();
        EXPECT_EQ(c->CurrentLanguageCode, k.current) << k.requested;
        EXPECT_EQ(LocalizationController::Instance.Get(), c);
    }
}

// One way of filling a text. The text is pasted into XML, so mark-up in it has to be escaped.
struct FormatCase {
    const char* name;
    const char* text;
    // Given to optionalArgumentOrder: a name's place in this list is the index of its argument.
    // When it is empty, names are numbered as they are met.
    std::vector<std::string> order;
    std::vector<std::string> args;
    int expected;
    const char* shown;
    // Whether filling the text must add exactly one warning; otherwise it must add none.
    bool logs;
};

class LocalizedFormats : public Localization, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(LocalizedFormats, FillPlaceholders) {
    const FormatCase& f = GetParam();
    Controller({Language(SystemLanguage::English, std::string("<resources><T>") + f.text + "</T></resources>")}, "en");
    engine::SceneObject* o = engine::SceneObject::Create("Label");
    auto* label = o->AddComponent<engine::Text>();
    auto* localized = o->AddComponent<LocalizedText>();
    // A marker, so that a label SetText left alone can be told from one it emptied.
    label->text = "before";
    localized->optionalArgumentOrder = f.order;
    // Only warnings from SetText count, not any from building the controller and label.
    const std::size_t logBefore = log.warnings.size();
    localized->SetText("T", f.args);
    EXPECT_EQ(localized->expectedArguments, f.expected);
    EXPECT_EQ(label->text, f.shown);
    EXPECT_EQ(log.warnings.size() - logBefore, f.logs ? 1u : 0u);
}

// With the order {rival, name}, "{name} beat {rival}" becomes "{1} beat {0}", so Ada and Bo give
// "Bo beat Ada". A name missing from the order gets index -1 and shows as "{-1}". Too few
// arguments leave the label as it was without a warning, while a stray brace shows the raw text
// and logs one.
const FormatCase kFormats[] = {
    {"NoPlaceholders", "TOUCH TO START", {}, {}, 0, "TOUCH TO START", false},
    {"OneArgument", "LEVEL {0}", {}, {"12"}, 1, "LEVEL 12", false},
    {"NamesInTheOrderMet", "{name} beat {rival}", {}, {"Ada", "Bo"}, 2, "Ada beat Bo", false},
    {"NamesByTheirOrder", "{name} beat {rival}", {"rival", "name"}, {"Ada", "Bo"}, 2, "Bo beat Ada", false},
    {"MarkUpAroundAPlaceholder", "Win &lt;b&gt;{n}&lt;/b&gt;", {}, {"3"}, 1, "Win <b>3</b>", false},
    {"FewerArgumentsLeaveTheText", "{a} and {b}", {}, {"1"}, 2, "before", false},
    {"AnUnknownNameShowsTheRawText", "{who} won", {"name"}, {"Ada"}, 1, "{-1} won", true},
    {"AnOpenBraceShowsTheRawText", "50% {off", {}, {}, 0, "50% {off", true},
    {"ALoneCloseBraceShowsTheRawText", "a} b", {}, {}, 0, "a} b", true},
    {"AnEmptyTextEmptiesTheLabel", "", {}, {}, 0, "", false},
};

// The case name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, LocalizedFormats, ::testing::ValuesIn(kFormats), [](const auto& p) { return std::string(p.param.name); });

TEST_F(Localization, ScreensFillTheLookedUpFormatWhicheverWakesFirst) {
    Controller({Language(SystemLanguage::English, kEnglish), Language(SystemLanguage::German, "<resources><Level>STUFE {n}</Level></resources>")},
               "de");
    engine::SceneObject* o = engine::SceneObject::Create("Title");
    auto* label = o->AddComponent<engine::Text>();
    label->text = "LEVEL {0}";
    EXPECT_EQ(LocalizedText::FormatOf(label), "LEVEL {0}") << "no LocalizedText: the authored text";
    // Inactive while it is wired, so that the component does not wake before its stringKey is set.
    o->SetActive(false);
    auto* localized = o->AddComponent<LocalizedText>();
    localized->stringKey = "Level";
    // FormatOf works before the component has woken, and gives the named {n} as the numbered {0},
    // so a screen can fill it by position.
    EXPECT_EQ(LocalizedText::FormatOf(label), "STUFE {0}");
    label->text = "STUFE 4";
    o->SetActive(true);  // its own Awake comes later and keeps the filled-in text
    EXPECT_EQ(label->text, "STUFE 4");
}

TEST_F(Localization, TheKitsTermsFollowTheirOwnLanguageTable) {
    struct Case { const char* language; const char* term; const char* text; };
    // A code without a table gives the English text, and so does "../x", which is no language code
    // at all. A term that is in no table comes back as itself.
    for (const Case& c : {Case{"de", "Popup/Cancel", "ABBRECHEN"}, Case{"pt", "Popup/Cancel", "CANCELAR"},
                          Case{"de", "DIVER", "DIVER"}, Case{"zz", "Popup/Cancel", "CANCEL"}, Case{"../x", "Popup/Cancel", "CANCEL"},
                          Case{"en", "No/Such", "No/Such"}}) {
        kitrace::LocalizedTerms::language = c.language;
        EXPECT_EQ(kitrace::LocalizedTerms::Translate(c.term), c.text) << c.language << " " << c.term;
    }
    // The language is static and the fixture's destructor above does not reset it, so it is put
    // back here.
    kitrace::LocalizedTerms::language = "en";
}

}  // namespace
