#pragma once
#include <cstdint>

namespace engine {

/// A scene object's layer. It reads and assigns like an int; every change of any object's layer
/// bumps one counter, so a system that files objects by layer (the physics world's query lists)
/// knows when to look again instead of comparing every object each frame.
class ObjectLayer {
public:
    ObjectLayer(int value = 0) : value_(value) {}  // NOLINT: an int in all but the counting
    ObjectLayer(const ObjectLayer& other) : value_(other.value_) {}
    ObjectLayer& operator=(int value) {
        if (value != value_) {
            value_ = value;
            ++changes_;
        }
        return *this;
    }
    ObjectLayer& operator=(const ObjectLayer& other) { return *this = other.value_; }
    operator int() const { return value_; }  // NOLINT

    /// How many times any object's layer has changed so far.
    static std::uint64_t changes() { return changes_; }

private:
    int value_;
    static inline std::uint64_t changes_ = 0;
};

}  // namespace engine
