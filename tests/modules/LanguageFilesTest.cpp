// The shipped language files and term tables against the screens that use them.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <pugixml.hpp>

#include "engine/assets/Assets.h"
#include "engine/ui/RichText.h"
#include "game/modules/Localization/LocalizationSettings.h"
#include "game/publisher/TermTable.h"

using namespace OstraModules::Localization;

namespace {

/// Keys of LocalizedText and terms of LocalizedTerm in every template and screen.
void CollectKeys(const engine::Json& j, std::set<std::string>& keys, std::set<std::string>& terms) {
    if (j.is_object()) {
        if (j.contains("type") && j["type"] == "LocalizedText") keys.insert(j.value("stringKey", ""));
        if (j.contains("type") && j["type"] == "LocalizedTerm") terms.insert(j.value("term", ""));
        for (const auto& [k, v] : j.items()) CollectKeys(v, keys, terms);
    } else if (j.is_array()) {
        for (const auto& v : j) CollectKeys(v, keys, terms);
    }
}

/// Placeholders of a text in order, as "{...}" runs.
std::multiset<std::string> Placeholders(const std::string& text) {
    // A multiset sorts its entries, so word order may differ between languages while the number of
    // each placeholder may not: "{a} of {b}" equals "{b} von {a}", but "{a} {a}" does not equal
    // "{a}". An opening brace that is never closed adds nothing.
    std::multiset<std::string> found;
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close != std::string::npos) found.insert(text.substr(open, close - open + 1));
    }
    return found;
}

// child_value returns only the first run of text directly inside an element, so "Win <b>now</b>"
// would read as "Win " and an element holding nothing but other elements as "". If a key is
// repeated, the last one stays.
std::map<std::string, std::string> Texts(const LanguageFile& file) {
    std::map<std::string, std::string> texts;
    for (const pugi::xml_node n : file.document.child("resources").children())
        if (n.type() == pugi::node_element) texts[n.name()] = n.child_value();
    return texts;
}

// English is the yardstick: the screens' keys are checked against it, and then every language is
// checked against English. A key missing in one language is therefore reported even if no screen
// uses it.
TEST(LanguageFiles, EveryLanguageHasEveryTextTheScreensUseWithTheSamePlaceholders) {
    const auto settings = engine::Assets::Load<LocalizationSettings>("data/LocalizationSettings");
    std::map<std::string, std::map<std::string, std::string>> languages;
    for (const LocalizedLanguage& l : settings->languages) {
        // Stops the test before Texts would dereference a missing file.
        ASSERT_TRUE(l.xmlFile && l.xmlFile->parsed) << l.languageCode() << ": " << (l.xmlFile ? l.xmlFile->error : "no file");
        languages[l.languageCode()] = Texts(*l.xmlFile);
    }
    for (const char* code : {"en", "de", "es", "fr", "pt"}) EXPECT_TRUE(languages.count(code)) << code;
    const auto& english = languages.at(settings->defaultLanguageCode());

    std::set<std::string> keys, terms;
    for (const char* dir : {"templates", "screens"})
        for (const std::string& f : engine::Assets::List(dir, ".json")) CollectKeys(engine::Assets::LoadJson(f), keys, terms);
    // Guards against a pass on nothing: with no screens found, the loops over keys would have
    // nothing to check.
    EXPECT_GT(keys.size(), 30u);
    for (const std::string& key : keys) EXPECT_TRUE(english.count(key)) << "no English text for the screen key " << key;

    for (const auto& [code, texts] : languages) {
        for (const auto& [key, text] : english) {
            const auto it = texts.find(key);
            // There is no text to compare for a missing key, so the loop moves on and can report
            // further gaps in the same run.
            if (it == texts.end()) {
                ADD_FAILURE() << code << " lacks " << key;
                continue;
            }
            EXPECT_FALSE(it->second.empty()) << code << " " << key;
            EXPECT_EQ(Placeholders(it->second), Placeholders(text)) << code << " " << key;
        }
        // The opposite direction: a key that English lacks is a leftover or a misspelling.
        // PlaceOrdinal is the one key a language may have without English.
        for (const auto& [key, text] : texts) EXPECT_TRUE(english.count(key) || key == "PlaceOrdinal") << code << " has the stray key " << key;
    }

    // The kit's screens read their own table, in every language the game speaks.
    const auto kitEnglish = engine::Assets::Load<kitrace::TermTable>(kitrace::LocalizedTerms::kTable);
    std::map<std::string, std::string> englishTerms;
    for (const auto& e : kitEnglish->terms) englishTerms[e.term] = e.text;
    for (const std::string& term : terms) EXPECT_TRUE(englishTerms.count(term)) << "no English text for the kit term " << term;
    // These terms are asked for by name, whether or not a screen's LocalizedTerm mentions them,
    // and only in the English table.
    for (const char* term : {"AD/NONET", "AD/NOREADY", "AD/BREAK", "AppName", "Notification/SignIn", "Notification/Offline"})
        EXPECT_TRUE(englishTerms.count(term)) << term;
    for (const auto& [code, texts] : languages) {
        // The English table is what the others are measured against, so it is not compared with
        // itself.
        if (code == "en") continue;
        const std::string table = kitrace::LocalizedTerms::TableOf(code);
        ASSERT_FALSE(table.empty()) << "no kit term table for " << code;
        std::map<std::string, std::string> own;
        for (const auto& e : engine::Assets::Load<kitrace::TermTable>(table)->terms) own[e.term] = e.text;
        for (const std::string& term : terms) {
            // Leaves the test at the first missing term, because own[term] below would otherwise
            // insert an empty text and compare that.
            ASSERT_TRUE(own.count(term)) << code << " lacks the kit term " << term;
            EXPECT_EQ(Placeholders(own[term]), Placeholders(englishTerms[term])) << code << " " << term;
        }
    }
}

/// Whether a player would read words here: two letters in a row once the rich-text tags and
/// the placeholders are gone ("x5", "+{0}", "0/3" are figures; "0th", "calm" are words).
bool HasWords(const std::string& text) {
    const std::string plain = engine::RichText::Strip(text);
    int run = 0;
    bool placeholder = false;
    for (const unsigned char c : plain) {
        if (c == '{' || c == '}') {
            // Either brace ends the run, so letters on both sides of a placeholder do not join up:
            // "a{0}b" has no words.
            placeholder = c == '{';
            run = 0;
        } else if (!placeholder && (std::isalpha(c) || c >= 0x80)) {
            if (++run == 2) return true;
        } else {
            run = 0;
        }
    }
    return false;
}

/// "file#Root/Child/..." of every Text with words and no LocalizedText or LocalizedTerm beside it.
void CollectLiteralTexts(const engine::Json& j, const std::string& at, std::set<std::string>& literals) {
    if (j.is_array()) {
        for (const auto& v : j) CollectLiteralTexts(v, at, literals);
        return;
    }
    if (!j.is_object()) return;
    const std::string here = at + (at.back() == '#' ? "" : "/") + j.value("name", "?");
    if (j.contains("components") && j["components"].is_array()) {
        // A first pass over all the components, because the LocalizedText may stand after the Text
        // it fills.
        bool keyed = false;
        for (const auto& c : j["components"])
            keyed = keyed || (c.is_object() && (c.value("type", "") == "LocalizedText" || c.value("type", "") == "LocalizedTerm"));
        for (const auto& c : j["components"])
            if (!keyed && c.is_object() && c.value("type", "") == "Text" && HasWords(c.value("text", ""))) literals.insert(here);
    }
    if (j.contains("children")) CollectLiteralTexts(j["children"], here, literals);
}

TEST(LanguageFiles, EveryWordOnAScreenComesFromAKey) {
    // HasWords is tried on known samples first, since a fault there would make the search below
    // miss texts without a sign.
    EXPECT_TRUE(HasWords("calm"));
    EXPECT_TRUE(HasWords("0th"));
    EXPECT_TRUE(HasWords("<b>Ré</b>"));
    for (const char* figure : {"x5", "+{0}", "0/3", "<color=#FFEB3B>12</color>", "{count}%", ""}) EXPECT_FALSE(HasWords(figure)) << figure;

    // Filled in by the screen's own code (the player's name, a key's text, an ordinal, a
    // count): the authored words are only a sample for the editor.
    const std::set<std::string> filledByCode = {
        "templates/screens/StartView.json#StartView/Safe/Content/Name/Text",  // the player's own name
        "templates/screens/StartViewSimple.json#StartViewSimple/Safe/Content/Name/Text",
        "templates/screens/NewVehicleView.json#NewVehicleView/Safe/Name",
        "templates/screens/OneTimeOfferView.json#OneTimeOfferView/Safe/Name",
        "templates/screens/ShopSkinButton.json#ShopSkinButton/Title",
        "templates/screens/TournamentFailRoundView.json#TournamentFailRoundView/Safe/Content/Place",
        "templates/screens/TournamentInBetweenRoundView.json#TournamentInBetweenRoundView/Safe/Content/Band/Players",
        "templates/screens/WinView.json#WinView/Safe/Content/Tournament/RoundTitle",
        "templates/screens/WinView.json#WinView/Safe/Content/Tournament/PlayersRemaining",
    };
    // The boot screen shows before the languages load; the style sample is drawn only by a test.
    const std::set<std::string> wholeFiles = {"screens/BootScreen.json", "screens/StyleSample.json"};

    std::set<std::string> literals;
    for (const char* dir : {"templates", "screens"})
        for (const std::string& f : engine::Assets::List(dir, ".json"))
            if (!wholeFiles.count(f)) CollectLiteralTexts(engine::Assets::LoadJson(f), f + "#", literals);
    for (const std::string& found : literals)
        EXPECT_TRUE(filledByCode.count(found)) << found << " shows words of its own: give it a LocalizedText key";
    // The exceptions are checked the other way as well: when a node is renamed, moved or given a
    // key, its old entry fails here and has to be changed with it.
    for (const std::string& allowed : filledByCode) EXPECT_TRUE(literals.count(allowed)) << "stale exception " << allowed;
    for (const std::string& f : wholeFiles) EXPECT_TRUE(engine::Assets::Exists(f)) << "stale exception " << f;
}

}  // namespace
