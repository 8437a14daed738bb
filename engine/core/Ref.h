#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

/// A reference to a scene object or component that reads as none once its target is destroyed.
/// Keep Refs, not raw pointers, in anything that lives longer than one frame.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(static_cast<T*>(other.Get()));
    }

    void Reset(T* target = nullptr) {
        if (target && !target->IsDestroyed()) {
            ptr_ = target;
            handle_ = target->Handle();
        } else {
            ptr_ = nullptr;
            handle_.reset();
        }
    }

    T* Get() const { return (handle_ && handle_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    // An exact match for a plain pointer too: clang otherwise also weighs the built-in pointer
    // comparison through operator T*() and calls the pair ambiguous.
    friend bool operator==(const Ref& a, T* b) { return a.Get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace engine
