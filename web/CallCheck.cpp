// Run by tools/web/smoke under node: the web build's code generation hands structs passed by value
// on whole. A forwarded call that passes them on the stack as a tail call leaves their copies in a
// freed frame, where the callee's own locals overwrite them (the camera's glide once arrived at a
// rotation with another rotation's field in it, and the scene stood on its head).
#include <cstdio>

namespace {

struct Rotation {
    float x, y, z, w;
};
struct Pose {
    char name[60];
    int id;
    Rotation from, to;
};

__attribute__((noinline)) float Use(Pose pose, Rotation from, Rotation to) {
    volatile float scratch[16] = {};  // the callee's own stack use, where the copies would lie
    scratch[0] = 1.0f;
    return pose.id + from.x + to.x + to.w + scratch[0] - 1.0f;
}

// The same shape as the game's tweens: each level hands its by-value arguments on.
__attribute__((noinline)) float ForwardTwice(Pose pose, Rotation from, Rotation to) { return Use(pose, from, to); }
__attribute__((noinline)) float Forward(Pose pose, Rotation from, Rotation to) { return ForwardTwice(pose, from, to); }

}  // namespace

int main() {
    const Rotation from{0.25f, 0.0f, 0.0f, 0.5f}, to{2.0f, 0.0f, 0.0f, 4.0f};
    const Pose pose{{}, 100, from, to};
    const float got = Forward(pose, from, to), want = 100.0f + 0.25f + 2.0f + 4.0f;
    if (got != want) {
        std::printf("call check: FAIL (a by-value argument arrived as %g, not %g)\n", got, want);
        return 1;
    }
    std::printf("call check: ok\n");
    return 0;
}
