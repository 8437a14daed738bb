/*
 * Postpones mipmap generation while a flag is set, keeping the textures concerned in a queue.
 * Turning the flag off works through the queue, so that call needs a current GL context whenever
 * something waits. Each entry remembers its context generation, because a texture name means
 * nothing in another context.
 */
#include "engine/render/DeferredMips.h"

#include <algorithm>
#include <vector>

#include "engine/render/GlObject.h"

namespace engine {

namespace {
struct Waiting {
    GLuint texture;
    unsigned generation;  ///< the context that made it; a later one never saw the name
    GLint minFilter;
};
bool deferring = false;
std::vector<Waiting>& Queue() {
    static std::vector<Waiting> queue;
    return queue;
}

void MakeLevels(GLint minFilter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
}
}  // namespace

void DeferredMips::SetDeferring(bool on) {
    deferring = on;
    if (on) return;
    auto& queue = Queue();
    if (queue.empty()) return;
    // The flush binds each texture in turn, so the caller's binding is saved here and put back at
    // the end.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    for (const Waiting& w : queue) {
        if (w.generation != GlContextState::Generation()) continue;
        glBindTexture(GL_TEXTURE_2D, w.texture);
        MakeLevels(w.minFilter);
    }
    queue.clear();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

bool DeferredMips::Deferring() { return deferring; }

void DeferredMips::Generate(GLuint texture, GLint minFilter) {
    if (!deferring) {
        MakeLevels(minFilter);
        return;
    }
    // With the maximum level at 0 the base level alone makes the texture complete. MakeLevels has
    // to raise the limit again first, as glGenerateMipmap fills levels only up to it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    Queue().push_back({texture, GlContextState::Generation(), minFilter});
}

void DeferredMips::Forget(GLuint texture) {
    auto& queue = Queue();
    const unsigned generation = GlContextState::Generation();
    std::erase_if(queue, [&](const Waiting& w) { return w.texture == texture && w.generation == generation; });
}

std::size_t DeferredMips::Pending() { return Queue().size(); }

}  // namespace engine
