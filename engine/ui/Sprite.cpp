/*
 * Reads a sprite name from data and checks it while loading, so a misspelt shape or a missing
 * picture is reported there and not when it is drawn. Shape names are checked against a fixed
 * list, other names against the assets folder.
 */
#include "engine/ui/Sprite.h"

#include <array>

#include "engine/assets/Assets.h"

namespace engine {

void Codec<Sprite>::Read(Sprite& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) { out.name.clear(); return; }
    if (!j.is_string()) ctx.Fail("a sprite name (\"@sprites/Name\", \"shape:circle\") or null");
    std::string name = j.get<std::string>();
    // Drops the nine characters of the prefix: "@sprites/Coin" becomes "Coin". A bare prefix
    // leaves an empty name, which skips the file checks and means no sprite.
    if (name.rfind("@sprites/", 0) == 0) name = name.substr(9);
    Sprite s{name};
    if (s.IsShape()) {
        static const std::array<const char*, 12> shapes = {"circle",  "star",    "triangle", "check", "cross", "play",
                                                           "square",  "diamond", "hexagon",  "gear",  "heart", "lock"};
        const std::string shape = s.ShapeName();
        if (std::find(shapes.begin(), shapes.end(), shape) == shapes.end())
            ctx.Fail("one of the shapes circle, star, triangle, check, cross, play, square, diamond, hexagon, gear, heart, lock");
    } else if (!name.empty() && !Assets::IsInsideRoot("sprites/" + name + ".png")) {
        ctx.Fail("a sprite inside the assets folder (\"" + name + "\" leaves it)");
    } else if (!name.empty() && !Assets::Exists("sprites/" + name + ".png")) {
        ctx.Fail("a sprite that exists (no file sprites/" + name + ".png)");
    }
    out = std::move(s);
}

}  // namespace engine
