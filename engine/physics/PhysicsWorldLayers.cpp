// PhysicsWorld's colliders filed by layer: a query whose mask selects few of them scans those.
#include <algorithm>
#include <bit>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void PhysicsWorld::FileByLayer(Collider* c) {
    const int layer = c->sceneObject()->layer;
    if (layer < 0 || layer > 31) return;  // no mask selects it
    byLayer_[static_cast<std::size_t>(layer)].push_back(c);
    c->body_->listedLayer = layer;
}

void PhysicsWorld::UnfileByLayer(Collider* c) {
    int& listed = c->body_->listedLayer;
    if (listed >= 0) std::erase(byLayer_[static_cast<std::size_t>(listed)], c);
    listed = -1;
}

const std::vector<Collider*>* PhysicsWorld::FewOnLayers(int mask) {
    if (mask == -1) return nullptr;
    if (layersFiled_ != ObjectLayer::changes()) {
        // Some object changed layer since: refile the colliders whose layer is not their list's.
        for (Collider* c : colliders_)
            if (c->sceneObject()->layer != c->body_->listedLayer) {
                UnfileByLayer(c);
                FileByLayer(c);
            }
        layersFiled_ = ObjectLayer::changes();
    }
    const auto selected = static_cast<unsigned>(mask);
    if (selected == 0) {
        onLayers_.clear();
        return &onLayers_;
    }
    if ((selected & (selected - 1)) == 0) {  // one layer: its list as it is
        const std::vector<Collider*>& list = byLayer_[static_cast<std::size_t>(std::countr_zero(selected))];
        return list.size() * 4 > colliders_.size() ? nullptr : &list;
    }
    std::size_t count = 0;
    for (unsigned bits = selected; bits; bits &= bits - 1)
        count += byLayer_[static_cast<std::size_t>(std::countr_zero(bits))].size();
    // A list entry costs about a broadphase node; the tree walks several per collider it reports.
    if (count * 4 > colliders_.size()) return nullptr;
    onLayers_.clear();
    for (unsigned bits = selected; bits; bits &= bits - 1) {
        const std::vector<Collider*>& list = byLayer_[static_cast<std::size_t>(std::countr_zero(bits))];
        onLayers_.insert(onLayers_.end(), list.begin(), list.end());
    }
    return &onLayers_;
}

}  // namespace engine
