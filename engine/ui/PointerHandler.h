#pragma once
// Interface of components that take pointer events. The input router finds handlers by walking
// up from the topmost raycast hit: the press goes to the first handler that wants Down or Click,
// the drag to the first that wants Drag, and a click is sent on release only when the release
// resolves to the same handler as the press and no drag took the pointer.
//
// Handlers are tracked in a registry so a pointer that outlives its handler never calls a freed one.

#include <cstdint>

#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class PointerHandler {
 public:
  enum Events : uint32_t {
    kDown = 1u << 0,   // OnPointerDown and OnPointerUp
    kClick = 1u << 1,  // OnPointerClick
    kDrag = 1u << 2,   // OnBeginDrag, OnDrag, OnEndDrag
  };

  PointerHandler();
  PointerHandler(const PointerHandler&) = delete;
  PointerHandler& operator=(const PointerHandler&) = delete;
  virtual ~PointerHandler();

  // Which events this handler takes.
  virtual uint32_t pointerEvents() const = 0;
  // False to start dragging on the first movement (joystick, slider), skipping the threshold.
  virtual bool UseDragThreshold() const { return true; }
  // Events are only sent while this is true (the owning component active and enabled).
  virtual bool ReceivesPointerEvents() const = 0;

  virtual void OnPointerDown(const PointerEventData& /*e*/) {}
  virtual void OnPointerUp(const PointerEventData& /*e*/) {}
  virtual void OnPointerClick(const PointerEventData& /*e*/) {}
  virtual void OnBeginDrag(const PointerEventData& /*e*/) {}
  virtual void OnDrag(const PointerEventData& /*e*/) {}
  virtual void OnEndDrag(const PointerEventData& /*e*/) {}
  // The pointer was taken away (focus lost, vanished, or a drag took it): no click follows.
  // Behaves as a release unless overridden.
  virtual void OnPointerCancel(const PointerEventData& e) { OnPointerUp(e); }

  // Unique for the run; with IsAlive it tells a live handler from a reused address.
  uint64_t serial() const { return serial_; }
  static bool IsAlive(const PointerHandler* handler, uint64_t serial);

 private:
  uint64_t serial_;
};

}  // namespace engine::ui
