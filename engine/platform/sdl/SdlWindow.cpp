#include "engine/platform/sdl/SdlWindow.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/platform/sdl/SdlGpuRenderer.hpp"
#include "engine/render/Bitmap.hpp"

namespace puddle {

namespace {

// The largest window of the given aspect that fits the display's usable area (90 % of its height).
void FitToDisplay(const WindowOptions& o, int& w, int& h) {
  SDL_Rect usable{0, 0, 720, 1152};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  double aspect = static_cast<double>(o.aspectWidth) / o.aspectHeight;
  h = static_cast<int>(usable.h * 0.9);
  w = static_cast<int>(h * aspect);
  if (w > usable.w * 0.95) {
    w = static_cast<int>(usable.w * 0.95);
    h = static_cast<int>(w / aspect);
  }
  w = std::max(w, 160);
  h = std::max(h, 256);
}

}  // namespace

namespace {

// GL_RENDERER of the renderer's OpenGL context, or "" when it has none.
std::string OpenGlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return {};
  const std::string name = info.name;
  if (name != "opengl" && name != "opengles2" && name != "opengles") return {};
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return {};
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* text = getString(kGlRenderer);
  return text ? reinterpret_cast<const char*>(text) : std::string();
}

}  // namespace

bool IsSoftwareOpenGl(const std::string& glRenderer) {
  for (const char* word : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"}) {
    if (glRenderer.find(word) != std::string::npos) return true;
  }
  return false;
}

namespace {

// False on an X server without direct rendering (neither DRI3 nor DRI2, as on a virtual display):
// its OpenGL can only be a software rasterizer, and starting it costs a fifth of a second and
// some 100 MB for nothing. True elsewhere (other systems, or when it cannot be told).
bool MayHaveGpuOpenGl(SDL_Window* window) {
#ifndef SDL_VIDEO_DRIVER_X11
  (void)window;
  return true;
#else
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return true;
  // Through SDL's loader: SDL itself loads Xlib at run time, so the game need not link it.
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (xlib == nullptr) return true;
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"));
  bool direct = true;
  if (query != nullptr) {
    int opcode = 0, event = 0, error = 0;
    direct = query(wm.info.x11.display, "DRI3", &opcode, &event, &error) != 0 ||
             query(wm.info.x11.display, "DRI2", &opcode, &event, &error) != 0;
  }
  SDL_UnloadObject(xlib);
  return direct;
#endif
}

// A missing or damaged icon costs the window its picture, never the game.
void SetWindowIcon(SDL_Window* window, const std::string& path) {
  if (path.empty()) return;
  try {
    Bitmap icon = LoadBitmapFile(path);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32, icon.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) throw ImageException(SDL_GetError());
    SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
  } catch (const std::exception& e) {
    Log::Warning(std::string("No window icon: ") + e.what());
  }
}

}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options)
    : maxRenderHeight_(std::max(256, options.maxRenderHeight)), hostPaces_(options.hostPaces) {
  // Touch screens must not also move the mouse, and the mouse must not pose as a finger: the
  // translator turns each into exactly one touch.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw WindowException(std::string("The video system cannot start: ") + SDL_GetError());
  // Without a display SDL may fall back to a driver that shows nothing; that is no window for a
  // child to play in (unless someone asked for it by name).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  std::string name = driver ? driver : "";
  if ((name == "offscreen" || name == "dummy" || name == "evdev") && !(wanted && name == wanted)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw WindowException("No display to open a window on (video driver '" + name + "').");
  }
  int w = options.width, h = options.height;
  if (w <= 0 || h <= 0) FitToDisplay(options, w, h);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  windowedX_ = x;
  windowedY_ = y;
  windowedWidth_ = w;
  windowedHeight_ = h;
  SDL_Rect display;
  if (options.fullscreen && SDL_GetDisplayBounds(0, &display) == 0) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    fullscreen_ = true;
    x = display.x;
    y = display.y;
    w = display.w;
    h = display.h;
  }
  window_ = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
  if (window_ == nullptr) {
    std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw WindowException("The window cannot be created: " + error);
  }
  SetWindowIcon(window_, options.iconPath);
  // Where a real GPU draws, it draws the frames (SDL_Renderer geometry). Elsewhere our own
  // rasterizer draws them into the window's own pixels: an OpenGL that is itself a software
  // rasterizer (llvmpipe on machines without a GPU driver, virtual displays) costs far more CPU.
  // PUDDLE_RENDERER=software or =gpu chooses either whatever the machine has.
  const char* forcedName = SDL_getenv("PUDDLE_RENDERER");
  const std::string forced = forcedName ? forcedName : "";
  if (forced == "software") {
    surfaceCopy_ = true;
    Log::Info("PUDDLE_RENDERER=software: frames are drawn on the CPU into the window's own pixels");
  } else if (forced != "gpu" && !MayHaveGpuOpenGl(window_)) {
    surfaceCopy_ = true;
    Log::Info("No direct rendering on this display: frames are drawn on the CPU into the window's own pixels");
  } else {
    Uint32 rendererFlags = (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0) | SDL_RENDERER_TARGETTEXTURE;
    renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags | SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_RendererInfo created;
    const bool accelerated =
        renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &created) == 0 && (created.flags & SDL_RENDERER_ACCELERATED) != 0;
    const std::string gl = OpenGlRendererName(renderer_);
    if (forced != "gpu" && (!accelerated || IsSoftwareOpenGl(gl))) {
      if (renderer_) SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      surfaceCopy_ = true;
      Log::Info("No GPU here (" + (gl.empty() ? std::string("no accelerated renderer") : gl) +
                "): frames are drawn on the CPU into the window's own pixels");
    } else if (renderer_ != nullptr) {
      try {
        gpu_ = std::make_unique<SdlGpuRenderer>(renderer_);
        Log::Info("Frames are drawn on the GPU (" + std::string(created.name) + (gl.empty() ? "" : ", " + gl) + ")");
      } catch (const WindowException& e) {
        // The software frames go through the renderer as one texture instead.
        Log::Warning(std::string("The GPU cannot draw the frames (") + e.what() + "); they are drawn on the CPU");
      }
    }
  }
  if (surfaceCopy_) {
    // The window's own pixels (XShm on X11), not an OpenGL imitation of them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!options.windowPixels || SDL_GetWindowSurface(window_) == nullptr) {
      surfaceCopy_ = false;
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
  }
  if (renderer_ == nullptr && !surfaceCopy_) {
    std::string error = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw WindowException("The window's renderer cannot be created: " + error);
  }
  SDL_RendererInfo info;
  if (renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0) {
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && std::string(info.name) != "software";
    Log::Info(std::string("Window on ") + SDL_GetCurrentVideoDriver() + ", renderer " + info.name +
              (vsync_ ? " with vsync" : " without vsync"));
  } else {
    Log::Info(std::string("Window on ") + SDL_GetCurrentVideoDriver() + ", copied to its own pixels at 60 Hz");
  }
  float ddpi = 0;
  if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) dpi_ = ddpi;
  UpdateGeometry();
}

SdlWindow::~SdlWindow() {
  gpu_.reset();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::SetFullscreen(bool on) {
  if (on == fullscreen_) return;
  if (on) {
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    SDL_Rect display;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) == 0) {
      SDL_SetWindowPosition(window_, display.x, display.y);
      SDL_SetWindowSize(window_, display.w, display.h);
    }
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
      Log::Warning(std::string("The window cannot go full screen: ") + SDL_GetError());
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
  }
  fullscreen_ = on;
  UpdateGeometry();
}

void SdlWindow::UpdateGeometry() {
  int ww = 1, wh = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (renderer_ == nullptr) {
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
  } else if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0) {
    pw = ww;
    ph = wh;
  }
  pw = std::max(pw, 1);
  ph = std::max(ph, 1);
  // Very tall displays draw at a reduced size that the renderer scales up smoothly (a GPU draws
  // them whole).
  if (ph > maxRenderHeight_ && !gpu_) {
    pw = std::max(1, static_cast<int>(static_cast<int64_t>(pw) * maxRenderHeight_ / ph));
    ph = maxRenderHeight_;
  }
  renderWidth_ = pw;
  renderHeight_ = ph;
  translator_.SetGeometry({static_cast<float>(ww), static_cast<float>(wh)}, {static_cast<float>(pw), static_cast<float>(ph)});
}

void SdlWindow::HandleEvent(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT) {
    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateGeometry();
    // The display lost what the window showed (uncovered, shown again): the next frame goes out whole.
    if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
        e.window.event == SDL_WINDOWEVENT_RESTORED)
      exposed_ = true;
  }
  // A GPU may lose what it held (drawing targets, or every texture after a device reset).
  if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
    if (gpu_ && e.type == SDL_RENDER_DEVICE_RESET) gpu_->ForgetTextures();
    exposed_ = true;
  }
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) closeButton_ = true;
  if (e.type == SDL_QUIT && !closeButton_) quitAlone_ = true;
  if (translator_.Handle(e)) closeRequested_ = true;
}

bool SdlWindow::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  return !closeRequested_;
}

bool SdlWindow::Unseen() const { return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0; }

bool SdlWindow::WaitUntilSeen() {
  while (!closeRequested_ && Unseen()) {
    SDL_Event e;
    // Sleeps in the event queue; the timeout only guards against a state change that came without an event.
    if (SDL_WaitEventTimeout(&e, 500)) {
      HandleEvent(e);
      while (SDL_PollEvent(&e)) HandleEvent(e);
    }
  }
  exposed_ = true;
  lastPresent_ = 0;
  return !closeRequested_;
}

namespace {

// Window surfaces whose pixels are the rasterizer's words (0xAARRGGBB, or with the top byte unused).
bool HoldsDrawingWords(const SDL_Surface& surface) {
  const Uint32 f = surface.format->format;
  return (f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888) && !SDL_MUSTLOCK(&surface) && surface.pixels != nullptr &&
         surface.pitch % 4 == 0;
}

constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_ARGB8888;  // the rasterizer's words

}  // namespace

Framebuffer& SdlWindow::FrameTarget() {
  if (surfaceCopy_) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);  // a new one after each resize
    if (surface != nullptr && surface->w == renderWidth_ && surface->h == renderHeight_ && HoldsDrawingWords(*surface)) {
      if (!frame_.OwnsMemory() && attachedPixels_ == surface->pixels && frame_.Width() == surface->w &&
          frame_.Height() == surface->h)
        return frame_;
      frame_.Attach(static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch);
      attachedPixels_ = surface->pixels;
      exposed_ = true;
      return frame_;
    }
  }
  attachedPixels_ = nullptr;
  if (!frame_.OwnsMemory() || frame_.Width() != renderWidth_ || frame_.Height() != renderHeight_) {
    frame_.Resize(renderWidth_, renderHeight_);
    exposed_ = true;
  }
  return frame_;
}

void SdlWindow::Present(const FrameDamage& damage) {
  if (frame_.Width() <= 0 || frame_.Height() <= 0) return;
  const bool show = exposed_ || !damage.Empty();
  if (!show) {
    Pace();
    return;
  }
  if (surfaceCopy_) {
    CopyToWindowSurface(damage);
    exposed_ = false;
    Pace();
    return;
  }
  CopyToTexture(damage);
  exposed_ = false;
  if (!vsync_) Pace();
}

void SdlWindow::Present(const RenderQueue& frame) {
  const auto& commands = frame.Commands();
  const bool same = gpuShowsFrame_ && gpuShown_.size() == commands.size() &&
                    std::equal(commands.begin(), commands.end(), gpuShown_.begin(),
                               [](const RenderQueue::Command& a, const RenderQueue::Command& b) { return a.SameAs(b); });
  if (same && !exposed_) {
    Pace();  // nothing changed: nothing is drawn or shown
    return;
  }
  gpu_->Draw(frame, renderWidth_, renderHeight_);
  SDL_RenderPresent(renderer_);
  gpuShown_ = commands;
  gpuShowsFrame_ = true;
  exposed_ = false;
  if (!vsync_) Pace();
}

void SdlWindow::CopyToTexture(const FrameDamage& damage) {
  if (texture_ == nullptr || textureWidth_ != frame_.Width() || textureHeight_ != frame_.Height()) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, kFrameFormat, SDL_TEXTUREACCESS_STREAMING, frame_.Width(), frame_.Height());
    if (texture_ == nullptr) throw WindowException(std::string("The window's picture cannot be created: ") + SDL_GetError());
    textureWidth_ = frame_.Width();
    textureHeight_ = frame_.Height();
    exposed_ = true;
  }
  const int pitch = frame_.Stride() * 4;
  if (exposed_ || damage.whole) {
    SDL_UpdateTexture(texture_, nullptr, frame_.Row(0), pitch);
  } else {
    for (const IntRect& r : damage.rects) {
      SDL_Rect rect{r.x, r.y, r.width, r.height};
      SDL_UpdateTexture(texture_, &rect, frame_.Row(r.y) + r.x, pitch);
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::CopyToWindowSurface(const FrameDamage& damage) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (target == nullptr) return;
  std::vector<SDL_Rect> rects;
  if (!exposed_ && !damage.whole)
    for (const IntRect& r : damage.rects) rects.push_back({r.x, r.y, r.width, r.height});
  if (!frame_.OwnsMemory()) {
    // Drawn in place: only the redrawn rectangles go out.
  } else if (target->w == frame_.Width() && target->h == frame_.Height()) {
    // Another pixel layout: the redrawn parts are converted.
    SDL_LockSurface(target);
    const int bytes = target->format->BytesPerPixel;
    auto convert = [&](const IntRect& r) {
      SDL_ConvertPixels(r.width, r.height, kFrameFormat, frame_.Row(r.y) + r.x, frame_.Stride() * 4, target->format->format,
                        static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(r.y) * target->pitch + r.x * bytes,
                        target->pitch);
    };
    if (rects.empty()) convert(frame_.Bounds());
    for (const SDL_Rect& r : rects) convert({r.x, r.y, r.w, r.h});
    SDL_UnlockSurface(target);
  } else {
    // Drawn smaller than the window (very tall displays): scaled up, whole.
    rects.clear();
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(frame_.Row(0), frame_.Width(), frame_.Height(), 32, frame_.Stride() * 4, kFrameFormat);
    if (source != nullptr) {
      SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
      SDL_BlitScaled(source, nullptr, target, nullptr);
      SDL_FreeSurface(source);
    }
  }
  if (rects.empty()) SDL_UpdateWindowSurface(window_);
  else SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void SdlWindow::Pace() {
  if (hostPaces_) return;
  // Without vsync (software copies, virtual displays) pace at 60 frames per second.
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t slot = frequency / 60;
  uint64_t now = SDL_GetPerformanceCounter();
  if (lastPresent_ != 0 && now - lastPresent_ < slot) {
    SDL_Delay(static_cast<Uint32>((slot - (now - lastPresent_)) * 1000 / frequency));
    now = SDL_GetPerformanceCounter();
  }
  lastPresent_ = now;
}

}  // namespace puddle
