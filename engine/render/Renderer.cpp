/*
 * Drives an SDL renderer that works in a fixed reference resolution, either in a window or on an
 * offscreen surface. Init builds one of the two setups and Shutdown takes it down. Between them a
 * frame runs from BeginFrame, through drawing into the batch, to Present, which flushes first.
 * ReadFrame flushes too, then copies the pixels out, and SaveScreenshot writes that copy as a PNG.
 * The viewport and the window-to-reference conversions rest on the logical size that Init sets on
 * the renderer.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/runtime/Log.h"

namespace engine::render {

using runtime::Rect;
using runtime::Vec2;

namespace {
// Logs the message before moving it into error, since the move may leave the string empty. A null
// error still gets the log entry.
void SetError(std::string* error, std::string message) {
  runtime::Log::Error(message);
  if (error) *error = std::move(message);
}
}  // namespace

Renderer::~Renderer() {
  Shutdown();
}

// Starts with Shutdown, so calling it again replaces the old window and renderer instead of
// leaking them. Failures after something was created run Shutdown as well, which leaves ready()
// false.
bool Renderer::Init(const RendererConfig& config, std::string* error) {
  Shutdown();
  headless_ = config.headless;
  if (headless_) {
    // A software renderer on a plain surface: no video subsystem and no display needed.
    target_ =
        SDL_CreateRGBSurfaceWithFormat(0, kReferenceWidth, kReferenceHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!target_) {
      SetError(error, std::string("cannot create offscreen surface: ") + SDL_GetError());
      return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    if (!renderer_) {
      SetError(error, std::string("cannot create software renderer: ") + SDL_GetError());
      Shutdown();
      return false;
    }
  } else {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetError(error, std::string("cannot start video: ") + SDL_GetError());
        return false;
      }
      // Remembered so that Shutdown stops the video subsystem only when this object started it; a
      // host that had video running already keeps it.
      initedVideo_ = true;
    }
    // Set ahead of the window, because SDL reads the orientation hint when it creates one.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = std::clamp(config.windowWidth, 320, 16384), h = std::clamp(config.windowHeight, 180, 16384);
    window_ =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
      SetError(error, std::string("cannot open window: ") + SDL_GetError());
      Shutdown();
      return false;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    // The second attempt takes the software renderer, for machines without usable acceleration;
    // the vsync flag is not passed on to it.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      SetError(error, std::string("cannot create renderer: ") + SDL_GetError());
      Shutdown();
      return false;
    }
    fullscreen_ = config.fullscreen;
  }
  // SDL scales the reference frame to the output and letterboxes it, geometry included.
  SDL_RenderSetLogicalSize(renderer_, kReferenceWidth, kReferenceHeight);
  return true;
}

// The order matters: textures are released while their renderer still exists, and the renderer
// goes before the window or surface it draws to. Pointers and flags are reset along the way, so a
// second call, such as the destructor's after an explicit Shutdown, finds nothing to free.
void Renderer::Shutdown() {
  batch_.Clear();
  if (renderer_) {
    Texture::ReleaseAllGpu(renderer_);
    SDL_DestroyRenderer(renderer_);
  }
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (target_) SDL_FreeSurface(target_);
  target_ = nullptr;
  if (initedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  initedVideo_ = false;
  fullscreen_ = false;
}

// Drops whatever the batch still holds, even without a renderer, so undrawn sprites from an
// earlier frame don't leak into this one.
void Renderer::BeginFrame(runtime::Color c) {
  batch_.Clear();
  if (!renderer_) return;
  SDL_Color sc = ToSdlColor(c);
  // Clear the whole output first so the letterbox bars are black, then the frame in its colour.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // The alpha of the clear colour is ignored and 255 used, which keeps the frame opaque for
  // screenshots.
  SDL_SetRenderDrawColor(renderer_, sc.r, sc.g, sc.b, 255);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // The rectangle is in logical coordinates, so SDL scales it to the letterboxed area and the bars
  // stay black.
  SDL_Rect all{0, 0, kReferenceWidth, kReferenceHeight};
  SDL_RenderFillRect(renderer_, &all);
}

void Renderer::Flush() {
  batch_.Flush(renderer_);
}

void Renderer::Present() {
  Flush();
  if (renderer_) SDL_RenderPresent(renderer_);
}

// Headless frames are copied straight from the target surface; window frames are read back from
// the output, cropped to the viewport and scaled to the reference size when they differ.
bool Renderer::ReadFrame(PixelBuffer& out, std::string* error) {
  if (!renderer_) {
    SetError(error, "no renderer to read the frame from");
    return false;
  }
  Flush();
  // SDL queues draw commands; without this flush the target surface could still lack the latest
  // ones when it is copied below.
  SDL_RenderFlush(renderer_);
  out = PixelBuffer(kReferenceWidth, kReferenceHeight);
  // Wraps the memory of out without owning it, so the blits write directly into the caller's
  // buffer and freeing dst leaves those pixels alone. The buffer has to be allocated first.
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(out.data(), kReferenceWidth, kReferenceHeight, 32,
                                                        out.pitch(), SDL_PIXELFORMAT_RGBA32);
  if (!dst) {
    SetError(error, std::string("cannot wrap frame buffer: ") + SDL_GetError());
    return false;
  }
  bool ok = true;
  if (target_) {
    // With blending off the blit copies colour and alpha as they are instead of mixing them with
    // the empty destination.
    SDL_SetSurfaceBlendMode(target_, SDL_BLENDMODE_NONE);
    ok = SDL_BlitSurface(target_, nullptr, dst, nullptr) == 0;
  } else {
    // Read the whole output (SDL fills only the letterboxed viewport), then scale that part back
    // to the reference size.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    Rect v = viewport();
    SDL_Rect all{0, 0, ow, oh};
    SDL_Rect part{static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.w), static_cast<int>(v.h)};
    SDL_Surface* grab =
        ow > 0 && oh > 0 ? SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    // The checks run left to right, so grab is dereferenced only when it was created.
    ok = grab && part.w > 0 && part.h > 0 &&
         SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_RGBA32, grab->pixels, grab->pitch) == 0;
    if (ok) {
      SDL_SetSurfaceBlendMode(grab, SDL_BLENDMODE_NONE);
      ok = (part.w == kReferenceWidth && part.h == kReferenceHeight)
               ? SDL_BlitSurface(grab, &part, dst, nullptr) == 0
               : SDL_BlitScaled(grab, &part, dst, nullptr) == 0;
    }
    if (grab) SDL_FreeSurface(grab);
  }
  SDL_FreeSurface(dst);
  if (!ok) SetError(error, std::string("cannot read the frame: ") + SDL_GetError());
  return ok;
}

bool Renderer::SaveScreenshot(const std::string& path, std::string* error) {
  if (path.empty()) {
    SetError(error, "empty screenshot path");
    return false;
  }
  PixelBuffer frame;
  if (!ReadFrame(frame, error)) return false;
  // The frame is opaque; a PNG with an alpha channel of 255 keeps readers simple.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), frame.width(), frame.height(), 32,
                                                            frame.pitch(), SDL_PIXELFORMAT_RGBA32);
  bool ok = surface && IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) SetError(error, "cannot write screenshot " + path + ": " + SDL_GetError());
  if (surface) SDL_FreeSurface(surface);
  return ok;
}

// The flag changes only when SDL reports success, so ToggleFullscreen keeps flipping from the
// state actually reached.
void Renderer::SetFullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    fullscreen_ = on;
  } else {
    runtime::Log::Warning("cannot change fullscreen: ", SDL_GetError());
  }
}

Rect Renderer::viewport() const {
  if (!renderer_) return {};
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  if (ow <= 0 || oh <= 0) return {};
  // The smaller ratio makes the whole frame fit. An output of 1280x800 gives min(0.667, 0.741) =
  // 0.667, so the frame is 1280x720 at (0, 40), with 40-pixel bars above and below.
  float scale = std::min(static_cast<float>(ow) / kReferenceWidth, static_cast<float>(oh) / kReferenceHeight);
  float w = std::floor(kReferenceWidth * scale + 0.5f), h = std::floor(kReferenceHeight * scale + 0.5f);
  return {std::floor((ow - w) * 0.5f), std::floor((oh - h) * 0.5f), w, h};
}

// SDL takes whole window pixels here, so the point is rounded first. Without a renderer there is
// no scaling to undo and the point comes back unchanged.
Vec2 Renderer::WindowToReference(Vec2 p) const {
  if (!renderer_) return p;
  float lx = p.x, ly = p.y;
  SDL_RenderWindowToLogical(renderer_, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)),
                            &lx, &ly);
  return {lx, ly};
}

Vec2 Renderer::ReferenceToWindow(Vec2 p) const {
  if (!renderer_) return p;
  int wx = 0, wy = 0;
  SDL_RenderLogicalToWindow(renderer_, p.x, p.y, &wx, &wy);
  return {static_cast<float>(wx), static_cast<float>(wy)};
}

void Renderer::SetSafeAreaMargins(float left, float top, float right, float bottom) {
  // Non-finite margins count as 0 and the rest are held to 40% of the side. Even the largest pair,
  // 768 left and 768 right, leaves 384 pixels of width, so the safe area cannot collapse or turn
  // negative.
  auto clean = [](float v, float max) { return std::isfinite(v) ? std::clamp(v, 0.0f, max) : 0.0f; };
  float l = clean(left, kReferenceWidth * 0.4f), r = clean(right, kReferenceWidth * 0.4f);
  float t = clean(top, kReferenceHeight * 0.4f), b = clean(bottom, kReferenceHeight * 0.4f);
  safeArea_ = {l, t, kReferenceWidth - l - r, kReferenceHeight - t - b};
}

}  // namespace engine::render
