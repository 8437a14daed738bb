#include "game/progression/SkinModel.h"

#include <algorithm>
#include <memory>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace kitrace {

std::vector<engine::MeshRenderer*> SkinModel::ClothesRenderers() const {
    const std::vector<engine::MeshRenderer*> renderers = sceneObject()->GetComponentsInChildren<engine::MeshRenderer>(true);
    std::vector<const engine::Material*> order;
    for (const engine::MeshRenderer* r : renderers)
        for (const auto& m : r->materials)
            if (m && std::find(order.begin(), order.end(), m.get()) == order.end()) order.push_back(m.get());
    std::vector<engine::MeshRenderer*> out;
    if (clothesMaterialIndex < 0 || clothesMaterialIndex >= static_cast<int>(order.size())) return out;
    const engine::Material* clothes = order[static_cast<std::size_t>(clothesMaterialIndex)];
    for (engine::MeshRenderer* r : renderers)
        if (std::any_of(r->materials.begin(), r->materials.end(), [clothes](const auto& m) { return m.get() == clothes; }))
            out.push_back(r);
    return out;
}

}  // namespace kitrace

using kitrace::SkinModel;
ENGINE_COMPONENT(SkinModel, engine::Component) {
    b.Field("clothesMaterialIndex", &SkinModel::clothesMaterialIndex).Range(0, 31).Field("hasRealColorsInSkin", &SkinModel::hasRealColorsInSkin);
}
