/*
 * Looks up texts by key in parsed XML files, first in the current language and then in the default
 * one. LoadSettings has to run before ChooseLanguage, because the wanted code is checked against
 * supportedLanguages. GetText and GetTextArray both search through GetTextNode. The static text
 * helpers go through Instance; without one, TextOr answers with its fallback and TextBeforeStart
 * builds a temporary controller.
 */
#include "game/modules/Localization/LocalizationController.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/modules/Localization/LocalizedText.h"

namespace OstraModules::Localization {

LocalizationController* LocalizationController::Create() {
    engine::SceneObject* o = engine::SceneObject::Create("LocalizationController");
    auto* controller = o->AddComponent<LocalizationController>();
    controller->Initialize();
    return controller;
}

void LocalizationController::Initialize() {
    engine::DontDestroyOnLoad(sceneObject());
    LoadSettings();
    CurrentLanguageCode = ChooseLanguage();
    engine::Log::Info("LocalizationController: language {} (asked for {})", CurrentLanguageCode, WantedLanguage());
    // Set last, so code that goes through Instance meets a controller whose language is already
    // chosen.
    Instance = this;
}

std::string LocalizationController::WantedLanguage() {
    // The system code is requested in lower case to match the map's keys. The lookup is exact, so
    // requestedLanguage has to use the same form.
    return requestedLanguage.empty() ? LanguageHelper::Get2LetterISOCodeFromSystemLanguage(true) : requestedLanguage;
}

std::string LocalizationController::ChooseLanguage() const {
    const std::string wanted = WantedLanguage();
    // The default is not checked: without settings this returns "en" although no file is loaded,
    // and lookups then find nothing.
    return IsLanguageSupported(wanted) ? wanted : defaultLanguageCode;
}

void LocalizationController::LoadSettings() {
    std::shared_ptr<LocalizationSettings> settings;
    try {
        // A missing settings file is passed over silently, while a failing load is logged. Both
        // leave the languages and the default code as they were.
        if (engine::Assets::Exists(std::string(kSettings) + ".json"))
            settings = engine::Assets::Load<LocalizationSettings>(kSettings);
    } catch (const std::exception& e) {
        engine::Log::Error("LocalizationController: {}", e.what());
    }
    if (settings) LoadSettings(*settings);
}

void LocalizationController::LoadSettings(const LocalizationSettings& settings) {
    // Filled locally and moved in at the end, so a second call replaces the earlier languages
    // instead of adding to them.
    std::map<std::string, std::shared_ptr<LanguageFile>> languages;
    for (std::size_t i = 0; i < settings.languages.size(); ++i) {
        const LocalizedLanguage& l = settings.languages[i];
        const std::string code = l.languageCode();
        // Only entries with a readable file enter the map. If the first of two "de" entries does
        // not parse, the second is therefore taken and not reported as a repeat.
        if (languages.count(code)) {
            engine::Log::Error("{}: languages[{}] repeats the code \"{}\"; the first one is kept", settings.name, i, code);
            continue;
        }
        if (!l.xmlFile || !l.xmlFile->parsed) {
            engine::Log::Error("{}: languages[{}] ({}) has no readable file{}{}; its texts come from the default language",
                               settings.name, i, code, l.xmlFile ? ": " : "", l.xmlFile ? l.xmlFile->error : "");
            // A skipped code counts as unsupported, so choosing it selects the default language.
            continue;
        }
        languages[code] = l.xmlFile;
    }
    supportedLanguages = std::move(languages);
    defaultLanguageCode = settings.defaultLanguageCode();
}

void LocalizationController::SetLanguage(const std::string& languageId) {
    // Affects later lookups only; texts already returned are copies and stay in the old language.
    CurrentLanguageCode = IsLanguageSupported(languageId) ? languageId : defaultLanguageCode;
}

bool LocalizationController::IsLanguageSupported(const std::string& languageId) const {
    return supportedLanguages.count(languageId) > 0;
}

std::string LocalizationController::GetText(const std::string& textId) const {
    const pugi::xml_node node = GetTextNode(textId);
    if (!node) return "";
    // Inner XML: nested mark-up passes through to the rich text; the parser has already decoded
    // the entities, and printing without escapes keeps them decoded.
    std::ostringstream out;
    for (const pugi::xml_node child : node.children()) {
        // Text and CDATA are written by value, since print would put the CDATA markers around the
        // latter. For other nodes format_raw adds no indentation or line breaks.
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out << child.value();
        else child.print(out, "", pugi::format_raw | pugi::format_no_escapes);
    }
    return out.str();
}

std::vector<std::string> LocalizationController::GetTextArray(const std::string& textId) const {
    std::vector<std::string> items;
    const pugi::xml_node node = GetTextNode(textId);
    // A null node has no children, so an unknown key gives an empty list.
    for (const pugi::xml_node child : node.children()) {
        // child_value returns the element's first text, without nested mark-up, and "" when it has
        // none, so an empty item still keeps its place.
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) items.emplace_back(child.value());
        else if (child.type() == pugi::node_element) items.emplace_back(child.child_value());
    }
    return items;
}

pugi::xml_node LocalizationController::GetTextNode(const std::string& textId) const {
    // The fallback works per key, not per file. An element that exists but is empty counts as
    // found, so the default language is not asked.
    if (const pugi::xml_node node = GetXmlNode(textId, GetCurrentLanguage())) return node;
    return GetXmlNode(textId, GetDefaultLanguage());
}

pugi::xml_node LocalizationController::GetXmlNode(const std::string& textId, const LanguageFile* textAsset) {
    if (!textAsset || !textAsset->parsed || textId.empty()) return {};
    // pugixml returns a null node for a missing child and allows further calls on it. If a key
    // occurs twice, the first element is used. The node points into the file's document and is
    // valid only as long as that lives.
    return textAsset->document.child("resources").child(textId.c_str());
}

const LanguageFile* LocalizationController::FileOf(const std::string& code) const {
    const auto it = supportedLanguages.find(code);
    return it == supportedLanguages.end() ? nullptr : it->second.get();
}

const LanguageFile* LocalizationController::GetCurrentLanguage() const { return FileOf(CurrentLanguageCode); }

const LanguageFile* LocalizationController::GetDefaultLanguage() const { return FileOf(defaultLanguageCode); }

std::string LocalizationController::TextOr(const std::string& textId, const std::string& fallback) {
    const LocalizationController* c = Instance.Get();
    if (!c) return fallback;
    // An empty text is treated like a missing one and replaced by the fallback.
    std::string text = c->GetText(textId);
    if (!text.empty()) return text;
    // Remembers reported keys for the whole run, so a text fetched repeatedly logs one warning.
    static std::set<std::string> reported;
    if (reported.insert(textId).second) engine::Log::Warning("LocalizationController: no text for the key \"{}\"", textId);
    return fallback;
}

std::string LocalizationController::TextBeforeStart(const std::string& textId) {
    if (const LocalizationController* c = Instance.Get()) return c->GetText(textId);
    // A controller of no object, asked once: the language files it reads stay cached for the real one.
    LocalizationController early;
    early.LoadSettings();
    early.CurrentLanguageCode = early.ChooseLanguage();
    return early.GetText(textId);
}

std::string LocalizationController::FormatText(const std::string& textId, const std::string& fallback,
                                              const std::vector<std::string>& args) {
    // The fallback passes through the same formatting, so it may contain placeholders too.
    const std::string format = TextOr(textId, fallback);
    if (auto formatted = LocalizedText::FormatNumbered(format, args)) return *formatted;
    engine::Log::Error("LocalizationController: the text of \"{}\" has a bad placeholder; shown as written: \"{}\"", textId,
                       format);
    return format;
}

std::vector<std::string> LocalizationController::ShippedLanguageCodes() {
    std::vector<std::string> codes;
    // A failed load is not caught here, unlike in LoadSettings, so the exception reaches the
    // caller.
    const auto settings = engine::Assets::Load<LocalizationSettings>(kSettings);
    // A vector keeps the order of the settings, where a map would sort by code; the search skips
    // codes already listed.
    for (const LocalizedLanguage& l : settings->languages)
        if (l.xmlFile && l.xmlFile->parsed && std::find(codes.begin(), codes.end(), l.languageCode()) == codes.end())
            codes.push_back(l.languageCode());
    return codes;
}

}  // namespace OstraModules::Localization

using OstraModules::Localization::LocalizationController;
// No fields are registered; the languages and default code come from the settings asset.
ENGINE_COMPONENT(LocalizationController, engine::Component) {}
