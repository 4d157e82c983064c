/*
 * Builds a playable showcase scene entirely from code. Register stores a builder under the scene's
 * name, and when it runs it creates the world objects, then the canvas, then starts the music.
 * After that two small components carry the scene: DemoWalker turns virtual input into movement
 * and animation, and DemoDirector drives the timed effects through pointers that BuildWorld hands
 * it. The on-screen controls and the walker share no pointers; the walker only reads
 * ui::VirtualInput.
 */
#include "engine/platform/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/HurtFlashEffect.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/DemoClips.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScreenMask.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VirtualButton.h"
#include "engine/ui/VirtualInput.h"

namespace engine::platform {

using runtime::Color;
using runtime::GameObject;
using runtime::Vec2;

namespace {

// Sizes here are in world units, which is why the outline is 0.05 thick while Panel, working in
// canvas units, uses 4.
render::ShapeDesc Box(float w, float h, Color fill, float radius = 0.1f) {
  render::ShapeDesc d;
  d.kind = render::ShapeDesc::Kind::RoundedBox;
  d.width = w;
  d.height = h;
  d.cornerRadius = radius;
  d.fill = fill;
  d.outline = Color::Hex(0x10131c);
  d.outlineWidth = 0.05f;
  d.shadeBottom = 0.25f;
  return d;
}

// Moves its figure with the virtual axes and flips it to face the way it walks.
class DemoWalker : public runtime::Component {
 public:
  // Set by BuildWorld. Without a valid figure the walker still moves, but nothing is animated and
  // the fire button is ignored.
  anim::SkeletonAnimation* figure = nullptr;
  void Update() override {
    float h = ui::VirtualInput::GetAxis("Horizontal");
    float v = ui::VirtualInput::GetAxis("Vertical");
    // Vertical movement is halved, so a full push covers 4 units a second sideways but 2 up or
    // down.
    Vec2 p = transform().position() + Vec2{h, v * 0.5f} * (4.0f * runtime::Time::deltaTime());
    p.x = std::clamp(p.x, -7.5f, 7.5f);
    p.y = std::clamp(p.y, -3.0f, -0.5f);
    transform().SetPosition(p);
    bool moving = std::fabs(h) > 0.05f || std::fabs(v) > 0.05f;
    if (figure && figure->valid()) {
      // Only the figure's own object is mirrored, not the walker, so the mask that also hangs from
      // the walker keeps its scale. Between -0.05 and 0.05 neither line applies and the figure
      // keeps its last facing.
      if (h > 0.05f) figure->transform().SetLocalScale({0.8f, 0.8f});
      if (h < -0.05f) figure->transform().SetLocalScale({-0.8f, 0.8f});
      const char* want = moving ? "AK/Run" : "AK/Idle";
      // Sets the loop only when it changes, because setting it every frame would keep starting it
      // over.
      if (current != want) {
        figure->animationState().SetAnimation(0, want, true);
        current = want;
      }
      // The attack plays once on track 1, leaving the idle or run loop on track 0 and the name in
      // current untouched.
      if (ui::VirtualInput::GetButtonDown("Fire1"))
        figure->animationState().SetAnimation(1, "AK/Attack_Run", false);
    }
  }
  // Name of the loop last set on track 0. It starts empty, so the first update with a valid figure
  // sets one.
  std::string current;
};

// Flashes the running figure every so often and sweeps the mask's hole.
class DemoDirector : public runtime::Component {
 public:
  // These three point at components of other objects in the scene and are not owned here. Each is
  // checked before use, so a null one just switches its effect off.
  anim::HurtFlashEffect* flash = nullptr;
  render::ScreenMask* mask = nullptr;
  render::LineRenderer* line = nullptr;
  float t = 0;
  void Update() override {
    t += runtime::Time::deltaTime();
    // The remainder is smaller than the frame time only on the first frame past a multiple of 1.5
    // s. Going from 1.49 to 1.51 leaves 0.01, under the 0.02 step, so it flashes; the next frame
    // leaves 0.03 and does not. While time is paused the step is 0 and nothing can be below it.
    if (flash && std::fmod(t, 1.5f) < runtime::Time::deltaTime()) flash->Flash();
    // The scale swings between 0.75 and 1.25, one full cycle taking about 4.8 s.
    if (mask) mask->transform().SetLocalScale(Vec2{1, 1} * (1.0f + 0.25f * std::sin(t * 1.3f)));
    if (line) {
      // The count must match the SetPositionCount(8) in BuildWorld. The points run from x = -7.5
      // to 7.2, and each is one radian ahead of the one before, which makes the line ripple
      // instead of bobbing as a whole.
      for (int i = 0; i < 8; ++i) {
        float x = -7.5f + static_cast<float>(i) * 2.1f;
        line->SetPosition(i, {x, 3.6f + 0.35f * std::sin(t * 2.0f + static_cast<float>(i))});
      }
    }
  }
};

// Both anchors are the same point, so size is the rect's full size and pos is the offset of its
// centre from that point. The demo button, anchored at the top right with x = -230 and width 320,
// therefore ends 70 units short of the right edge.
ui::RectTransform* Rect(const char* name, ui::RectTransform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  ui::RectTransform* rt = ui::RectTransform::Create(name, parent);
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return rt;
}

// Reads the rect's size delta to size the shape, so the rect must be sized before this is called.
// The image starts out Sliced, and callers that want another type change it on the returned
// pointer.
ui::Image* Panel(ui::RectTransform* rt, Color fill, float radius) {
  ui::Image* img = rt->gameObject().AddComponent<ui::Image>();
  img->drawShape = true;
  img->type = ui::Image::Type::Sliced;
  img->shape.kind = render::ShapeDesc::Kind::RoundedBox;
  // Stretched rects have no size of their own yet; a sliced shape only needs its corners.
  img->shape.width = std::max(rt->sizeDelta().x, 2 * radius + 8);
  // The slider's fill has a size delta of -10 and a radius of 15, so both sides become 2 * 15 + 8
  // = 38.
  img->shape.height = std::max(rt->sizeDelta().y, 2 * radius + 8);
  img->shape.cornerRadius = radius;
  img->shape.fill = fill;
  img->shape.outline = Color::Hex(0x0b0e16);
  img->shape.outlineWidth = 4;
  return img;
}

// Anchored to the parent's opposite corners with no size of its own, so the text area always
// matches the parent. The text is returned for extras such as bold.
ui::Text* Label(ui::RectTransform* parent, const char* text, float size, Color color) {
  ui::RectTransform* rt = ui::RectTransform::Create("Label", parent);
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  ui::Text* t = rt->gameObject().AddComponent<ui::Text>();
  t->SetText(text);
  t->fontSize = size;
  t->color = color;
  t->outlineColor = Color::Hex(0x0b0e16);
  t->outlineWidth = 3;
  t->wordWrap = false;
  return t;
}

// Creates the director last, since it needs the flash, mask and line made before it.
void BuildWorld() {
  GameObject* cam = GameObject::Create("Main Camera");
  auto* camera = cam->AddComponent<render::Camera>();
  camera->orthographicSize = 4.5f;
  camera->backgroundColor = Color::Hex(0x5b86b8);

  // Ground and a few props.
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().SetPosition({0, -4.0f});
  ground->AddComponent<render::ShapeRenderer>()->SetShape(Box(18, 2.2f, Color::Hex(0x6d8f45), 0.2f));
  for (int i = 0; i < 3; ++i) {
    GameObject* crate = GameObject::Create("Crate");
    crate->transform().SetPosition({-5.5f + static_cast<float>(i) * 5.5f, -2.5f});
    crate->AddComponent<render::ShapeRenderer>()->SetShape(Box(1.1f, 1.1f, Color::Hex(0xb07a3c), 0.12f));
  }

  // The figure the player drives, and a second one mixing between its animations.
  GameObject* walker = GameObject::Create("Walker");
  walker->transform().SetPosition({-2.5f, -2.0f});
  auto* walk = walker->AddComponent<DemoWalker>();
  GameObject* figureObj = GameObject::Create("Figure", walker);
  figureObj->transform().SetLocalScale({0.8f, 0.8f});
  auto* figure = figureObj->AddComponent<anim::SkeletonAnimation>();
  figure->skeletonDataAsset = "test_figure";
  figure->initialSkinName = "Skin/Blue";
  figure->animationName = "AK/Idle";
  figure->defaultMix = 0.15f;
  // Comes after the asset, skin and animation have been named. Whether it worked shows in valid(),
  // which DemoWalker checks before touching the animation state.
  figure->Initialize();
  walk->figure = figure;

  GameObject* runnerObj = GameObject::Create("Runner");
  runnerObj->transform().SetPosition({3.0f, -2.0f});
  // A negative x scale means facing left, as in DemoWalker, so the runner looks towards the
  // walker's starting place.
  runnerObj->transform().SetLocalScale({-0.8f, 0.8f});
  auto* runner = runnerObj->AddComponent<anim::SkeletonAnimation>();
  runner->skeletonDataAsset = "test_figure";
  runner->initialSkinName = "Skin/Red";
  runner->animationName = "AK/Run";
  runner->defaultMix = 0.2f;
  runner->Initialize();
  if (runner->valid()) {
    runner->animationState().AddAnimation(1, "AK/Attack_Run", true, 0.5f);
  }
  auto* flash = runnerObj->AddComponent<anim::HurtFlashEffect>();

  // Sparks from a fire pit and a scrolling energy line across the sky.
  GameObject* sparks = GameObject::Create("Sparks");
  sparks->transform().SetPosition({6.2f, -2.8f});
  auto* ps = sparks->AddComponent<render::ParticleSystem>();
  ps->startSpeed = {2.0f, 4.0f};
  ps->startLifetime = {0.6f, 1.2f};
  ps->startSize = {0.12f, 0.3f};
  ps->startColor = Color::Hex(0xffd23f);
  ps->startColorMax = Color::Hex(0xff5a1f);
  ps->gravityModifier = 0.15f;
  ps->rateOverTime = 40;
  ps->renderMode = render::ParticleSystem::RenderMode::Stretched;
  // The tint stays white while its alpha falls to 0, so sparks fade out over their life instead of
  // vanishing.
  ps->colorOverLifetime = {{0, Color::White()}, {1, {1, 1, 1, 0}}};

  GameObject* beam = GameObject::Create("Beam");
  auto* line = beam->AddComponent<render::LineRenderer>();
  line->SetPositionCount(8);
  line->startWidth = 0.18f;
  line->endWidth = 0.06f;
  line->startColor = Color::Hex(0x7df9ff);
  line->endColor = Color::Hex(0xff6bd6);
  line->scrollSpeed = 1.5f;
  line->blend = render::BlendMode::Additive;

  // The protect mode's darkening mask, with its hole around the walker.
  GameObject* maskObj = GameObject::Create("Mask", walker);
  // Being a child of the walker keeps the hole centred on it as it moves, while the director
  // changes only this object's scale.
  auto* mask = maskObj->AddComponent<render::ScreenMask>();
  mask->radius = 2.6f;
  mask->sortingOrder = 500;

  GameObject* director = GameObject::Create("Director");
  auto* d = director->AddComponent<DemoDirector>();
  d->flash = flash;
  d->mask = mask;
  d->line = line;
}

// Lays out the widgets under one canvas, each pinned to a corner or edge of the root. Components
// are added after the rects and images they refer to, because they are wired up by plain pointers.
void BuildInterface() {
  ui::Canvas* canvas = ui::Canvas::Create("DemoCanvas", 10);
  ui::RectTransform* root = canvas->rectTransform();

  ui::RectTransform* title = Rect("Title", root, {0.5f, 1}, {0, -70}, {1200, 90});
  Label(title, "Engine demo", 64, Color::Hex(0xffc93c))->bold = true;

  // Widgets along the top right.
  ui::RectTransform* button = Rect("Button", root, {1, 1}, {-230, -190}, {320, 110});
  Panel(button, Color::Hex(0xff8a2a), 30);
  Label(button, "Play sound", 40, Color::White());
  button->gameObject().AddComponent<ui::Button>()->onClick +=
      [] { audio::AudioSystem::PlayEffect("Demo/Coin"); };

  ui::RectTransform* toggle = Rect("Toggle", root, {1, 1}, {-230, -320}, {320, 90});
  Panel(toggle, Color::Hex(0x2e3a55), 24);
  ui::RectTransform* check = Rect("Check", toggle, {0, 0.5f}, {50, 0}, {56, 56});
  Panel(check, Color::Hex(0x4cd964), 14);
  auto* tg = toggle->gameObject().AddComponent<ui::Toggle>();
  // Panel has already put the image on the check mark, so the lookup finds it.
  tg->graphic = check->gameObject().GetComponent<ui::Image>();
  ui::RectTransform* tl = Rect("ToggleText", toggle, {0.5f, 0.5f}, {40, 0}, {220, 80});
  Label(tl, "Music", 36, Color::White());
  // Switching off sets the volume to 0 instead of stopping the track, so switching on needs no new
  // PlayMusic call.
  tg->onValueChanged += [](bool on) { audio::AudioSystem::SetMusicVolume(on ? 1.0f : 0.0f); };

  ui::RectTransform* slider = Rect("Slider", root, {1, 1}, {-230, -430}, {320, 40});
  Panel(slider, Color::Hex(0x121826), 20);
  ui::RectTransform* fill = ui::RectTransform::Create("Fill", slider);
  fill->SetAnchors({0, 0}, {1, 1});
  // Stretched over the 320 by 40 slider, this leaves a bar of 310 by 30, whose ends the radius of
  // 15 rounds off completely.
  fill->SetSizeDelta({-10, -10});
  Panel(fill, Color::Hex(0x49a6ff), 15);
  auto* sl = slider->gameObject().AddComponent<ui::Slider>();
  sl->fillRect = fill;
  sl->SetValue(0.65f, false);

  ui::RectTransform* ring = Rect("Cooldown", root, {1, 1}, {-230, -560}, {140, 140});
  ui::Image* ringImg = Panel(ring, Color::Hex(0xffd23f), 70);
  // Replaces the Sliced type that Panel chose. The radius of 70 on a 140 square gives a disc, and
  // a fill of 0.7 shows 252 of its 360 degrees.
  ringImg->type = ui::Image::Type::Filled;
  ringImg->fillMethod = ui::Image::FillMethod::Radial360;
  ringImg->SetFillAmount(0.7f);

  // A skeleton inside the canvas, as the menus and the win panel show them.
  ui::RectTransform* portrait = Rect("Portrait", root, {0, 1}, {170, -230}, {220, 300});
  Panel(portrait, Color::Hex(0x2e3a55), 24);
  // The anchor is 12% up the 300-high portrait, 36 units above its lower edge. The tiny rect just
  // marks the spot; the figure's size is set by scale.
  ui::RectTransform* feet = Rect("Figure", portrait, {0.5f, 0.12f}, {0, 0}, {10, 10});
  auto* graphic = feet->gameObject().AddComponent<anim::SkeletonGraphic>();
  graphic->skeletonDataAsset = "test_figure";
  graphic->initialSkinName = "Skin/Red";
  graphic->animationName = "AK/Idle";
  graphic->scale = 120;
  graphic->Initialize();

  // Controls: the dynamic joystick bottom-left, fire bottom-right.
  ui::RectTransform* zone = Rect("JoystickZone", root, {0, 0}, {330, 250}, {620, 460});
  // The zone covers x from 20 to 640 and y from 20 to 480, measured from the bottom left corner,
  // and is tinted just enough to be seen.
  zone->gameObject().AddComponent<ui::Image>()->color = {1, 1, 1, 0.04f};
  ui::RectTransform* bg = Rect("Ring", zone, {0.5f, 0.5f}, {0, 0}, {240, 240});
  Panel(bg, {0.1f, 0.12f, 0.18f, 0.55f}, 120);
  ui::RectTransform* knob = Rect("Knob", bg, {0.5f, 0.5f}, {0, 0}, {110, 110});
  Panel(knob, Color::Hex(0xe8eef8), 55);
  auto* stick = zone->gameObject().AddComponent<ui::Joystick>();
  stick->background = bg;
  stick->handle = knob;

  ui::RectTransform* fire = Rect("Fire", root, {1, 0}, {-220, 200}, {220, 220});
  Panel(fire, Color::Hex(0xe8453c), 110);
  Label(fire, "FIRE", 48, Color::White())->bold = true;
  fire->gameObject().AddComponent<ui::VirtualButton>();
}

}  // namespace

// Must run before the scene is loaded by name. The clips are registered at once, but the objects
// are built only when the scene manager calls the stored function.
void DemoScene::Register() {
  audio::RegisterDemoClips();
  runtime::SceneManager::RegisterScene(kName, [] {
    BuildWorld();
    BuildInterface();
    audio::AudioSystem::PlayMusic(audio::ClipLibrary::Get("Demo/Loop"), true);
  });
}

}  // namespace engine::platform
