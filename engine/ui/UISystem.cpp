/*
 * Flattens the tree of each root canvas into a list of elements, then hit-tests and draws from
 * those lists. Refresh collects and sorts the roots, and Visit walks each tree, writing matrices
 * into the RectTransforms and opacity, blocking and clip indices into the elements. Raycast reads
 * the lists backwards and trusts the last Refresh, so its callers must refresh after a change,
 * while Render refreshes by itself and reads them forwards. Everything shares one State, whose
 * screen must be set before a Refresh for the layout to fit it.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>

#include "engine/io/ComponentRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GlyphCacheMetrics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScreenDrawContext.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TypewriterText.h"
#include "engine/ui/UIDrawable.h"
#include "engine/ui/VirtualButton.h"

namespace engine::ui {

using runtime::Affine2;
using runtime::Rect;
using runtime::Vec2;

namespace {

struct State {
  ScreenMapping screen;
  std::vector<Canvas*> registered;
  uint64_t nextOrder = 1;
  std::vector<UISystem::CanvasState> frames;
  // Only the entries of frames below this count are current. Refresh grows frames but doesn't
  // shrink it, so spare entries keep their element and clip buffers for later.
  std::size_t frameCount = 0;
  uint64_t refreshedFrame = UINT64_MAX;  // Time::frameCount() of the last refresh
  int screenPass = 0;
  // Reused from frame to frame so a steady interface allocates nothing.
  std::vector<Canvas*> roots;
  std::vector<Rect> surfaceClips;
  std::unique_ptr<ScreenDrawContext> ctx;
};

State& S() {
  static State* s = new State;  // never destroyed: canvases unregister from their destructors
  return *s;
}

// Rectangles that don't meet give a zero size, not a negative one: {0,0,10,10} and {20,0,10,10}
// give x0 = 20 and x1 = 10, so the result is {20,0,0,10}.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// One pass over an object's components, by exact type where the type is final: the refresh
// runs over every element each frame, and repeated GetComponent casts would dominate it.
UISystem::Parts UISystem::Classify(const runtime::GameObject& obj) {
  Parts p;
  // Exact types by their type_info's address: one program links every class once, and the
  // equality operator would compare mangled names character by character on every miss, for
  // every component of every interface object, every frame.
  auto is = [](const std::type_info& a, const std::type_info& b) { return &a == &b; };
  for (runtime::Component* c : obj.components()) {
    if (c->IsDestroyed()) continue;
    const std::type_info& t = typeid(*c);
    if (is(t, typeid(RectTransform))) {
      if (!p.rect) p.rect = static_cast<RectTransform*>(c);
    } else if (is(t, typeid(CanvasGroup))) {
      if (!p.group) p.group = static_cast<CanvasGroup*>(c);
    } else if (is(t, typeid(RectMask))) {
      if (!p.mask) p.mask = static_cast<RectMask*>(c);
    } else if (!p.graphic) {
      // The common graphics by exact type; other types (controls, game code) need the cast.
      if (is(t, typeid(Image)) || is(t, typeid(Text)) || is(t, typeid(Graphic))) {
        p.graphic = static_cast<Graphic*>(c);
      } else {
        // A failed cast leaves graphic null, so the next component gets its turn; the first
        // Graphic found wins.
        p.graphic = dynamic_cast<Graphic*>(c);
      }
    }
  }
  return p;
}

// Appends the object before its children, so a parent is drawn beneath them and the list is in
// drawing order. The matrix, alpha, blocking and clip index are passed down as arguments, so what
// one branch changes doesn't reach its siblings. parts.rect must not be null.
void UISystem::Visit(CanvasState& out, const Parts& parts, const RectTransform* parent,
                     const Affine2& parentMatrix, float alpha, bool blocks, int clip, bool isRoot) {
  RectTransform& rt = *parts.rect;
  rt.UpdateLayoutUnder(parent);
  runtime::Transform& t = rt.transform();
  Affine2 m;
  if (isRoot) {
    Rect r = rt.rect_;
    // Puts the corner of the root's rect at the canvas origin: a rect starting at (-960, -540) is
    // shifted by (960, 540). The root's own scale and rotation are left out.
    m = Affine2::TRS({-r.x, -r.y}, 0, {1, 1});
  } else {
    Vec2 s = t.localScale();
    Vec2 fs = rt.feedbackScale();
    float rotation = t.localRotation();
    // Most interface objects are not rotated; skip the trigonometry for them.
    Affine2 local = rotation == 0 ? Affine2{s.x * fs.x, 0, 0, s.y * fs.y, rt.pivotLocal_.x, rt.pivotLocal_.y}
                                  : Affine2::TRS(rt.pivotLocal_, rotation, {s.x * fs.x, s.y * fs.y});
    m = parentMatrix * local;
  }
  // Kept on the RectTransform, not in the Element: Raycast and Render read the matrix back from
  // there.
  rt.canvasFromLocal_ = m;
  rt.canvas_ = out.canvas;

  if (CanvasGroup* g = parts.group; g && g->enabled()) {
    // A non-finite alpha counts as opaque. An alpha of 0.5 under a parent group at 0.5 gives 0.25,
    // or 0.5 when ignoreParentGroups is set.
    float a = std::isfinite(g->alpha) ? runtime::Mathf::Clamp01(g->alpha) : 1.0f;
    if (g->ignoreParentGroups) {
      alpha = a;
      blocks = g->blocksRaycasts;
    } else {
      alpha *= a;
      blocks = blocks && g->blocksRaycasts;
    }
  }
  if (RectMask* mask = parts.mask; mask && mask->enabled()) {
    Rect b = rt.canvasBounds();
    b = {b.x - mask->padding, b.y - mask->padding, b.w + 2 * mask->padding, b.h + 2 * mask->padding};
    // Each stored clip is already cut by the masks above it, so an element needs a single index.
    // The mask's own object is clipped too, since its element is added after this.
    if (clip >= 0) b = Intersect(out.clips[clip], b);
    out.clips.push_back(b);
    clip = static_cast<int>(out.clips.size()) - 1;
  }

  Element e;
  e.rect = &rt;
  e.graphic = parts.graphic;
  e.alpha = alpha;
  e.blocksRaycasts = blocks;
  e.clip = clip;
  out.elements.push_back(e);

  for (runtime::Transform* child : t.children()) {
    runtime::GameObject& co = child->gameObject();
    // activeSelf is enough here, because the walk only gets to a child through parents that passed
    // the same test.
    if (!co.activeSelf() || co.IsDestroyed()) continue;
    Parts cp = Classify(co);
    if (cp.rect) Visit(out, cp, &rt, m, alpha, blocks, clip, false);
  }
}

void UISystem::SetScreen(const ScreenMapping& mapping) {
  S().screen = mapping;
}

const ScreenMapping& UISystem::screen() {
  return S().screen;
}

uint64_t UISystem::RegisterCanvas(Canvas* canvas) {
  auto& reg = S().registered;
  if (std::find(reg.begin(), reg.end(), canvas) == reg.end()) reg.push_back(canvas);
  // A canvas that is already listed isn't added twice but still gets a new, higher number.
  return S().nextOrder++;
}

void UISystem::UnregisterCanvas(Canvas* canvas) {
  auto& reg = S().registered;
  reg.erase(std::remove(reg.begin(), reg.end(), canvas), reg.end());
  // Forget the last refresh: it may point into the canvas being torn down.
  for (std::size_t i = 0; i < S().frameCount; ++i) {
    // Drops the state of all canvases, not just this one, and thereby ends the loop; Raycast finds
    // nothing until the next Refresh.
    if (S().frames[i].canvas == canvas) S().frameCount = 0;
  }
}

namespace {
void CollectRoots(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : S().registered) {
    if (c->isActiveAndEnabled() && !c->gameObject().IsDestroyed() && c->isRootCanvas()) out.push_back(c);
  }
  std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    // Equal sorting orders need the second key, as std::sort may otherwise swap them from one
    // refresh to the next.
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return a->registrationOrder() < b->registrationOrder();
  });
}
}  // namespace

std::vector<Canvas*> UISystem::RootCanvases() {
  std::vector<Canvas*> out;
  CollectRoots(out);
  return out;
}

void UISystem::Refresh() {
  State& s = S();
  s.refreshedFrame = runtime::Time::frameCount();  // first: the walk itself reads placements
  std::vector<Canvas*>& roots = s.roots;
  CollectRoots(roots);
  if (s.frames.size() < roots.size()) s.frames.resize(roots.size());
  Vec2 screenSize = s.screen.screenSize;
  for (std::size_t i = 0; i < roots.size(); ++i) {
    Canvas* c = roots[i];
    c->ApplyScreen(screenSize);
    CanvasState& cs = s.frames[i];
    cs.canvas = c;
    // Cleared before the check for a RectTransform, so a canvas without one keeps an empty entry
    // instead of an earlier frame's elements.
    cs.elements.clear();
    cs.clips.clear();
    Parts parts = Classify(c->gameObject());
    if (!parts.rect) continue;
    Visit(cs, parts, nullptr, Affine2{}, 1, true, -1, true);
  }
  s.frameCount = roots.size();
}

void UISystem::RefreshForFrame() {
  if (S().refreshedFrame != runtime::Time::frameCount()) Refresh();
}

std::span<const UISystem::CanvasState> UISystem::canvases() {
  // The span points into frames, which the next Refresh rewrites and may reallocate, so it must
  // not be held across one.
  return {S().frames.data(), S().frameCount};
}

runtime::GameObject* UISystem::Raycast(Vec2 screenPoint) {
  State& s = S();
  // Both loops run backwards because what is drawn last lies on top. Enabled states are asked
  // again, since they may have changed after the Refresh.
  for (std::size_t i = s.frameCount; i-- > 0;) {
    const CanvasState& cs = s.frames[i];
    if (!cs.canvas->isActiveAndEnabled()) continue;
    Vec2 p = cs.canvas->ScreenToCanvas(screenPoint);
    for (std::size_t k = cs.elements.size(); k-- > 0;) {
      const Element& e = cs.elements[k];
      // Alpha isn't tested, so a fully transparent element still takes the pointer unless its
      // group lets it through.
      if (!e.blocksRaycasts || !e.graphic || !e.graphic->raycastTarget) continue;
      if (!e.graphic->isActiveAndEnabled() || e.graphic->IsDestroyed()) continue;
      // Clips are in canvas units, so the test uses p before it is converted to the element's own
      // space.
      if (e.clip >= 0 && !cs.clips[e.clip].Contains(p)) continue;
      const Affine2& m = e.rect->canvasFromLocal();
      if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) continue;  // scaled to nothing
      Vec2 local = m.Inverse().Apply(p);
      if (e.graphic->RaycastLocal(local)) return &e.rect->gameObject();
    }
  }
  return nullptr;
}

int UISystem::Render(render::SpriteBatch& batch, render::GlyphCache* glyphs, render::ShapeLibrary* shapes) {
  Refresh();
  State& s = S();
  if (!s.ctx) s.ctx = std::make_unique<ScreenDrawContext>(batch, glyphs, shapes);
  ScreenDrawContext& ctx = *s.ctx;
  // The context outlives the call, so it must be given this call's batch, glyphs and shapes each
  // time.
  ctx.SetTargets(batch, glyphs, shapes);
  const float height = s.screen.screenSize.y;
  int drawn = 0;
  std::vector<Rect>& surfaceClips = s.surfaceClips;
  for (std::size_t i = 0; i < s.frameCount; ++i) {
    const CanvasState& cs = s.frames[i];
    const float k = cs.canvas->scaleFactor();
    // Canvas units (y up) -> surface pixels (y down).
    const Affine2 surfaceFromCanvas{k, 0, 0, -k, 0, height};
    surfaceClips.clear();
    // Flipping y makes the top edge the new origin: with k = 2 and height 1080, {10,20,100,50}
    // becomes {20,940,200,100}, as 1080 - (20 + 50) * 2 = 940. The order matches cs.clips, so
    // e.clip indexes both.
    for (const Rect& c : cs.clips)
      surfaceClips.push_back({c.x * k, height - (c.y + c.h) * k, c.w * k, c.h * k});
    for (const Element& e : cs.elements) {
      if (e.alpha <= 0) continue;
      runtime::GameObject& obj = e.rect->gameObject();
      if (obj.IsDestroyed() || !obj.activeInHierarchy()) continue;
      bool begun = false;
      for (runtime::Component* c : obj.components()) {
        auto* d = dynamic_cast<UIDrawable*>(c);
        if (!d || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        // Begin runs once per object, at its first enabled drawable, and the object's other
        // drawables share that setup.
        if (!begun) {
          ctx.Begin(*e.rect, surfaceFromCanvas * e.rect->canvasFromLocal(), k, e.alpha,
                    e.clip >= 0 ? &surfaceClips[e.clip] : nullptr);
          begun = true;
        }
        d->Draw(ctx);
        ++drawn;
      }
    }
  }
  return drawn;
}

void UISystem::InstallScreenPass(int order) {
  State& s = S();
  // Zero means not installed, so a second call changes nothing, not even the order.
  if (s.screenPass != 0) return;
  TextMetrics::SetCurrent(std::make_shared<GlyphCacheMetrics>());
  s.screenPass = render::RenderSystem::Instance().AddScreenPass(
      [](render::SpriteBatch& batch) {
        auto& rs = render::RenderSystem::Instance();
        Render(batch, &rs.glyphs(), &rs.shapes());
      },
      order);
}

void UISystem::UninstallScreenPass() {
  State& s = S();
  if (s.screenPass == 0) return;
  render::RenderSystem::Instance().RemoveScreenPass(s.screenPass);
  s.screenPass = 0;
  TextMetrics::SetCurrent(nullptr);
}

ScreenMapping UISystem::MappingFor(const render::Renderer& renderer) {
  const Vec2 frame{static_cast<float>(render::Renderer::kReferenceWidth),
                   static_cast<float>(render::Renderer::kReferenceHeight)};
  Vec2 a = renderer.ReferenceToWindow({0, 0});
  Vec2 b = renderer.ReferenceToWindow(frame);
  ScreenMapping m = ScreenMapping::Letterboxed(frame, {a.x, a.y, b.x - a.x, b.y - a.y});
  Rect safe = renderer.safeArea();  // reference pixels, top-left origin
  // Flips the safe area to y up: in a frame 1080 high, y = 60 and h = 1000 from the top become y =
  // 1080 - 1060 = 20 from the bottom.
  m.safeArea = {safe.x, frame.y - (safe.y + safe.h), safe.w, safe.h};
  return m;
}

void UISystem::RegisterComponents() {
  using io::ComponentRegistry;
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<RectMask>("RectMask");
  ComponentRegistry::Register<Graphic>("Graphic");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Toggle>("Toggle");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<InputField>("InputField");
  ComponentRegistry::Register<VirtualButton>("VirtualButton");
  ComponentRegistry::Register<Joystick>("Joystick");
  ComponentRegistry::Register<ScrollRect>("ScrollRect");
  ComponentRegistry::Register<RecyclingList>("RecyclingList");
  ComponentRegistry::Register<TypewriterText>("TypewriterText");
  ComponentRegistry::Register<LocalizedText>("LocalizedText");
  ComponentRegistry::Register<SafeArea>("SafeArea");
}

void UISystem::Reset() {
  UninstallScreenPass();
  State& s = S();
  s.screen = ScreenMapping{};
  // Canvases still alive aren't told; they stay out of Refresh until they register again.
  // nextOrder keeps counting, so new numbers stay above the old ones.
  s.registered.clear();
  s.frames.clear();
  s.frameCount = 0;
}

}  // namespace engine::ui
