#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// Shared liveness record of an engine object. Refs hold it so they can tell a destroyed
/// object from a live one without touching the (possibly freed) object itself.
struct ObjectHandle {
    bool alive = true;
};

/// Base of scene objects and components: identity, name and destroyed state.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t GetInstanceID() const { return id_; }
    /// True once Destroy was called on this object (or an owner); the memory is freed at the end of the frame.
    bool IsDestroyed() const { return destroyed_; }
    const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }

protected:
    void MarkDestroyed() {
        destroyed_ = true;
        handle_->alive = false;
    }

private:
    std::uint64_t id_;
    std::shared_ptr<ObjectHandle> handle_;
    bool destroyed_ = false;  ///< mirrors the handle, without the indirection on hot paths
};

}  // namespace engine
