/*
 * Puts a racer's two colours onto a character model. FindSlots records once which material places
 * on which renderers may be coloured and which of them are the clothes; ApplyColors then goes
 * through that list on every recolour. The clothes material is identified by its position in the
 * order of first use, so reordering renderers or materials in a model changes which one is meant.
 */
#include "game/progression/SkinModel.h"

#include <algorithm>
#include <memory>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace kitrace {

namespace {
/// The model's materials in the order its renderers first use them.
const engine::Material* ClothesMaterial(const std::vector<engine::MeshRenderer*>& renderers, int index) {
    // Nulls are skipped and a shared material counts once: renderers with [A, B] and [B, C] give
    // A, B, C, so index 2 is C.
    std::vector<const engine::Material*> order;
    for (const engine::MeshRenderer* r : renderers)
        for (const auto& m : r->materials)
            if (m && std::find(order.begin(), order.end(), m.get()) == order.end()) order.push_back(m.get());
    if (index < 0 || index >= static_cast<int>(order.size())) return nullptr;
    return order[static_cast<std::size_t>(index)];
}
}  // namespace

void SkinModel::Awake() { FindSlots(); }

std::vector<engine::MeshRenderer*> SkinModel::ClothesRenderers() const {
    const std::vector<engine::MeshRenderer*> renderers = sceneObject()->GetComponentsInChildren<engine::MeshRenderer>(true);
    std::vector<engine::MeshRenderer*> out;
    const engine::Material* clothes = ClothesMaterial(renderers, clothesMaterialIndex);
    // Without this check a null clothes pointer would match renderers that have an empty material
    // entry.
    if (!clothes) return out;
    for (engine::MeshRenderer* r : renderers)
        if (std::any_of(r->materials.begin(), r->materials.end(), [clothes](const auto& m) { return m.get() == clothes; }))
            out.push_back(r);
    return out;
}

void SkinModel::FindSlots() {
    if (slotsFound_) return;
    // Set even if nothing is found, so renderers added to the model later are not picked up.
    slotsFound_ = true;
    const std::vector<engine::MeshRenderer*> renderers = sceneObject()->GetComponentsInChildren<engine::MeshRenderer>(true);
    // Worked out from every renderer, including those under keepOwnColor. Kept objects therefore
    // still count towards clothesMaterialIndex, though they get no slot.
    const engine::Material* clothes = ClothesMaterial(renderers, clothesMaterialIndex);
    for (engine::MeshRenderer* r : renderers) {
        engine::Transform* t = r->transform();
        const bool kept = std::any_of(keepOwnColor.begin(), keepOwnColor.end(),
                                      [t](const auto& keep) { return keep && t->IsChildOf(keep->transform()); });
        if (kept) continue;
        // Stores the renderer and the index instead of the material pointer, since recolouring
        // works on the materials GetMaterials returns.
        for (std::size_t i = 0; i < r->materials.size(); ++i)
            if (r->materials[i]) slots_.push_back({engine::Ref<engine::MeshRenderer>(r), i, r->materials[i].get() == clothes});
    }
}

void SkinModel::ApplyColors(const engine::Color& color, const engine::Color& secondaryColor) {
    // Does nothing after Awake, but makes a call before Awake work too.
    FindSlots();
    for (const Slot& s : slots_) {
        // The slots outlive the moment they were found: the renderer may be gone by now, and its
        // material list may be shorter or hold an empty entry.
        if (!s.renderer) continue;
        const auto& own = s.renderer->GetMaterials();
        if (s.material < own.size() && own[s.material]) own[s.material]->SetColor(s.clothes ? secondaryColor : color);
    }
}

}  // namespace kitrace

using kitrace::SkinModel;
ENGINE_COMPONENT(SkinModel, engine::Component) {
    // A model can have fewer materials than this range allows; ClothesMaterial then returns null
    // and every slot takes the main colour.
    b.Field("clothesMaterialIndex", &SkinModel::clothesMaterialIndex).Range(0, 31)
        .Field("hasRealColorsInSkin", &SkinModel::hasRealColorsInSkin)
        .Field("keepOwnColor", &SkinModel::keepOwnColor);
}
