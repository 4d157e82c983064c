#include "engine/platform/EngineSystems.h"

#include <SDL.h>

#include <memory>

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/io/AssetLoader.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VirtualInput.h"

namespace engine::platform {

using runtime::Time;

namespace {
std::unique_ptr<render::Renderer> gRenderer;
uint64_t gLastCounter = 0;

float RealDelta() {
  uint64_t now = SDL_GetPerformanceCounter();
  float dt = gLastCounter
                 ? static_cast<float>(now - gLastCounter) / static_cast<float>(SDL_GetPerformanceFrequency())
                 : 1.0f / 60.0f;
  gLastCounter = now;
  return dt;
}
}  // namespace

render::Renderer* EngineSystems::renderer() {
  return gRenderer.get();
}

bool EngineSystems::Install(Application& app, std::string* error) {
  bool headless = app.headless();
  gRenderer = std::make_unique<render::Renderer>();
  render::RendererConfig rc;
  rc.headless = headless;
  if (!gRenderer->Init(rc, error)) {
    gRenderer.reset();
    return false;
  }
  auto& rs = render::RenderSystem::Instance();
  rs.SetRenderer(gRenderer.get());
  // Prefabs name engine components by type; the game registers its own next to these.
  render::RenderSystem::RegisterComponents();
  ui::UISystem::RegisterComponents();
  anim::AnimComponents::RegisterComponents();
  // The UI draws over the world and measures text with the real fonts.
  ui::UISystem::InstallScreenPass(100);
  if (!audio::AudioSystem::Init(headless) && !headless)
    runtime::Log::Warning("no audio device; playing silently");

  InputSystem& input = InputSystem::Instance();
  input.AttachWindow(gRenderer.get());
  input.SetQuitHandler([&app] { app.Quit("quit"); });

  app.SetScreenshotHandler([](const std::string& path) {
    std::string err;
    bool ok = gRenderer && gRenderer->SaveScreenshot(path, &err);
    if (!ok) runtime::Log::Error(err);
    return ok;
  });
  if (!headless) {
    gLastCounter = 0;
    app.SetRealDeltaProvider(&RealDelta);
  }

  if (headless) {
    // Headless time runs as fast as frames can be made, so a load would finish after a number of
    // frames that depends on the machine (and on what is cached). Every load asked for during a
    // frame completes at the end of that frame instead, so a headless run repeats exactly for the
    // same seed and input.
    app.AddSystem(Phase::BeforeDispatch, [] { io::AssetLoader::WaitIdle(); });
  }
  app.AddSystem(Phase::Input, [] { InputSystem::Instance().Poll(); });
  app.AddSystem(Phase::FixedStep, [] { physics::PhysicsWorld::Instance().Step(Time::fixedDeltaTime()); });
  app.AddSystem(Phase::AfterCoroutines,
                [] { tween::TweenManager::Instance().Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
  app.AddSystem(Phase::Render, [&app] {
    if (!gRenderer) return;
    if (app.headless() && !app.WantsFrameImage()) return;
    render::RenderSystem::Instance().RenderFrame(render::Camera::main());
    if (!app.headless()) gRenderer->Present();
  });
  app.AddSystem(Phase::EndOfFrame, [] { audio::AudioSystem::Update(Time::unscaledDeltaTime()); });
  return true;
}

void EngineSystems::Shutdown() {
  physics::Physics2D::Reset();
  tween::TweenManager::Instance().KillAll();
  audio::AudioSystem::Shutdown();
  InputSystem::Instance().Reset();
  // Held buttons and axes belong to the run that set them.
  ui::VirtualInput::Reset();
  ui::UIInput::Reset();
  auto& rs = render::RenderSystem::Instance();
  ui::UISystem::UninstallScreenPass();
  rs.Reset();
  ui::UISystem::Reset();
  if (gRenderer) gRenderer->Shutdown();
  gRenderer.reset();
}

}  // namespace engine::platform
