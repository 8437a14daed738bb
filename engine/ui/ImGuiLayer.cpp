#include "engine/ui/ImGuiLayer.h"

#include <algorithm>

#include <cstdint>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "engine/core/Time.h"
#include "engine/ui/DebugConsole.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/ScreenSettle.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
/// Keeps the UI's ImGui context current for one call, restoring whichever was before.
struct ContextScope {
    ImGuiContext* previous;
    explicit ContextScope(ImGuiContext* c) : previous(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(c); }
    ~ContextScope() { if (previous) ImGui::SetCurrentContext(previous); }
};
// The glyphs as one channel, read as white with the coverage for alpha: a quarter of the
// backend's RGBA copy in the driver, and no CPU copy kept once uploaded (the atlas keeps the
// glyphs' places, which is all that measuring and drawing text needs).
GLuint UploadAlphaAtlas(ImFontAtlas& atlas) {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
    // WebGL 2 has no swizzle: white and the coverage as luminance-alpha, half the RGBA copy.
    std::vector<unsigned char> la(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 2, 255);
    for (std::size_t i = 0; i < la.size() / 2; ++i) la[2 * i + 1] = pixels[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, w, h, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, la.data());
#else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(tex)));
    atlas.ClearTexData();
    return tex;
}
}  // namespace

ImGuiLayer::~ImGuiLayer() {
    ContextScope scope(ui_.imguiContext());
    if (sdlStarted_) ImGui_ImplSDL2_Shutdown();
    // GL objects can only go while a context is current; otherwise they went with it.
    if (glStarted_ && SDL_GL_GetCurrentContext()) {
        DeleteFontTextures();
        ImGui_ImplOpenGL3_Shutdown();
    }
}

void ImGuiLayer::SyncFontTextures() {
    const auto atlases = ui_.fonts().Atlases();
    for (auto it = fontTextures_.begin(); it != fontTextures_.end();) {
        const bool alive = std::any_of(atlases.begin(), atlases.end(), [&](const auto& a) { return a.first == it->first; });
        if (alive) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second);
        it = fontTextures_.erase(it);
    }
    for (const auto& [serial, atlas] : atlases)
        if (!fontTextures_.contains(serial)) fontTextures_[serial] = UploadAlphaAtlas(*atlas);
}

void ImGuiLayer::DeleteFontTextures() {
    for (const auto& [serial, texture] : fontTextures_) glDeleteTextures(1, &texture);
    fontTextures_.clear();
}

void ImGuiLayer::StartBackends() {
    if (!glStarted_) {
#ifdef __EMSCRIPTEN__
        ImGui_ImplOpenGL3_Init("#version 300 es");
#else
        ImGui_ImplOpenGL3_Init("#version 330 core");
#endif
        glStarted_ = true;
    }
    if (!sdlStarted_) {
        if (SDL_Window* w = SDL_GL_GetCurrentWindow()) {
            ImGui_ImplSDL2_InitForOpenGL(w, SDL_GL_GetCurrentContext());
            sdlStarted_ = true;
        }
    }
}

void ImGuiLayer::NewFrame(int fbW, int fbH) {
    ImGuiIO& io = ImGui::GetIO();
    FontLibrary& fonts = ui_.fonts();
    fonts.SetConsoleFontSize(16.0f * std::max(1.0f, static_cast<float>(fbH) / 960.0f));
    if (fonts.NeedsRebuild()) fonts.Rebuild();
    ImGui_ImplOpenGL3_NewFrame();
    if (!deviceObjects_) {
        // The backend made its own RGBA texture of the atlas with its other objects; ours replaces it.
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        DeleteFontTextures();
    }
    deviceObjects_ = true;
    SyncFontTextures();
    if (sdlStarted_) {
        for (const int scancode : releaseNow_) {
            SDL_Event up{};
            up.type = SDL_KEYUP;
            up.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
            ImGui_ImplSDL2_ProcessEvent(&up);
        }
    }
    releaseNow_.swap(releaseNextFrame_);
    releaseNextFrame_.clear();
    pressedThisFrame_.clear();
    if (sdlStarted_) ImGui_ImplSDL2_NewFrame();
    // The SDL backend places the pointer as the global pointer minus the window's position, and
    // SDL's idea of that position goes stale where no window manager reports moves (a bare X
    // server): clicks then land where the window first was. The pointer's place inside the
    // window comes with every mouse event, wherever the window is.
    if (sdlStarted_ && ImGui::IsMousePosValid(&io.MousePos)) {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        io.MousePos = {static_cast<float>(x), static_cast<float>(y)};
    }
    // The SDL backend works in window points; the screens and fonts want framebuffer pixels.
    const float ratio = io.DisplaySize.x > 0 ? static_cast<float>(fbW) / io.DisplaySize.x : 1.0f;
    if (sdlStarted_ && ImGui::IsMousePosValid(&io.MousePos)) io.MousePos = {io.MousePos.x * ratio, io.MousePos.y * ratio};
    io.DisplaySize = {static_cast<float>(fbW), static_cast<float>(fbH)};
    io.DisplayFramebufferScale = {1, 1};
    if (!sdlStarted_ || io.DeltaTime <= 0) io.DeltaTime = Time::kFixedStep;
    ImGui::NewFrame();
}

void ImGuiLayer::Paint(int fbW, int fbH) {
    if (fbW <= 0 || fbH <= 0) return;
    ContextScope scope(ui_.imguiContext());
    StartBackends();
    NewFrame(fbW, fbH);
    ImDrawList* background = ImGui::GetBackgroundDrawList();
    const Vector2 size{static_cast<float>(fbW), static_cast<float>(fbH)};
    ui_.Paint(background, size);
    FontLibrary& fonts = ui_.fonts();
    if (fonts.PagesWanted()) {
        // Text at a size (or in characters) first drawn this frame: rasterise it now and paint
        // again, so no frame shows it stretched from another size.
        fonts.Rebuild();
        SyncFontTextures();
        background->_ResetForNewFrame();
        background->PushTextureID(ImGui::GetIO().Fonts->TexID);
        background->PushClipRect({0, 0}, {size.x, size.y}, false);
        ui_.Paint(background, size);
    }
    if (fonts.PagesWanted()) ScreenSettle::PaintLeftWork();
    ui_.console().Draw();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    ui_.ReleasePaintRecords();
}

bool ImGuiLayer::HandleSdlEvent(const void* p) {
    const auto* ev = static_cast<const SDL_Event*>(p);
    ContextScope scope(ui_.imguiContext());
    const bool backquote = (ev->type == SDL_KEYDOWN || ev->type == SDL_KEYUP) && ev->key.keysym.sym == SDLK_BACKQUOTE;
    if (backquote) return false;  // the input layer's key goes on to toggle the console
    if (ui_.console().isOpen() && sdlStarted_) {
        if (ev->type == SDL_TEXTINPUT && std::string_view(ev->text.text) == "`") return true;
        const bool key = ev->type == SDL_KEYDOWN || ev->type == SDL_KEYUP;
        const int scancode = key ? static_cast<int>(ev->key.keysym.scancode) : -1;
        const bool quickRelease = ev->type == SDL_KEYUP && std::find(pressedThisFrame_.begin(), pressedThisFrame_.end(),
                                                                     scancode) != pressedThisFrame_.end();
        if (quickRelease) releaseNextFrame_.push_back(scancode);
        else ImGui_ImplSDL2_ProcessEvent(ev);
        if (ev->type == SDL_KEYDOWN) pressedThisFrame_.push_back(scancode);
        const ImGuiIO& io = ImGui::GetIO();
        const bool mouse = ev->type == SDL_MOUSEBUTTONDOWN || ev->type == SDL_MOUSEBUTTONUP ||
                           ev->type == SDL_MOUSEMOTION || ev->type == SDL_MOUSEWHEEL || ev->type == SDL_FINGERDOWN ||
                           ev->type == SDL_FINGERUP || ev->type == SDL_FINGERMOTION;
        const bool keys = ev->type == SDL_KEYDOWN || ev->type == SDL_KEYUP || ev->type == SDL_TEXTINPUT;
        if ((mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard)) return true;
    }
    if (ui_.focusedField()) {
        if (ev->type == SDL_TEXTINPUT) {
            ui_.QueueTextInput(ev->text.text);
            return true;
        }
        if (ev->type == SDL_KEYDOWN) {
            switch (ev->key.keysym.sym) {
                case SDLK_BACKSPACE: ui_.QueueEditKey(UiSystem::EditKey::Backspace); return true;
                case SDLK_RETURN:
                case SDLK_KP_ENTER: ui_.QueueEditKey(UiSystem::EditKey::Return); return true;
                case SDLK_ESCAPE: ui_.QueueEditKey(UiSystem::EditKey::Escape); return true;
                default: return true;
            }
        }
    }
    return false;
}

void ImGuiLayer::ReleaseGl() {
    ContextScope scope(ui_.imguiContext());
    ui_.sprites().ReleaseGl();
    if (glStarted_) {
        DeleteFontTextures();
        ImGui_ImplOpenGL3_Shutdown();
    }
    glStarted_ = false;
    deviceObjects_ = false;
}

}  // namespace engine
