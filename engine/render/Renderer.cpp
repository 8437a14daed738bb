/*
 * Draws one frame: decides between the window and a reduced scene target, renders each live camera
 * there or into its own texture, then leaves the default framebuffer bound. For a camera,
 * RenderCamera builds the draw list, runs the shadow pass if needed, then draws opaque batches,
 * sky, transparent batches, particles and labels in that order. FrameUniforms carries the camera,
 * light and fog values from there to the draw calls. Both draw lists share one instance buffer, so
 * a list is uploaded just before its batches are drawn. Counts gather in stats_, which RenderFrame
 * publishes at its end.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/BlobShadowRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraTargets.h"
#include "engine/render/GpuInfo.h"
#include "engine/render/LabelRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderLayout.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"

namespace engine {

// The values one DrawBatches run sends to its program. The defaults work on their own: black
// light, fog off and shadowStrength 0, which also selects the scene program without the shadow
// map, so a pass sets only what it needs.
struct Renderer::FrameUniforms {
    Matrix4 viewProj{1.0f};
    Matrix4 lightViewProj{1.0f};
    Vector3 cameraPos{0};
    Vector3 lightDir{0, -1, 0};
    Vector3 lightColor{0};
    float shadowStrength = 0;
    float shadowSoftness = 1.5f;
    float shadowBias = 0.0015f;
    float shadowNormalOffset = 0.05f;
    float shadowTexel = 1.0f / 2048.0f;
    int shadowTaps = 9;
    Vector4 fog{0};
    Vector3 fogColor{0};
};

namespace {
// Written once at the end of RenderFrame, so code that reads it while a frame is being drawn sees
// the previous frame's figures.
RenderStats lastStats;
}  // namespace

const RenderStats& RenderStats::Last() { return lastStats; }
void RenderStats::SetLast(const RenderStats& s) { lastStats = s; }

namespace {
Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
Vector4 Rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

Renderer::Renderer()
    : depth_(std::make_unique<ShaderProgram>("Depth", shaders::kDepthVertex, shaders::kDepthFragment)),
      sky_(std::make_unique<ShaderProgram>("Sky", shaders::kSkyVertex, shaders::kSkyFragment)),
      particles_(std::make_unique<ParticleRenderer>()),
      labels_(std::make_unique<LabelRenderer>()),
      blobs_(std::make_unique<BlobShadowRenderer>()),
      instanceBuffer_(gl::NewBuffer()),
      emptyVao_(gl::NewVertexArray()) {}

Renderer::~Renderer() = default;

ShaderProgram& Renderer::SceneProgram(bool shadowMap) {
    std::unique_ptr<ShaderProgram>& program = shadowMap ? sceneWithMap_ : sceneWithoutMap_;
    if (!program) {
        const std::string fragment = std::string(shadowMap ? "#define SHADOW_MAP 1\n" : "#define SHADOW_MAP 0\n") +
                                     shaders::kSceneFragment;
        program = std::make_unique<ShaderProgram>(shadowMap ? "Scene" : "Scene without map", shaders::kSceneVertex,
                                                  fragment);
        // Uniforms are stored in the program object and glUniform writes to the one in use, so Use
        // comes first and the sampler units are set just once: 0 is where ApplyMaterial binds the
        // main texture, 1 where DrawBatches binds the shadow map.
        program->Use();
        glUniform1i(program->Uniform("uMainTex"), 0);
        glUniform1i(program->Uniform("uShadowMap"), 1);
    }
    return *program;
}

void Renderer::RenderFrame(int width, int height) {
    const auto start = std::chrono::steady_clock::now();
    stats_ = RenderStats{};
    defaultWidth_ = width;
    defaultHeight_ = height;
    const auto cameras = Camera::allCameras();
    const float scale = SceneTarget::ScaleFor(RenderSettings::sceneScale, GpuInfo::SoftwareRasteriser());
    const bool windowCameras = std::any_of(cameras.begin(), cameras.end(), [](const Camera* c) { return !c->targetTexture; });
    // The reduced target is worth its extra copy only when it is smaller than the window and some
    // camera draws to the window. The size checks also keep the divisions below away from zero.
    toSceneTarget_ = scale < 1.0f && windowCameras && width > 0 && height > 0;
    if (toSceneTarget_) {
        const glm::ivec2 size = SceneTarget::SizeFor({width, height}, scale);
        sceneTarget_.Begin(size);
        // Measured from the whole-pixel size chosen, not taken from scale, so viewports fit the
        // target. A 1080 x 1920 window with a 540 x 960 target gives 0.5 on both axes.
        sceneTargetScale_ = {static_cast<float>(size.x) / static_cast<float>(width),
                             static_cast<float>(size.y) / static_cast<float>(height)};
        stats_.sceneScale = scale;
    }
    if (cameras.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : cameras) {
        // A camera destroyed by an earlier camera's callbacks this frame is skipped.
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        RenderCamera(*c);
    }
    if (toSceneTarget_) {
        sceneTarget_.PresentTo({width, height});
        // Cleared before the label loop, because BindTarget and TargetRect read it: from here they
        // give the window itself and unscaled rectangles.
        toSceneTarget_ = false;
        for (Camera* c : labelCameras_) {
            if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            BindTarget(*c);
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
            DrawLabels(*c);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
    }
    labelCameras_.clear();
    // RenderSystem paints the overlays next, over the whole window: a scissor, viewport or depth
    // test left from the last camera could clip or hide them.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    RenderStats::SetLast(stats_);
}

// The camera's rectangle in pixels of the surface it draws on. Only window cameras on a reduced
// target are scaled: at 0.5, a rectangle at x 100 with width 400 becomes x 50 with width 200.
Rect Renderer::TargetRect(const Camera& camera) const {
    const Rect p = camera.pixelRect();
    if (camera.targetTexture || !toSceneTarget_) return p;
    const glm::vec2 k = sceneTargetScale_;
    return {p.x * k.x, p.y * k.y, p.width * k.x, p.height * k.y};
}

void Renderer::BindTarget(Camera& camera) {
    if (camera.targetTexture) camera.targetTexture->BindForDrawing();
    else glBindFramebuffer(GL_FRAMEBUFFER, toSceneTarget_ ? sceneTarget_.framebuffer() : 0);
    const Rect p = TargetRect(camera);
    // The origin is cut to a whole pixel and the size rounded to the nearest, so 10.7 starts at 10
    // and a width of 200.5 becomes 201. CopyDepth uses the same arithmetic and must stay in step.
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    const int w = static_cast<int>(p.width + 0.5f), h = static_cast<int>(p.height + 0.5f);
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor, so this keeps a camera's clear inside
    // its own rectangle.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
}

void Renderer::RenderCamera(Camera& camera) {
    ++stats_.cameras;
    FrameUniforms f;
    f.cameraPos = camera.transform()->position();
    f.viewProj = camera.viewProjectionMatrix();
    cameraList_.Build(f.viewProj, f.cameraPos, camera.cullingMask, DrawList::Purpose::Camera);
    // A camera that sees no mesh (the black background, the screens' camera) needs no shadows.
    const bool seesMeshes = !cameraList_.opaque.empty() || !cameraList_.transparent.empty();
    const Light* light = Light::main();
    const bool software = GpuInfo::SoftwareRasteriser();
    const bool blobs = ShadowMap::TechniqueFor(RenderSettings::shadowTechnique, software) == ShadowTechnique::Blob;
    // Shadows need a light that casts, a strength above 0 and something to fall on; blobs then
    // decides between the map and the soft discs drawn after the opaque batches.
    const bool shadows = light && seesMeshes && light->shadows != LightShadows::None && light->shadowStrength > 0;
    if (light) {
        f.lightDir = light->direction();
        f.lightColor = Rgb(light->color) * light->intensity;
        if (shadows && !blobs) {
            // Runs before BindTarget, since the pass binds its own framebuffer, and before the
            // camera's UploadInstances, since it overwrites the shared instance buffer.
            ShadowPass(camera, *light, f.lightViewProj);
            f.shadowStrength = light->shadowStrength;
            f.shadowSoftness = light->shadows == LightShadows::Soft ? 1.5f : 0.0f;
            f.shadowBias = light->shadowBias;
            // Read after ShadowPass, which picks the map's size for this camera. A 2048 map gives
            // about 0.00049 per texel.
            f.shadowTexel = 1.0f / static_cast<float>(shadowMap_.resolution());
            f.shadowTaps = ShadowMap::FilterTapsFor(software);
        }
    }
    if (RenderSettings::fog)
        f.fog = {RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, 1.0f, 0.0f};
    f.fogColor = Rgb(RenderSettings::EffectiveFogColor());

    BindTarget(camera);
    // glClear also obeys the depth and colour masks, so they are opened before it; with the depth
    // mask off the old depth would remain.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Color bg = camera.clearFlags == CameraClearFlags::Skybox ? RenderSettings::EffectiveFogColor()
                                                                    : camera.backgroundColor;
    // A render target keeps the clear colour's alpha, so a preview can stand on a screen with no box.
    glClearColor(bg.r, bg.g, bg.b, camera.targetTexture ? bg.a : 1.0f);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }

    stats_.renderers += cameraList_.renderersSeen;
    UploadInstances(cameraList_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    DrawBatches(cameraList_, cameraList_.opaque, f, false);
    if (shadows && blobs)
        stats_.blobShadows += blobs_->Draw(camera, light->shadowStrength, light->shadowDistance, f.fog, f.fogColor);
    if (camera.depthTextureMode == DepthTextureMode::Depth) CopyDepth(camera);
    if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky(camera, f);

    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in a render target. A source alpha of 0.5
    // over an empty 0 stores 0.5; with GL_SRC_ALPHA for alpha as well it would store 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawBatches(cameraList_, cameraList_.transparent, f, false);
    const ParticleRenderer::Result pr = particles_->Draw(camera, f.fog, f.fogColor);
    stats_.particles += pr.particles;
    stats_.drawCalls += pr.drawCalls;
    stats_.triangles += pr.particles * 2;
    if (!camera.targetTexture) {
        // Text drawn small and stretched goes soft: on a scene target the labels wait for the window.
        if (toSceneTarget_) labelCameras_.push_back(&camera);
        else DrawLabels(camera);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glFrontFace(GL_CW);
    if (camera.targetTexture) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::DrawLabels(Camera& camera) {
    const LabelRenderer::Result lr = labels_->Draw(camera);
    stats_.labels += lr.labels;
    stats_.drawCalls += lr.drawCalls;
    stats_.triangles += lr.triangles;
}

void Renderer::ShadowPass(Camera& camera, const Light& light, Matrix4& lightViewProj) {
    ++stats_.shadowPasses;
    const Rect view = TargetRect(camera);
    // The map's resolution follows the longer side of the picture in pixels, after any scene
    // scaling: a 540 x 960 rectangle passes on 960.
    const int longer = static_cast<int>(std::max(view.width, view.height) + 0.5f);
    shadowMap_.BindForDrawing(ShadowMap::ResolutionFor(light.shadowResolution, longer, GpuInfo::SoftwareRasteriser()));
    lightViewProj = shadowMap_.Fit(camera, light);
    shadowList_.Build(lightViewProj, camera.transform()->position(), camera.cullingMask,
                      DrawList::Purpose::ShadowCasters);
    stats_.shadowCasters += shadowList_.renderersSeen;
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces cast, so open shapes (planes, wedges seen from below) still throw shadows.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on steep faces, so a lit surface does not
    // shadow itself.
    glPolygonOffset(1.5f, 2.0f);
    UploadInstances(shadowList_);
    FrameUniforms f;
    f.viewProj = lightViewProj;
    DrawBatches(shadowList_, shadowList_.opaque, f, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Sends a whole list in one go; batches then find their records by firstInstance. Capacity grows
// to twice the need with a floor of 64 KiB: from empty, 10,000 bytes allocate 65,536, and a later
// 70,000 grows that to 140,000.
void Renderer::UploadInstances(const DrawList& list) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.get());
    const std::size_t bytes = list.instances.size() * sizeof(InstanceData);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max<std::size_t>(bytes * 2, 64 * 1024);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for the previous pass.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.instances.data());
}

// glDrawElementsInstanced has no first-instance argument, so the attribute pointers are moved to
// the batch's first record instead. They are stored in the bound vertex array and take the buffer
// bound at the time, so the mesh must be bound before this call.
void Renderer::BindInstances(std::size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.get());
    const std::size_t base = firstInstance * sizeof(InstanceData);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    // A 4 x 4 matrix fills four slots, one per 16-byte column: slot 5 reads column 2, 32 bytes
    // into model. The divisor of 1 steps once per instance rather than per vertex.
    for (unsigned i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(attrib::kModel0 + i);
        glVertexAttribPointer(attrib::kModel0 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(InstanceData, model) + i * sizeof(Vector4)));
        glVertexAttribDivisor(attrib::kModel0 + i, 1);
    }
    for (unsigned i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(attrib::kNormal0 + i);
        glVertexAttribPointer(attrib::kNormal0 + i, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(InstanceData, normal0) + i * sizeof(glm::vec3)));
        glVertexAttribDivisor(attrib::kNormal0 + i, 1);
    }
}

// Writes to scene_, which DrawBatches must already have chosen and put to use.
void Renderer::ApplyMaterial(const Material& m, bool receiveShadows, const FrameUniforms& f) {
    const std::string& shader = m.shader();
    const int mode = shader == "Gradient" ? 2 : ((shader == "Lit" || shader == "Sail") ? 0 : 1);
    glUniform1i(scene_->Uniform("uMode"), mode);
    glUniform4fv(scene_->Uniform("uColor"), 1, glm::value_ptr(Rgba(m.GetColor("_Color"))));
    if (mode == 2) {
        glUniform4fv(scene_->Uniform("uColorMin"), 1, glm::value_ptr(Rgba(m.GetColor("_ColorMin"))));
        glUniform4fv(scene_->Uniform("uColorMax"), 1, glm::value_ptr(Rgba(m.GetColor("_ColorMax"))));
        glUniform2f(scene_->Uniform("uGradientRange"), m.GetFloat("_GradientMin"), m.GetFloat("_GradientMax"));
    }
    glUniform3fv(scene_->Uniform("uEmission"), 1, glm::value_ptr(Rgb(m.GetColor("_EmissionColor"))));
    glUniform1f(scene_->Uniform("uGlossiness"), m.GetFloat("_Glossiness"));
    glUniform1f(scene_->Uniform("uFlat"), m.GetFloat("_Flat"));
    // Zero strength turns shadows off for this material alone, while the program and its bound map
    // stay the same.
    glUniform1f(scene_->Uniform("uShadowStrength"), receiveShadows ? f.shadowStrength : 0.0f);
    if (shader == "Sail") {
        const Vector4 pivot = m.GetVector("_SailPos");
        glUniform4f(scene_->Uniform("uSail"), m.GetFloat("_SailX"), 0.0f, m.GetFloat("_SailZ"), m.GetFloat("_ShouldAnimateOnGround"));
        glUniform3f(scene_->Uniform("uSailPos"), pivot.x, pivot.y, pivot.z);
        glUniform1f(scene_->Uniform("uTime"), static_cast<float>(Time::time));
    } else {
        // Uniform values outlast the draw, so without this the previous Sail material's numbers
        // would carry over to the next one.
        glUniform4f(scene_->Uniform("uSail"), 0.0f, 0.0f, 0.0f, 0.0f);
    }
    const Vector2 scale = m.GetTextureScale("_MainTex"), offset = m.GetTextureOffset("_MainTex");
    glUniform4f(scene_->Uniform("uMainTexST"), scale.x, scale.y, offset.x, offset.y);
    auto tex = m.GetTexture("_MainTex");
    if (!tex) tex = Texture::Get("white");
    tex->Bind(0);
}

// The batches' firstInstance values point into the instance buffer, so their list must be the one
// uploaded last. With depthOnly just the view matrix is sent and materials are skipped, which
// leaves culling as the caller set it.
void Renderer::DrawBatches(const DrawList& list, const std::vector<DrawBatch>& batches, const FrameUniforms& f,
                           bool depthOnly) {
    (void)list;
    if (!depthOnly) scene_ = &SceneProgram(f.shadowStrength > 0);
    ShaderProgram& program = depthOnly ? *depth_ : *scene_;
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(f.viewProj));
    if (!depthOnly) {
        glUniformMatrix4fv(scene_->Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(f.lightViewProj));
        glUniform3fv(scene_->Uniform("uCameraPos"), 1, glm::value_ptr(f.cameraPos));
        glUniform3fv(scene_->Uniform("uLightDir"), 1, glm::value_ptr(f.lightDir));
        glUniform3fv(scene_->Uniform("uLightColor"), 1, glm::value_ptr(f.lightColor));
        const float ai = RenderSettings::ambientIntensity;
        glUniform3fv(scene_->Uniform("uAmbientSky"), 1, glm::value_ptr(Rgb(RenderSettings::ambientSkyColor) * ai));
        glUniform3fv(scene_->Uniform("uAmbientGround"), 1, glm::value_ptr(Rgb(RenderSettings::ambientGroundColor) * ai));
        glUniform1f(scene_->Uniform("uShadowSoftness"), f.shadowSoftness);
        glUniform1i(scene_->Uniform("uShadowTaps"), f.shadowTaps);
        glUniform2f(scene_->Uniform("uShadowTexel"), f.shadowTexel, f.shadowTexel);
        glUniform1f(scene_->Uniform("uShadowBias"), f.shadowBias);
        glUniform1f(scene_->Uniform("uShadowNormalOffset"), f.shadowNormalOffset);
        glUniform4fv(scene_->Uniform("uFog"), 1, glm::value_ptr(f.fog));
        glUniform3fv(scene_->Uniform("uFogColor"), 1, glm::value_ptr(f.fogColor));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
    }
    // The null start makes the first batch apply its material. After that, state is sent again
    // only when the material or the receive flag differs from the batch before, so neighbours that
    // share both save the uniform calls.
    const Material* current = nullptr;
    bool currentReceive = true;
    for (const DrawBatch& b : batches) {
        if (!depthOnly && (b.material.get() != current || b.receiveShadows != currentReceive)) {
            ApplyMaterial(*b.material, b.receiveShadows, f);
            current = b.material.get();
            currentReceive = b.receiveShadows;
            // Double-sided look for see-through things (flags, glass) costs nothing extra.
            if (b.material->transparent) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
        }
        // Our front faces wind clockwise on screen (the z flip); mirrored objects wind the other way.
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        b.mesh->Bind();
        BindInstances(static_cast<std::size_t>(b.firstInstance));
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.mesh->indices.size()), GL_UNSIGNED_INT, nullptr,
                                b.instanceCount);
        ++stats_.drawCalls;
        stats_.triangles += b.mesh->triangleCount() * b.instanceCount;
    }
    // The element buffer binding is part of a vertex array, so leaving a mesh's array bound would
    // let a later buffer bind alter it.
    glBindVertexArray(0);
}

// Draws a single triangle with no vertex buffers, coloured from the sky material. The inverse of
// viewProj takes clip space back to world space. Depth writes are off meanwhile, so the sky leaves
// the depth of the opaque batches as it was.
void Renderer::DrawSky(const Camera& camera, const FrameUniforms& f) {
    const auto sky = RenderSettings::Sky();
    sky_->Use();
    const Matrix4 inv = glm::inverse(f.viewProj);
    glUniformMatrix4fv(sky_->Uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky_->Uniform("uCameraPos"), 1, glm::value_ptr(f.cameraPos));
    glUniform3fv(sky_->Uniform("uSkyColor1"), 1, glm::value_ptr(Rgb(sky->GetColor("_SkyColor1"))));
    glUniform3fv(sky_->Uniform("uSkyColor2"), 1, glm::value_ptr(Rgb(sky->GetColor("_SkyColor2"))));
    glUniform3fv(sky_->Uniform("uSkyColor3"), 1, glm::value_ptr(Rgb(sky->GetColor("_SkyColor3"))));
    glUniform1f(sky_->Uniform("uSkyExponent"), sky->HasProperty("_SkyExponent") ? sky->GetFloat("_SkyExponent") : 1.5f);
    glUniform4fv(sky_->Uniform("uSunColor"), 1, glm::value_ptr(Rgba(sky->GetColor("_SunColor"))));
    glUniform1f(sky_->Uniform("uSunSize"), sky->GetFloat("_SunSize"));
    glUniform3fv(sky_->Uniform("uLightDir"), 1, glm::value_ptr(f.lightDir));
    (void)camera;
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // The core profile refuses to draw with no vertex array bound, even when no attribute is read.
    glBindVertexArray(emptyVao_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
    ++stats_.triangles;
}

void Renderer::CopyDepth(Camera& camera) {
    const Rect p = TargetRect(camera);
    const int w = static_cast<int>(p.width + 0.5f), h = static_cast<int>(p.height + 0.5f);
    if (w <= 0 || h <= 0) return;
    CameraTargets& t = camera.targets();
    // The texture and framebuffer are kept in the camera's targets and remade only when the
    // rounded size changes, so a steady view does not allocate each frame.
    if (!t.depthFbo || t.width != w || t.height != h) {
        t.width = w;
        t.height = h;
        t.depthTexture = GlTexture(gl::NewTexture());
        glBindTexture(GL_TEXTURE_2D, t.depthTexture.get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        t.depthFbo = GlFramebuffer(gl::NewFramebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.depthFbo.get());
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, t.depthTexture.get(), 0);
        // There is no colour attachment, so colour output is switched off; older GL versions call
        // the framebuffer incomplete otherwise.
        glDrawBuffer(GL_NONE);
    }
    GLint drawFbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.depthFbo.get());
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    glDisable(GL_SCISSOR_TEST);  // the scissor would clip the copy's destination
    // GL accepts only GL_NEAREST when depth or stencil is copied.
    glBlitFramebuffer(x, y, x + w, y + h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
}

}  // namespace engine
