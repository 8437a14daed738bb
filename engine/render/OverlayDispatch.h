#pragma once

namespace engine {

// The application's side of the overlay painters (Overlay.h is the painters' side).

/// Runs every painter in the order they were added.
void PaintOverlays(int framebufferWidth, int framebufferHeight);
/// A plain frame for the error screen with the painters over it (they draw the error, see UiSystem).
void PaintDataErrorFrame(int framebufferWidth, int framebufferHeight);
/// Offers an SDL event (const SDL_Event*) to the painters, last added first; true when one used it.
bool OverlaysHandleSdlEvent(const void* sdlEvent);
/// Tells every painter that the GL context is about to go.
void ReleaseOverlaysGl();

}  // namespace engine
