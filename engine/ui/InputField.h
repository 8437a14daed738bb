#pragma once
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

/// Single-line text entry. A tap focuses it and opens the on-screen keyboard (SDL text
/// input); typed text arrives through the UI system. Return, a tap elsewhere or losing focus
/// ends the edit and raises onEndEdit with the text.
class InputField : public Selectable, public IPointerClickHandler {
public:
    void Awake() override;
    void OnDisable() override;

    std::string text;
    int characterLimit = 0;   ///< characters (not bytes); 0 for no limit
    Ref<Text> textComponent;  ///< shows the text
    Ref<Graphic> placeholder; ///< shown while the text is empty
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    bool isFocused() const { return focused_; }
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    void ActivateInputField();
    void DeactivateInputField();

    /// Editing, as the UI system routes keyboard input to the focused field.
    void AppendText(std::string_view utf8);
    void Backspace();

    void OnPointerClick(PointerEventData& e) override;

    /// Characters (code points) of a UTF-8 string, and its first `count` characters.
    static int CharacterCount(std::string_view utf8);
    static std::string_view FirstCharacters(std::string_view utf8, int count);

private:
    void Refresh();
    bool focused_ = false;
};

}  // namespace engine
