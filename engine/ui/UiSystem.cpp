/*
 * Runs the screen elements' share of each frame around one cached list of draw items. BeginFrame
 * reads the console and pause keys, ProcessPointer applies queued text and then dispatches the
 * pointer, and EndFrame lays out or marks the list stale. Raycast, drawItems and Paint first go
 * through EnsureLayout, which rebuilds a stale list. Painting walks that list forwards and
 * hit-testing walks it backwards, so what is drawn last is hit first.
 */
#include "engine/ui/UiSystem.h"

#include <SDL.h>
#include <imgui.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/core/Reflect.h"
#include "engine/ui/DataErrorScreen.h"
#include "engine/ui/DebugConsole.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImGuiLayer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiLayoutPass.h"
#include "engine/ui/UiPainter.h"

namespace engine {

UiSystem::UiSystem() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    // CreateContext leaves an already current context in place, so this one is selected by hand
    // for the setup below. The previous one is put back at the end; with none before, this one
    // stays current.
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the console's window layout is not worth a file
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    fonts_ = std::make_unique<FontLibrary>(io.Fonts);
    sprites_ = std::make_unique<SpriteLibrary>();
    console_ = std::make_unique<DebugConsole>();
    layer_ = std::make_unique<ImGuiLayer>(*this);
    pointer_ = std::make_unique<PointerDispatcher>();
    if (previous) ImGui::SetCurrentContext(previous);
}

UiSystem::~UiSystem() {
    // RectTransform holds a static pointer to the system that owes a layout. It is cleared only
    // when it points here, so another system's registration survives.
    if (RectTransform::staleLayout() == this) RectTransform::SetStaleLayout(nullptr);
    // Members would otherwise be destroyed after this body, when the ImGui context is already
    // gone, so the layer and console go first by hand.
    layer_.reset();
    console_.reset();
    ImGui::DestroyContext(context_);
}

UiSystem* UiSystem::Current() { return Engine::HasCurrent() ? Engine::Current().GetSystem<UiSystem>() : nullptr; }

OverlayPainter& UiSystem::overlay() { return *layer_; }

Vector2 UiSystem::screenSize() const {
    if (screenOverride_) return *screenOverride_;
    const Vector2 s = Input::screenSize();
    // A size with either side at 0, as before a window reports one, falls back to a portrait 540 x
    // 960, so layout has a real area to work with.
    return (s.x > 0 && s.y > 0) ? s : Vector2(540, 960);
}

UiRect UiSystem::safeArea() const {
    const Vector2 s = screenSize();
    const UiRect full{0, 0, s.x, s.y};
    // The set area is cut to the screen: on a 540 wide screen, an area from x = 20 with width 600
    // ends up 520 wide.
    return safeArea_ ? safeArea_->Intersect(full) : full;
}

void UiSystem::BeginFrame() {
    // Three fingers down at once, or the backquote key, opens and closes the console.
    const int touches = Input::touchCount();
    // Toggles on the step up to three only: going from 2 to 3 touches fires, 3 to 4 does not, and
    // the count must drop below 3 before it can fire again.
    if (touches >= 3 && lastTouchCount_ < 3) console_->Toggle();
    lastTouchCount_ = touches;
    if (Input::GetKeyDown(SDLK_BACKQUOTE)) console_->Toggle();
    // F9 stops game time and starts it again, to step through a race by hand and look at it.
    if (Input::GetKeyDown(SDLK_F9)) {
        // The saved scale doubles as the paused flag. From scale 1, the first press saves 1 and
        // sets 0, and the second restores 1. When something else already holds time at 0, neither
        // branch runs and that pause stays.
        if (pausedTimeScale_ > 0) {
            Time::timeScale = pausedTimeScale_;
            pausedTimeScale_ = 0;
        } else if (Time::timeScale > 0) {
            pausedTimeScale_ = Time::timeScale;
            Time::timeScale = 0;
        }
    }
}

// Once frames are painted the layout runs here, as every drawn frame needs it. Until then nothing
// is laid out: whoever reads the layout next (a press, a screen element asking for its rectangle)
// lays it out then, so headless frames where nobody looks skip it.
void UiSystem::EndFrame() {
    if (painted_) Layout();
    else MarkStale();
}

// Sets both the flag that EnsureLayout checks and the static pointer through which RectTransform
// can find the system that owes a layout.
void UiSystem::MarkStale() {
    stale_ = true;
    RectTransform::SetStaleLayout(this);
}

// Drops the pointer state, focus and draw items tied to the old scene, then asks for a new layout
// at the next read.
void UiSystem::OnSceneUnloaded() {
    pointer_->Reset();
    focus_ = nullptr;
    items_.clear();
    MarkStale();
}

void UiSystem::Layout() {
    ++layouts_;
    items_.clear();
    // Cleared before the pass runs, so an EnsureLayout call made during it returns at once instead
    // of starting a second layout. Without an engine the list stays empty and counts as current
    // until the next MarkStale.
    stale_ = false;
    if (RectTransform::staleLayout() == this) RectTransform::SetStaleLayout(nullptr);
    if (!Engine::HasCurrent()) return;
    fonts_->EnsureBuilt();  // text measures while laying out, and a paint that follows cannot build the atlas
    UiLayoutPass(screenSize(), safeArea(), items_).Run(Engine::Current());
}

void UiSystem::EnsureLayout() const {
    if (stale_) const_cast<UiSystem*>(this)->Layout();
}

const std::vector<UiSystem::DrawItem>& UiSystem::drawItems() const {
    EnsureLayout();
    return items_;
}

SceneObject* UiSystem::Raycast(Vector2 p) const {
    EnsureLayout();
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        const Graphic* g = it->graphic.Get();
        // The list may be older than the graphics' state, so destroyed or disabled ones are
        // skipped here, not just at layout time.
        if (!g || !it->raycast || !g->isActiveAndEnabled()) continue;
        if (it->clipped && !it->clip.Contains(p)) continue;
        const RectTransform* rt = g->rectTransform();
        if (rt && rt->ContainsScreenPoint(p)) return g->sceneObject();
    }
    return nullptr;
}

bool UiSystem::IsPointerOverUi() const { return Raycast(Input::mousePosition()) != nullptr; }

// The frame check comes first: until ProcessPointer has run this frame, the dispatcher's answer
// still belongs to an earlier one.
bool UiSystem::PointerUsedThisFrame() const { return lastPointerFrame_ == Time::frameCount && pointer_->usedThisFrame(); }

void UiSystem::ProcessPointer() {
    if (lastPointerFrame_ == Time::frameCount) return;  // one dispatch per frame, however many modules
    lastPointerFrame_ = Time::frameCount;
    // Text goes in before the pointer, so typed characters reach the field that had focus before a
    // press in this frame moves it.
    ApplyQueuedText();
    pointer_->Process(*this);
}

float UiSystem::DragThreshold() const {
    if (auto* es = Engine::Current().FindObjectOfType<EventSystem>(); es && es->pixelDragThreshold > 0)
        return es->pixelDragThreshold;
    return PointerDispatcher::DragThreshold(screenSize());
}

void UiSystem::SetFocus(InputField* field) {
    InputField* old = focus_.Get();
    if (old == field) return;
    // Focus moves before the old field is deactivated. If that deactivation calls ClearFocus(old),
    // it finds another field focused and leaves the new focus and text input alone.
    focus_ = field;
    if (old) old->DeactivateInputField();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void UiSystem::ClearFocus(InputField* field) {
    // A field that has already lost focus must not close the keyboard of the one that has it now.
    if (focus_.Get() != field) return;
    focus_ = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

InputField* UiSystem::focusedField() const { return focus_.Get(); }

void UiSystem::QueueTextInput(std::string utf8) { queuedText_.emplace_back(std::move(utf8), std::nullopt); }

void UiSystem::QueueEditKey(EditKey key) { queuedText_.emplace_back(std::string(), key); }

void UiSystem::ApplyQueuedText() {
    // The queue is moved out first, so anything queued while these entries are applied waits for
    // the next call.
    auto queued = std::move(queuedText_);
    queuedText_.clear();
    for (auto& [text, key] : queued) {
        // Focus is read again for each entry, as Return or Escape may end it. Once no field has
        // focus, the remaining entries are dropped.
        InputField* f = focus_.Get();
        if (!f) break;
        if (!key) f->AppendText(text);
        else if (*key == EditKey::Backspace) f->Backspace();
        else f->DeactivateInputField();
    }
}

void UiSystem::ReleasePaintRecords() {
    if (screenImages_) screenImages_->clear();
}

void UiSystem::Paint(ImDrawList* drawList, Vector2 framebufferSize) {
    if (Engine::HasCurrent())
        if (const AssetError* error = Engine::Current().dataError()) {
            DataErrorScreen::Paint(drawList, *fonts_, framebufferSize, *error);
            return;
        }
    painted_ = true;
    EnsureLayout();
    UiPainter painter(drawList, *fonts_, sprites_.get(), screenSize(), framebufferSize);
    // A deque keeps its existing elements in place as more are appended, so records made early in
    // a paint stay valid until the draw list is rendered.
    if (!screenImages_) screenImages_ = std::make_unique<std::deque<ScreenImageDraw>>();
    screenImages_->clear();  // the previous paint's list has been rendered
    painter.SetImageStore(screenImages_.get());
    bool clipping = false;
    UiRect clip;
    for (const DrawItem& item : items_) {
        Graphic* g = item.graphic.Get();
        if (!g || !item.visible || item.alpha <= 0.002f || !g->isActiveAndEnabled()) continue;
        // Neighbours with equal clips share one push. For items A and B with the same clip and C
        // with none, the clip is pushed before A and popped before C. Skipped items don't touch
        // it.
        if (clipping && (!item.clipped || !(item.clip == clip))) painter.PopClip(), clipping = false;
        if (item.clipped && !clipping) {
            painter.PushClip(item.clip);
            clipping = true;
            clip = item.clip;
        }
        g->Paint(painter, item.alpha);
    }
    if (clipping) painter.PopClip();
}

}  // namespace engine
