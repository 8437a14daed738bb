/*
 * Numbers objects from 1 and marks their shared handle dead on destruction.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
std::uint64_t nextObjectId = 1;
}

Object::Object() : id_(nextObjectId++), handle_(std::make_shared<ObjectHandle>()) {}

Object::~Object() { handle_->alive = false; }

}  // namespace engine
