#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace kitrace {

/// Puts the translation of a kit term on the text element beside it (the kit's own screens).
class LocalizedTerm : public engine::Component {
public:
    std::string term;                ///< "Popup/OK"
    engine::Ref<engine::Text> text;  ///< found on the same object when not set

    bool WantsFrameHooks() const override { return false; }
    void Awake() override;

    /// The translated term beside `element`, else its own text: for screens that fill in a
    /// text themselves (a countdown format), whichever wakes first.
    static std::string TextOf(const engine::Text* element);
};

}  // namespace kitrace
