/*
 * Puts a term's translation on a text element at wake-up, and lets other code get the same
 * translation through TextOf without waiting for that.
 */
#include "game/publisher/LocalizedTerm.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/publisher/TermTable.h"

namespace kitrace {

void LocalizedTerm::Awake() {
    if (!text) text = GetComponent<engine::Text>();
    if (text && !term.empty()) text->text = LocalizedTerms::Translate(term);
}

std::string LocalizedTerm::TextOf(const engine::Text* element) {
    if (!element) return "";
    const auto* localized = element->GetComponent<LocalizedTerm>();
    // An empty term counts as none, so the element's current text is returned.
    return localized && !localized->term.empty() ? LocalizedTerms::Translate(localized->term) : element->text;
}

}  // namespace kitrace

using kitrace::LocalizedTerm;
ENGINE_COMPONENT(LocalizedTerm, engine::Component) { b.Field("term", &LocalizedTerm::term).Field("text", &LocalizedTerm::text); }
