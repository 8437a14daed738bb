/*
 * Turns a key into the words on a text element. A looked-up text first has its named placeholders
 * turned into numbers by FormatToNumbers, is kept in localizedText, and is then filled from the
 * arguments by FormatNumbered when RefreshText runs. The lookup needs a running
 * LocalizationController; only the early path in Awake reads texts without one. Fill and FormatOf
 * let a screen reach the component from its text element, even before Awake has run.
 */
#include "game/modules/Localization/LocalizedText.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/modules/Localization/LocalizationController.h"

namespace OstraModules::Localization {

void LocalizedText::Awake() {
    if (!text) text = GetComponent<engine::Text>();
    // This path fills the text itself, because GetLocalizedText and RefreshText both return at
    // once while no controller runs.
    if (beforeStart && text && !LocalizationController::Instance) {
        // Only a text found replaces the authored one: without languages the screen still reads.
        const std::string found = LocalizationController::TextBeforeStart(stringKey);
        if (found.empty()) return;
        localizedText = FormatToNumbers(found);
        if (auto formatted = FormatNumbered(localizedText, arguments)) text->text = std::move(*formatted);
        return;
    }
    GetLocalizedText(stringKey);
    RefreshText();
}

void LocalizedText::GetLocalizedText(const std::string& lookupKey) {
    // Without the service (the boot screen, tools) the authored text stays as it is.
    const LocalizationController* controller = LocalizationController::Instance.Get();
    if (!text || !controller) return;
    // An unchanged key reuses the kept format, so new arguments cost no lookup. The comparison is
    // with stringKey, which must still hold the key of the kept format here.
    if (lookupKey != stringKey || localizedText.empty()) localizedText = FormatToNumbers(controller->GetText(lookupKey));
}

void LocalizedText::SetText(const std::string& key, const std::vector<std::string>& args) {
    // The lookup has to come before stringKey changes: with the new key already stored,
    // GetLocalizedText would see no difference and keep the old key's text.
    GetLocalizedText(key);
    stringKey = key;
    SetArguments(args);
}

void LocalizedText::SetArguments(const std::vector<std::string>& args) {
    arguments = args;
    RefreshText();
}

void LocalizedText::RefreshText() {
    if (!text || !LocalizationController::Instance) return;
    // FormatToNumbers set the expected count. A text with two placeholders and no arguments yet
    // stays untouched here, without an error, until SetArguments brings two.
    if (expectedArguments != static_cast<int>(arguments.size())) return;
    if (auto formatted = FormatNumbered(localizedText, arguments)) {
        text->text = std::move(*formatted);
        return;
    }
    engine::Log::Error("LocalizedText: the text of \"{}\" has a bad placeholder; shown as written: \"{}\"", stringKey, localizedText);
    text->text = localizedText;
}

// Without an argument order, "Hi {name}, {count} left" becomes "Hi {0}, {1} left"; with the order
// count, name it becomes "Hi {1}, {0} left". Both expect two arguments.
std::string LocalizedText::FormatToNumbers(const std::string& formatWithNames) {
    // Each run of characters between a "{" and the next "}" is a placeholder name.
    std::string out;
    int found = 0;
    std::size_t i = 0;
    while (i < formatWithNames.size()) {
        const std::size_t open = formatWithNames.find('{', i);
        if (open == std::string::npos) break;
        const std::size_t close = formatWithNames.find('}', open + 1);
        if (close == std::string::npos) break;
        // An empty pair is copied as it stands and not counted. Moving to the "}" rather than past
        // it leaves that brace for the next stretch.
        if (close == open + 1) {
            out.append(formatWithNames, i, close - i);
            i = close;
            continue;
        }
        const std::string name = formatWithNames.substr(open + 1, close - open - 1);
        long index = found;
        if (!optionalArgumentOrder.empty()) {
            const auto it = std::find(optionalArgumentOrder.begin(), optionalArgumentOrder.end(), name);
            index = it == optionalArgumentOrder.end() ? -1 : static_cast<long>(it - optionalArgumentOrder.begin());
        }
        out.append(formatWithNames, i, open + 1 - i);
        out += std::to_string(index);
        i = close;  // the "}" is copied with the next stretch
        ++found;
    }
    out.append(formatWithNames, i, std::string::npos);
    expectedArguments = found;
    return out;
}

// With the arguments "a" and "b", "{1}{{x}}" gives "b{x}". Arguments are appended unread, so
// braces inside them are not taken for placeholders.
std::optional<std::string> LocalizedText::FormatNumbered(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // At most six digits are read, which keeps the index from overflowing; a seventh stands
        // where "}" is required and makes the placeholder bad.
        std::size_t j = i + 1;
        std::size_t index = 0;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9' && j - i <= 6) index = index * 10 + static_cast<std::size_t>(format[j++] - '0');
        if (j == i + 1 || j >= format.size() || format[j] != '}' || index >= args.size()) return std::nullopt;
        out += args[index];
        i = j;
    }
    return out;
}

engine::RectTransform* LocalizedText::rectTransform() const {
    return text ? text->GetComponent<engine::RectTransform>() : nullptr;
}

bool LocalizedText::Fill(engine::Text* element, const std::vector<std::string>& args) {
    if (!element || !LocalizationController::Instance) return false;
    auto* localized = element->GetComponent<LocalizedText>();
    if (!localized) return false;
    // The screen may fill it before the component's own Awake (parents wake first).
    if (!localized->text) localized->text = element;
    // True only says the component got the arguments; RefreshText may still leave the text when
    // their number does not match.
    localized->SetText(localized->stringKey, args);
    return true;
}

std::string LocalizedText::FormatOf(const engine::Text* element) {
    if (!element) return "";
    auto* localized = element->GetComponent<LocalizedText>();
    if (!localized || !LocalizationController::Instance) return element->text;
    if (!localized->text) localized->text = const_cast<engine::Text*>(element);
    localized->GetLocalizedText(localized->stringKey);
    return localized->localizedText.empty() ? element->text : localized->localizedText;
}

}  // namespace OstraModules::Localization

using OstraModules::Localization::LocalizedText;
ENGINE_COMPONENT(LocalizedText, engine::Component) {
    b.Field("stringKey", &LocalizedText::stringKey)
        .Field("text", &LocalizedText::text)
        .Field("arguments", &LocalizedText::arguments)
        .Field("optionalArgumentOrder", &LocalizedText::optionalArgumentOrder)
        .Field("beforeStart", &LocalizedText::beforeStart);
}
