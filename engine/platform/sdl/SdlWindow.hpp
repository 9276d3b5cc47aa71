#pragma once
// The desktop window: a portrait, resizable, high-DPI aware SDL window. Where a real GPU exists it
// draws the frames (SdlGpuRenderer, presented with vsync); elsewhere the software rasterizer draws
// them straight into the window's own pixels and only what a frame redrew goes to the display.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exception.hpp"
#include "engine/platform/sdl/SdlEventTranslator.hpp"
#include "engine/render/FrameDamage.hpp"
#include "engine/render/Raster.hpp"

struct SDL_Window;
union SDL_Event;
struct SDL_Renderer;
struct SDL_Texture;

namespace puddle {

class SdlGpuRenderer;

// The window or its renderer cannot be created (no display, no video driver).
class WindowException : public Exception {
 public:
  using Exception::Exception;
};

// True for the names of OpenGL drivers that rasterize on the CPU ("llvmpipe (LLVM 15.0.6, 256 bits)").
bool IsSoftwareOpenGl(const std::string& glRenderer);

struct WindowOptions {
  std::string title = "Slime Parade";
  bool fullscreen = false;
  // 0: fit the display, keeping the portrait aspect below.
  int width = 0;
  int height = 0;
  int aspectWidth = 1278;
  int aspectHeight = 2048;
  bool vsync = true;
  // The game draws at most this many pixels high; larger windows scale the picture up.
  int maxRenderHeight = 2048;
  // A PNG shown as the window's icon (none when empty or unreadable).
  std::string iconPath;
  // The host calls each frame at the display's pace (a browser's animation frames): the window
  // never waits for the next frame itself.
  bool hostPaces = false;
  // Frames drawn on the CPU may go straight into the window's own pixels. A browser's canvas has
  // them only at CSS size (a third of a phone's pixels): there they go through a texture.
  bool windowPixels = true;
};

class SdlWindow {
 public:
  explicit SdlWindow(const WindowOptions& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // The size the game draws at (screen pixels); follows window resizes.
  int RenderWidth() const { return renderWidth_; }
  int RenderHeight() const { return renderHeight_; }
  float Dpi() const { return dpi_; }

  // Reads pending events into the engine's input; false once the window was closed.
  bool PumpEvents();
  bool CloseRequested() const { return closeRequested_; }
  // The close request came from the window's close button, not from a quit alone (a signal: the
  // session or the system ending the program).
  bool ClosedByItsButton() const { return closeRequested_ && closeButton_ && !quitAlone_; }
  // Forgets a close request (kiosk mode passes the close button's to the game instead).
  void KeepOpen() {
    closeRequested_ = false;
    closeButton_ = false;
  }
  // Minimised or hidden: nothing of the game can be seen.
  bool Unseen() const;
  // Sleeps until the window can be seen again (handling its events meanwhile); false once it was closed.
  bool WaitUntilSeen();
  // The framebuffer a frame is drawn into: the window's own pixels where they are laid out as the
  // rasterizer's words at the frame's size, else a framebuffer of the window's own.
  Framebuffer& FrameTarget();
  // Shows what was redrawn of the frame target (all of it when the display lost the picture),
  // then waits for the display (or, without vsync, for the 60 Hz slot). A frame with nothing
  // redrawn is not shown at all; only the wait remains.
  void Present(const FrameDamage& damage);
  // Where a GPU draws: draws the recorded frame and shows it, unless it is the frame shown.
  bool UsesGpu() const { return gpu_ != nullptr; }
  const SdlGpuRenderer* Gpu() const { return gpu_.get(); }
  void Present(const RenderQueue& frame);

  // Full screen on the window's display, or back to the window it was. The window also takes the
  // display's place and size itself: an X server without a window manager (a bare kiosk session)
  // never acts on the full-screen request, and the game would draw past the window's edges.
  void SetFullscreen(bool on);
  bool Fullscreen() const { return fullscreen_; }

  SdlEventTranslator& Translator() { return translator_; }
  SDL_Window* Handle() const { return window_; }

 private:
  void UpdateGeometry();
  void HandleEvent(const SDL_Event& e);
  void CopyToWindowSurface(const FrameDamage& damage);
  void CopyToTexture(const FrameDamage& damage);
  // Without vsync: waits for the next 60 Hz slot.
  void Pace();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  int renderWidth_ = 0, renderHeight_ = 0;
  int maxRenderHeight_ = 2048;
  float dpi_ = 96;
  bool vsync_ = false;
  bool surfaceCopy_ = false;  // frames go to the window's own pixels, without a renderer
  Framebuffer frame_;
  std::unique_ptr<SdlGpuRenderer> gpu_;
  std::vector<RenderQueue::Command> gpuShown_;  // what the GPU drew last
  bool gpuShowsFrame_ = false;
  void* attachedPixels_ = nullptr;  // the window surface's memory that frame_ draws into
  bool closeRequested_ = false;
  bool closeButton_ = false;  // the window's close button was pressed (SDL then also sends a quit)
  bool quitAlone_ = false;    // a quit came without the close button
  bool fullscreen_ = false;
  int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 0, windowedHeight_ = 0;  // to go back to
  bool exposed_ = true;                                                         // the display needs the whole frame again
  uint64_t lastPresent_ = 0;
  bool hostPaces_ = false;
  SdlEventTranslator translator_;
};

}  // namespace puddle
