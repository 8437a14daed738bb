#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
class RectTransform;
}

namespace OstraModules::Localization {

/// Shows the text of a key in the player's language on the text element beside it, with
/// placeholders ("{count}", "{0}") filled from arguments.
class LocalizedText : public engine::Component {
public:
    std::string stringKey;
    engine::Ref<engine::Text> text;                 ///< found on the same object when not set
    std::vector<std::string> arguments;
    std::vector<std::string> optionalArgumentOrder;  ///< placeholder names in argument order
    /// The screen shows before the language service starts (the boot screen): the text is read
    /// from the language files at once instead of staying as authored.
    bool beforeStart = false;
    std::string localizedText;                       ///< the looked-up text, placeholders numbered
    int expectedArguments = 0;

    bool WantsFrameHooks() const override { return false; }
    void Awake() override;

    void GetLocalizedText(const std::string& lookupKey);
    void SetText(const std::string& key, const std::vector<std::string>& args);
    void SetArguments(const std::vector<std::string>& args);
    /// Writes the formatted text when the arguments match the placeholders; else leaves it.
    void RefreshText();
    /// Numbers the placeholders: in order met, or by their names' places in
    /// optionalArgumentOrder (-1 for a name not there). Sets expectedArguments.
    std::string FormatToNumbers(const std::string& formatWithNames);
    engine::RectTransform* rectTransform() const;

    /// "{0}" style formatting; "{{" and "}}" are braces. Nothing for a bad placeholder ("{-1}",
    /// an index past the arguments, a brace without its pair).
    static std::optional<std::string> FormatNumbered(const std::string& format, const std::vector<std::string>& args);
    /// Fills the LocalizedText beside `element` with arguments and answers true; false when
    /// there is none or no controller runs, so the caller formats the authored text itself.
    static bool Fill(engine::Text* element, const std::vector<std::string>& args);
    /// The looked-up format of the LocalizedText beside `element` ("{0}" numbered), else the
    /// element's own text: for screens that fill in a text themselves.
    static std::string FormatOf(const engine::Text* element);
};

}  // namespace OstraModules::Localization
