#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiRect.h"

struct ImDrawList;
struct ImGuiContext;

namespace engine {

class Graphic;
class InputField;
class EventSystem;
class FontLibrary;
class SpriteLibrary;
class DebugConsole;
class ImGuiLayer;
class OverlayPainter;
class PointerDispatcher;
struct ScreenImageDraw;

/// The screens layer's part of the frame: lays out the canvases when something reads the layout
/// after the frame's state changed (a paint, a hit-test, the draw list), so a headless frame
/// where nobody looks costs nothing and hit-tests still work without drawing; hands the pointer to screen elements
/// at the start of the update step (before any Update), and paints the canvases and
/// the debug console over the 3D scene through its overlay painter.
///
///     engine::UiSystem ui;               // after the Engine
///     engine.AddSystem(&ui);
///     engine::AddOverlayPainter(&ui.overlay());   // where a window draws
class UiSystem : public EngineSystem {
public:
    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The system added to the current engine, or null.
    static UiSystem* Current();

    void BeginFrame() override;
    void PreUpdate() override { ProcessPointer(); }
    void EndFrame() override;
    void OnSceneUnloaded() override;

    /// Screen size in pixels: set explicitly (tests, tools) or taken from the input layer.
    void SetScreenSize(Vector2 pixels) { screenOverride_ = pixels; }
    Vector2 screenSize() const;
    /// The safe area in screen pixels (origin bottom-left); the whole screen unless set.
    void SetSafeArea(std::optional<UiRect> area) { safeArea_ = area; }
    UiRect safeArea() const;
    /// What every canvas's size follows: the screen and its safe area. Elements that only need
    /// a size read it again when this changes, instead of making a headless frame lay out.
    struct ScreenShape {
        Vector2 size{0, 0};
        UiRect safe;
        friend bool operator==(const ScreenShape&, const ScreenShape&) = default;
    };
    ScreenShape screenShape() const { return {screenSize(), safeArea()}; }

    /// One graphic in draw order, as the last layout saw it.
    struct DrawItem {
        Ref<Graphic> graphic;
        float alpha = 1;
        bool raycast = true;   ///< a raycast target under groups that block raycasts
        bool visible = true;
        bool clipped = false;
        UiRect clip;           ///< screen pixels, when clipped
    };
    /// Lays out every canvas now (also done by the readers below once the frame moved on).
    void Layout();
    /// Layout passes run so far (what a headless frame that nobody looks at should not add to).
    std::uint64_t layoutCount() const { return layouts_; }
    /// The graphics in draw order, laid out for the current state.
    const std::vector<DrawItem>& drawItems() const;
    /// The topmost raycast target under a screen point (a screen opened later wins), or null.
    SceneObject* Raycast(Vector2 screenPoint) const;
    /// Whether the pointer is over a screen element that takes it (game touch code skips those).
    bool IsPointerOverUi() const;
    /// Whether a screen element took the pointer press of this frame.
    bool PointerUsedThisFrame() const;

    /// Runs once per frame at the start of the update step.
    void ProcessPointer();
    /// Pixels a press must move to become a drag (an EventSystem's setting, else from the screen).
    float DragThreshold() const;

    /// Keyboard focus of text fields.
    void SetFocus(InputField* field);
    void ClearFocus(InputField* field);
    InputField* focusedField() const;
    /// Text typed on the (on-screen) keyboard, applied to the focused field in the next update.
    void QueueTextInput(std::string utf8);
    enum class EditKey { Backspace, Return, Escape };
    void QueueEditKey(EditKey key);

    /// Paints every canvas into a draw list of a framebuffer of the given size.
    void Paint(ImDrawList* drawList, Vector2 framebufferSize);
    /// Drops what the last paint recorded for its draw list (once that list was rendered), so
    /// the render targets it showed are held by their screens only.
    void ReleasePaintRecords();

    ImGuiContext* imguiContext() const { return context_; }
    FontLibrary& fonts() { return *fonts_; }
    SpriteLibrary& sprites() { return *sprites_; }
    DebugConsole& console() { return *console_; }
    OverlayPainter& overlay();

private:
    void ApplyQueuedText();
    /// Lays out when the frame ended since the last layout (readers are const: the layout is a cache).
    void EnsureLayout() const;
    void MarkStale();

    ImGuiContext* context_ = nullptr;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<SpriteLibrary> sprites_;
    std::unique_ptr<DebugConsole> console_;
    std::unique_ptr<ImGuiLayer> layer_;
    std::unique_ptr<PointerDispatcher> pointer_;
    /// Pictures drawn through materials in the last paint, until its draw list was rendered.
    std::unique_ptr<std::deque<ScreenImageDraw>> screenImages_;
    mutable std::vector<DrawItem> items_;
    mutable bool stale_ = true;  ///< a frame ended (or a scene went) since the last layout
    std::uint64_t layouts_ = 0;
    bool painted_ = false;       ///< a frame was painted: lay out at every frame's end from now on
    std::optional<Vector2> screenOverride_;
    std::optional<UiRect> safeArea_;
    Ref<InputField> focus_;
    std::vector<std::pair<std::string, std::optional<EditKey>>> queuedText_;
    std::uint64_t lastPointerFrame_ = ~0ull;
    int lastTouchCount_ = 0;
    float pausedTimeScale_ = 0.0f;  ///< the game time scale F9 paused from; 0 when not paused
};

}  // namespace engine
