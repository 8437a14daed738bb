#pragma once
#include <memory>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/GlObject.h"

namespace engine {

class Camera;
class ShaderProgram;

/// Draws the world labels a camera sees as screen-space text, far ones first, in one call.
class LabelRenderer {
public:
    LabelRenderer();
    ~LabelRenderer();
    struct Result {
        int labels = 0;
        int drawCalls = 0;
        int triangles = 0;
    };
    Result Draw(const Camera& camera);

private:
    struct TextVertex {
        Vector2 position;
        Vector4 color;
        Vector2 uv;
    };
    std::unique_ptr<ShaderProgram> program_;
    GlVertexArray vao_;
    GlBuffer vbo_;
    std::vector<TextVertex> vertices_;
};

}  // namespace engine
