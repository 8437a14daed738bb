/*
 * Keeps the edited string and mirrors it into the text component, with a bar as caret while
 * focused. Edits from AppendText and Backspace pass through SetText, which applies the limit,
 * refreshes the display and raises onValueChanged. Focus is held both here and in the UI system,
 * so the two are changed together.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_COMPONENT(InputField, Selectable) {
    b.Field("text", &InputField::text).Field("characterLimit", &InputField::characterLimit).Range(0, 100000);
    b.Field("textComponent", &InputField::textComponent).Field("placeholder", &InputField::placeholder);
}

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so a two-byte letter
// counts once.
int InputField::CharacterCount(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string_view InputField::FirstCharacters(std::string_view s, int count) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // This byte starts the first character too many, so cutting here never splits a
            // character.
            if (n == count) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}

void InputField::Awake() {
    Selectable::Awake();
    // What the user types is shown as typed, never read as tags.
    if (textComponent) textComponent->richText = false;
    if (characterLimit > 0) text = std::string(FirstCharacters(text, characterLimit));
    Refresh();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (focused_) DeactivateInputField();
}

void InputField::Refresh() {
    // The caret goes only into the displayed copy, never into text itself.
    if (textComponent) textComponent->text = focused_ ? text + "|" : text;
    if (placeholder) placeholder->SetEnabled(text.empty() && !focused_);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text = characterLimit > 0 ? std::string(FirstCharacters(value, characterLimit)) : value;
    Refresh();
}

void InputField::SetText(const std::string& value) {
    const std::string before = text;
    SetTextWithoutNotify(value);
    // Compares after the limit is applied, so input that is trimmed back to the old text raises no
    // event.
    if (text != before) onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    // Set before the UI system is told, so a nested activation returns at the check above.
    focused_ = true;
    if (UiSystem* ui = UiSystem::Current()) ui->SetFocus(this);
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    if (UiSystem* ui = UiSystem::Current()) ui->ClearFocus(this);
    Refresh();
    // Raised last, when listeners already see the field unfocused and refreshed.
    onEndEdit.Invoke(text);
}

void InputField::AppendText(std::string_view utf8) {
    if (!focused_) return;
    std::string add;
    for (char c : utf8)
        if (c != '\n' && c != '\r' && c != '\t') add += c;  // single line
    if (characterLimit > 0) {
        const int room = characterLimit - CharacterCount(text);
        if (room <= 0) return;
        add = std::string(FirstCharacters(add, room));
    }
    if (add.empty()) return;
    SetText(text + add);
}

void InputField::Backspace() {
    if (!focused_ || text.empty()) return;
    // Steps back to the character's first byte, so a multi-byte character is removed whole.
    std::size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    SetText(text.substr(0, i));
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (!IsInteractable()) return;
    e.used = true;
    ActivateInputField();
}

}  // namespace engine
