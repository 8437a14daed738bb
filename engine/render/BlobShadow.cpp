/*
 * Lists each BlobShadow in InstanceList from construction to destruction, and registers its three
 * fields with their ranges.
 */
#include "engine/render/BlobShadow.h"

#include "engine/core/Reflect.h"
#include "engine/render/InstanceList.h"

namespace engine {

BlobShadow::BlobShadow() { InstanceList<BlobShadow>::Add(this); }
// Without this the list would keep a pointer to a destroyed object.
BlobShadow::~BlobShadow() { InstanceList<BlobShadow>::Remove(this); }

}  // namespace engine

using engine::BlobShadow;
ENGINE_COMPONENT(BlobShadow, engine::Component) {
    b.Field("radius", &BlobShadow::radius).Range(0, 100);
    b.Field("strength", &BlobShadow::strength).Range(0, 1);
    b.Field("fadeHeight", &BlobShadow::fadeHeight).Range(0.1, 1000);
}
