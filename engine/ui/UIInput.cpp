/*
 * Turns the frame's pointer list into press, drag and click calls on handlers found by raycast.
 * Each Down creates a Tracked entry that remembers its press and drag handlers, and later phases
 * act on that entry; a release raycasts again only to decide on the click. Handlers may change the
 * tree, so Send marks the layout stale and Hit refreshes it before the next raycast. The same
 * state holds the focused input field, which receives text and keys and loses focus when a press
 * lands elsewhere.
 */
#include "engine/ui/UIInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

using runtime::Vec2;

namespace {

// A handler's address paired with the serial it had when stored, so IsAlive can be asked before
// the pointer is followed. get() also returns null for a live handler that isn't receiving events
// now.
struct HandlerRef {
  PointerHandler* handler = nullptr;
  uint64_t serial = 0;

  HandlerRef() = default;
  explicit HandlerRef(PointerHandler* h) : handler(h), serial(h ? h->serial() : 0) {}
  PointerHandler* get() const {
    if (!PointerHandler::IsAlive(handler, serial)) return nullptr;
    return handler->ReceivesPointerEvents() ? handler : nullptr;
  }
  bool operator==(const HandlerRef& o) const { return handler == o.handler && serial == o.serial; }
};

struct Tracked {
  int id = 0;
  Vec2 position;
  Vec2 pressPosition;
  HandlerRef press;
  HandlerRef drag;
  bool hitUI = false;
  bool eligibleForClick = true;
  bool dragging = false;
  bool seen = false;
};

struct State {
  std::vector<Tracked> tracked;
  float dragThreshold = 10;
  HandlerRef focused;
  bool stale = true;  // a handler ran since the last refresh
  std::vector<int> lost;
};

State& S() {
  static State* s = new State;  // never destroyed, like the handlers that reach it
  return *s;
}

// Climbs from the hit object towards the root and returns the nearest handler that wants one of
// the events, so a press on a label inside a button reaches the button. Handlers not receiving
// events are passed over.
PointerHandler* FindHandler(runtime::GameObject* obj, uint32_t events) {
  for (runtime::Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent()) {
    for (runtime::Component* c : t->gameObject().components()) {
      if (c->IsDestroyed()) continue;
      auto* h = dynamic_cast<PointerHandler*>(c);
      if (h && (h->pointerEvents() & events) && h->ReceivesPointerEvents()) return h;
    }
  }
  return nullptr;
}

runtime::GameObject* Hit(Vec2 screenPoint) {
  State& s = S();
  if (s.stale) {
    UISystem::Refresh();
    s.stale = false;
  }
  return UISystem::Raycast(screenPoint);
}

PointerEventData EventFor(const Tracked& t, Vec2 delta) {
  PointerEventData e;
  e.pointerId = t.id;
  e.position = t.position;
  e.delta = delta;
  e.pressPosition = t.pressPosition;
  e.dragging = t.dragging;
  return e;
}

// Each call may change the tree, so the next raycast refreshes first.
template <class F>
void Send(const HandlerRef& ref, F&& f) {
  if (PointerHandler* h = ref.get()) {
    f(*h);
    S().stale = true;
  }
}

// A handler that is both press and drag target gets both calls, the cancel first.
void Cancel(Tracked& t) {
  PointerEventData e = EventFor(t, {});
  Send(t.press, [&](PointerHandler& h) { h.OnPointerCancel(e); });
  if (t.dragging) Send(t.drag, [&](PointerHandler& h) { h.OnEndDrag(e); });
}

void Press(Tracked& t) {
  runtime::GameObject* hit = Hit(t.position);
  t.hitUI = hit != nullptr;
  t.press = HandlerRef(FindHandler(hit, PointerHandler::kDown | PointerHandler::kClick));
  // Looked up apart from the press: on a button inside a list, the button can take the press while
  // the list takes the drag.
  t.drag = HandlerRef(FindHandler(hit, PointerHandler::kDrag));
  // Touching anything but the focused field ends its edit.
  State& s = S();
  if (s.focused.get() && !(s.focused == t.press)) UIInput::SetFocus(nullptr);
  PointerEventData e = EventFor(t, {});
  Send(t.press, [&](PointerHandler& h) {
    if (h.pointerEvents() & PointerHandler::kDown) h.OnPointerDown(e);
  });
  // Without a threshold the drag starts on touch, and eligibleForClick stays true, so a release
  // can still click.
  if (PointerHandler* d = t.drag.get(); d && !d->UseDragThreshold()) {
    t.dragging = true;
    e.dragging = true;
    Send(t.drag, [&](PointerHandler& h) { h.OnBeginDrag(e); });
  }
}

void Move(Tracked& t, Vec2 position) {
  Vec2 delta = position - t.position;
  t.position = position;
  // Measured from the press, not the last position: with a threshold of 10, two steps of 6 the
  // same way start the drag on the second, at 12. OnDrag then follows in the same call with that
  // step's 6 only.
  if (!t.dragging && t.drag.get() && (position - t.pressPosition).Length() >= S().dragThreshold) {
    t.dragging = true;
    t.eligibleForClick = false;
    PointerEventData e = EventFor(t, {});
    // The drag takes the pointer from a different press handler (a button inside a list).
    if (!(t.press == t.drag)) {
      Send(t.press, [&](PointerHandler& h) { h.OnPointerCancel(e); });
      t.press = HandlerRef();
    }
    Send(t.drag, [&](PointerHandler& h) { h.OnBeginDrag(e); });
  }
  if (t.dragging && delta.SqrLength() > 0) {
    PointerEventData e = EventFor(t, delta);
    Send(t.drag, [&](PointerHandler& h) { h.OnDrag(e); });
  }
}

void Release(Tracked& t) {
  runtime::GameObject* hit = Hit(t.position);
  PointerHandler* click = FindHandler(hit, PointerHandler::kClick);
  PointerEventData e = EventFor(t, {});
  // Decided before OnPointerUp runs, because that handler may change the tree; Send then checks
  // again that the target still lives.
  bool clicked = t.eligibleForClick && click && t.press.get() == click;
  Send(t.press, [&](PointerHandler& h) {
    if (h.pointerEvents() & PointerHandler::kDown) h.OnPointerUp(e);
  });
  if (clicked) Send(t.press, [&](PointerHandler& h) { h.OnPointerClick(e); });
  if (t.dragging) Send(t.drag, [&](PointerHandler& h) { h.OnEndDrag(e); });
}

Tracked* FindTracked(int id) {
  for (Tracked& t : S().tracked) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

void Forget(int id) {
  auto& v = S().tracked;
  v.erase(std::remove_if(v.begin(), v.end(), [id](const Tracked& t) { return t.id == id; }), v.end());
}

}  // namespace

void UIInput::ProcessPointers(std::span<const PointerInput> pointers, const ScreenMapping& mapping) {
  State& s = S();
  UISystem::SetScreen(mapping);
  // Canvas-space layout is only needed to hit-test and map pointers; a frame without one skips
  // the walk over the whole interface.
  if (pointers.empty() && s.tracked.empty()) {
    s.stale = true;
    return;
  }
  UISystem::Refresh();
  s.stale = false;
  for (Tracked& t : s.tracked) t.seen = false;

  for (const PointerInput& p : pointers) {
    // A tracked pointer skipped here isn't marked seen, so it is cancelled with the lost ones
    // below.
    if (!std::isfinite(p.position.x) || !std::isfinite(p.position.y)) continue;
    Vec2 pos = mapping.WindowToScreen(p.position);
    Tracked* t = FindTracked(p.id);
    switch (p.phase) {
      case PointerPhase::Down: {
        if (t) {  // its release was missed
          Cancel(*t);
          Forget(p.id);
        }
        Tracked fresh;
        fresh.id = p.id;
        fresh.position = fresh.pressPosition = pos;
        fresh.seen = true;
        Press(fresh);
        // Added after Press, so IsPointerOverUI is still false for this pointer while its
        // OnPointerDown runs.
        s.tracked.push_back(fresh);
        break;
      }
      case PointerPhase::Held:
        if (t) {
          t->seen = true;
          Move(*t, pos);
        }
        break;
      case PointerPhase::Up:
        if (t) {
          // Moves first, so with a drag handler present, a release far from the press starts and
          // ends a drag instead of clicking.
          Move(*t, pos);
          Release(*t);
          Forget(p.id);
        }
        break;
      case PointerPhase::Cancelled:
        if (t) {
          Cancel(*t);
          Forget(p.id);
        }
        break;
    }
  }
  // Pointers that vanished without an Up.
  std::vector<int>& lost = s.lost;
  lost.clear();
  // Only ids are gathered, since Cancel runs handlers and Forget shifts the vector's entries.
  for (const Tracked& t : s.tracked) {
    if (!t.seen) lost.push_back(t.id);
  }
  for (int id : lost) {
    if (Tracked* t = FindTracked(id)) Cancel(*t);
    Forget(id);
  }
}

void UIInput::CancelAll() {
  State& s = S();
  std::vector<Tracked> all;
  // Emptied before the handlers run, so one that calls CancelAll again finds nothing left to
  // cancel.
  all.swap(s.tracked);
  for (Tracked& t : all) Cancel(t);
}

float UIInput::dragThreshold() {
  return S().dragThreshold;
}

void UIInput::SetDragThreshold(float pixels) {
  if (std::isfinite(pixels) && pixels >= 0) S().dragThreshold = pixels;
}

int UIInput::trackedPointerCount() {
  return static_cast<int>(S().tracked.size());
}

bool UIInput::IsPointerOverUI(int pointerId) {
  const Tracked* t = FindTracked(pointerId);
  return t && t->hitUI;
}

runtime::GameObject* UIInput::ObjectUnder(Vec2 screenPoint) {
  return Hit(screenPoint);
}

void UIInput::FeedText(std::string_view utf8) {
  if (InputField* f = focusedField()) f->InsertText(utf8);
}

void UIInput::FeedKey(UIKey key) {
  InputField* f = focusedField();
  if (!f) return;
  switch (key) {
    case UIKey::Backspace:
      f->DeleteBackward();
      break;
    case UIKey::Enter:
    case UIKey::Escape:
      SetFocus(nullptr);
      break;
  }
}

InputField* UIInput::focusedField() {
  // The cast holds because SetFocus, which takes an InputField, is the one place that stores a
  // non-null handler here.
  return static_cast<InputField*>(S().focused.get());
}

void UIInput::SetFocus(InputField* field) {
  State& s = S();
  // The old field may be switching off, so only its life is checked, not its state.
  InputField* old = PointerHandler::IsAlive(s.focused.handler, s.focused.serial)
                        ? static_cast<InputField*>(s.focused.handler)
                        : nullptr;
  if (old == field) return;
  // Stored before the callbacks, so when focus is being cleared, a field calling SetFocus(nullptr)
  // from OnFocusChanged returns at once instead of recursing.
  s.focused = HandlerRef(field);
  if (old) old->OnFocusChanged(false);
  if (field) field->OnFocusChanged(true);
}

void UIInput::Reset() {
  State& s = S();
  // Drops the pointers and the focus without telling their handlers, unlike CancelAll.
  s.tracked.clear();
  s.focused = HandlerRef();
  s.dragThreshold = 10;
  s.stale = true;
}

}  // namespace engine::ui
