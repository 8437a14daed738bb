#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/assembly/VehicleItem.h"

namespace kitrace {

/// One part slot on a vehicle. The vehicle fills Item when it accepts a part.
class VehicleItemPosition : public engine::Component {
public:
    /// The vehicle's object; the vehicle base reaches its Vehicle component through it.
    engine::Ref<engine::SceneObject> vehicle;
    engine::Ref<VehicleItem> Item;

    bool WantsFrameHooks() const override { return false; }
    void Initialize(engine::SceneObject* initVehicle) { vehicle = initVehicle; }
    /// A part that died with its vehicle leaves the slot empty.
    bool HasItem() const { return static_cast<bool>(Item); }
};

}  // namespace kitrace
