/*
 * Carries a knocked-loose part from its carrier down to the ground. A drop reparents it, starts it
 * upwards and turns on its frame hooks; each update then adds acceleration and steps the part
 * along its own down axis until a box sweep meets a platform. Landing turns the collider back on,
 * lets the part be picked up again and takes it off the hooks, so a resting part needs no updates.
 */
#include "game/assembly/VehicleItem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/assembly/GoldItem.h"

namespace kitrace {

void VehicleItem::pickedUp() {
    if (boxCollider) boxCollider->SetEnabled(false);
    if (ItemPickedUp.empty()) return;
    // Only the first pick-up notifies: the handlers are dropped before they run, so a handler
    // that drops the part again cannot call itself.
    auto handlers = std::move(ItemPickedUp);
    ItemPickedUp.clear();
    for (auto& handler : handlers)
        if (handler) handler();
}

bool VehicleItem::IsGoldItem() const { return sceneObject()->GetComponent<GoldItem>() != nullptr; }

void VehicleItem::DropItem() {
    if (boxCollider) boxCollider->SetEnabled(false);
    transform()->SetParent(dropParent.Get(), true);
    isFalling = true;
    // Speed counts along the down axis, so a negative start makes the part rise: with the default
    // 10 up and 20 of acceleration it climbs for about 0.5 s before it falls.
    gravity = -dropSettings.popUpSpeed;
    engine::Engine::Current().SetFrameHooks(this, true);
}

void VehicleItem::Update() {
    if (!isFalling) return;
    const float dt = engine::Time::deltaTime;
    gravity += dropSettings.fallAcceleration * dt;
    const float step = gravity * dt;
    const engine::Vector3 down = -transform()->up();
    float hitDistance = 0.0f;
    // The sweep covers this frame's step before the part moves, so a long step ends at the
    // platform instead of beyond it.
    if (CheckForGround(step, hitDistance)) {
        transform()->SetPosition(transform()->position() + down * hitDistance);
        isFalling = false;
        if (boxCollider) boxCollider->SetEnabled(true);
        CanBePickedUp = true;
        engine::Engine::Current().SetFrameHooks(this, false);
        return;
    }
    transform()->SetPosition(transform()->position() + down * step);
}

bool VehicleItem::CheckForGround(float distance, float& hitDistance) const {
    if (distance <= 0.0f) return false;  // still rising
    const int platformLayer = engine::LayerMask::NameToLayer("Platform");
    auto hits = engine::Physics::BoxCastAll(transform()->position(), engine::Vector3(1.0f, carItemHeight, 1.0f),
                                            -transform()->up(), transform()->rotation(), distance, engine::LayerMask::kEverything,
                                            engine::QueryTriggerInteraction::Collide, nullptr, engine::QuerySync::Poses);
    // Hits on other layers are skipped below, so sorting by distance makes the first platform
    // found the nearest one.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    for (const auto& hit : hits) {
        const engine::SceneObject* o = hit.sceneObject();
        if (o && o->layer == platformLayer) {
            hitDistance = hit.distance;
            return true;
        }
    }
    return false;
}

}  // namespace kitrace

using kitrace::VehicleItem;
ENGINE_COMPONENT(VehicleItem, engine::Component) {
    b.Field("boxCollider", &VehicleItem::boxCollider)
        .Field("VehicleType", &VehicleItem::VehicleType)
        .Field("CanBePickedUp", &VehicleItem::CanBePickedUp)
        .Field("carItemHeight", &VehicleItem::carItemHeight).Range(0, 10);
}
