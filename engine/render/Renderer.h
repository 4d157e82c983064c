#pragma once
// The drawing device over SDL2's renderer. Everything is drawn in the 1920x1080 reference
// resolution; in a window the frame is scaled to fit and letterboxed, headless it goes to an
// offscreen 1920x1080 software surface that needs no video device.
//
// A frame: BeginFrame(clear colour), draw into batch(), Flush() (also done by SaveScreenshot and
// Present), SaveScreenshot if wanted, Present().

#include <memory>
#include <string>

#include "engine/render/PixelBuffer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/runtime/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine::render {

struct RendererConfig {
  bool headless = false;
  std::string title = "Gunner Worlds";
  int windowWidth = 1280, windowHeight = 720;
  bool fullscreen = false;
  bool vsync = true;
};

class Renderer {
 public:
  static constexpr int kReferenceWidth = 1920;
  static constexpr int kReferenceHeight = 1080;

  Renderer() = default;
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False with a one-line reason in error when no renderer could be made.
  bool Init(const RendererConfig& config, std::string* error = nullptr);
  void Shutdown();
  bool ready() const { return renderer_ != nullptr; }
  bool headless() const { return headless_; }
  SDL_Renderer* sdl() const { return renderer_; }
  SDL_Window* window() const { return window_; }
  SpriteBatch& batch() { return batch_; }

  void BeginFrame(runtime::Color clearColor);
  // Submits what the batch holds.
  void Flush();
  void Present();

  // The current frame at the reference size (submits the batch first). Call before Present in a
  // window, whose back buffer is undefined afterwards.
  bool ReadFrame(PixelBuffer& out, std::string* error = nullptr);
  // The current frame as an 8-bit RGBA PNG of 1920x1080.
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

  // Window mode only; a no-op headless.
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool fullscreen() const { return fullscreen_; }

  // Letterboxing: where the reference frame lands in the output, in output pixels.
  runtime::Rect viewport() const;
  // Window coordinates (as SDL mouse and touch events give them) to reference pixels and back.
  runtime::Vec2 WindowToReference(runtime::Vec2 windowPoint) const;
  runtime::Vec2 ReferenceToWindow(runtime::Vec2 referencePoint) const;

  // Safe-area margins in reference pixels (notches, rounded corners); the HUD lays out inside.
  void SetSafeAreaMargins(float left, float top, float right, float bottom);
  // In reference pixels, x, y the top-left corner.
  runtime::Rect safeArea() const { return safeArea_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* target_ = nullptr;  // headless
  bool headless_ = false;
  bool fullscreen_ = false;
  bool initedVideo_ = false;
  runtime::Rect safeArea_{0, 0, kReferenceWidth, kReferenceHeight};
  SpriteBatch batch_;
};

}  // namespace engine::render
