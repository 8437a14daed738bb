/*
 * Turns the boat's speed into one bend factor and hands it to the sails. ExtendedInitialize
 * records where the pivot rests, each placed part adds a material to sailMaterials, and the late
 * step then moves the pivot and writes its position and the bend into every material in that list.
 */
#include "game/vehicles/SailBoat.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/course/WaterObjectAnimator.h"

namespace kitrace {

using engine::Vector3;

namespace {
// Shared by every sailing boat and read by the sail shader.
const std::string kSailPos = "_SailPos";
const std::string kSailX = "_SailX";
const std::string kSailZ = "_SailZ";
const std::string kAnimateOnGround = "_ShouldAnimateOnGround";
}  // namespace

// The rest position must be read before the first late step, which places the pivot relative to
// it.
void SailBoat::ExtendedInitialize() {
    driving.minSpeed = sailing.minSpeed;
    if (sailPivot) sailPivotStartPos = sailPivot->transform()->localPosition();
}

void SailBoat::ExtendedPutVehicleItemOn(VehicleItem* vehicleItem) {
    if (!vehicleItem) return;
    engine::MeshRenderer* renderer = vehicleItem->sceneObject()->GetComponentInChildren<engine::MeshRenderer>(true);
    if (!renderer || renderer->GetMaterials().empty() || !renderer->GetMaterials().front()) return;
    // The bend is written per material, so without a copy it would also show on whatever else
    // shares this one. Only the renderer's first material is copied.
    auto copy = std::make_shared<engine::Material>(*renderer->GetMaterials().front());
    renderer->SetSharedMaterial(copy);
    // Lying on the ground the sail flutters; on the mast it follows the boat instead.
    copy->SetFloat(kAnimateOnGround, 0.0f);
    sailMaterials.push_back(copy);
}

// At 16 of 32 units/s the bend is 0.5 and the pivot sits 0.5 units back along z. Speed may include
// a boost, and nothing here caps the result: 48 of 32 gives 1.5.
void SailBoat::ExtendedLateUpdateTick() {
    sailBendFactor = driving.maxSpeed > 0.0f ? Speed / driving.maxSpeed : 0.0f;
    if (!sailPivot) return;
    engine::Transform* pivot = sailPivot->transform();
    // Always offset from the rest position, not the current one, so the slide cannot add up over
    // frames. The world position is read afterwards, so the sails get the moved pivot.
    pivot->SetLocalPosition(sailPivotStartPos - Vector3(0.0f, 0.0f, sailing.pivotTravel) * sailBendFactor);
    const Vector3 world = pivot->position();
    for (const auto& material : sailMaterials)
        if (material) ApplyBend(*material, world, sailBendFactor);
}

void SailBoat::ApplyBend(engine::Material& material, const Vector3& pivotWorld, float bend) {
    material.SetVector(kSailPos, engine::Vector4(pivotWorld, 0.0f));
    material.SetFloat(kSailX, bend);
    material.SetFloat(kSailZ, bend);
}

}  // namespace kitrace

using kitrace::SailBoat;
ENGINE_COMPONENT(SailBoat, kitrace::Vehicle) {
    b.Field("waterObjectAnimator", &SailBoat::waterObjectAnimator)
        .Field("sailPivot", &SailBoat::sailPivot)
        .Field("sailMaterials", &SailBoat::sailMaterials);
}
