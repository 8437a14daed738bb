#pragma once
#include <string>

#include "engine/core/Reflect.h"

namespace engine {

/// A picture shown by an Image: a PNG under assets/sprites (by name, "Coin" for
/// assets/sprites/Coin.png) or one of the built-in vector shapes ("shape:circle", "shape:star",
/// "shape:triangle", "shape:check", "shape:cross", "shape:play", "shape:square", "shape:diamond",
/// "shape:hexagon", "shape:gear", "shape:heart", "shape:lock"). Empty means none.
struct Sprite {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
    bool IsShape() const { return name.rfind("shape:", 0) == 0; }
    std::string ShapeName() const { return IsShape() ? name.substr(6) : std::string(); }
};

/// Read from data as the sprite's name, "@sprites/Name" or "Name"; null for none.
template <> struct Codec<Sprite> {
    static void Read(Sprite& out, const Json& j, LoadContext& ctx);
    static Json Write(const Sprite& v) { return v.name.empty() ? Json() : Json(v.name); }
};

}  // namespace engine
