#include "game/progression/SkinModel.h"

#include "engine/core/Reflect.h"

using kitrace::SkinModel;
ENGINE_COMPONENT(SkinModel, engine::Component) {
    b.Field("clothesMaterialIndex", &SkinModel::clothesMaterialIndex).Range(0, 31).Field("hasRealColorsInSkin", &SkinModel::hasRealColorsInSkin);
}
