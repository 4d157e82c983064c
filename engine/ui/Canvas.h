#pragma once
// The root of a tree of user-interface objects, drawn over the game in screen space. The canvas
// is laid out in reference units: its size is the screen size divided by the scale factor, which
// follows the screen from the reference resolution (1920x1080), matching the width, the height or
// a blend of the two (blended in log space, so a 2x wider and 2x shorter screen with 0.5 keeps
// scale 1). Canvases draw in ascending sortingOrder; the highest one takes pointers first.
//
// A canvas nested under another canvas is an ordinary part of its parent's tree.

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine::ui {

class RectTransform;

class Canvas : public runtime::Component {
 public:
  // A root object with a RectTransform and a Canvas.
  static Canvas* Create(std::string name = "Canvas", int sortingOrder = 0);

  runtime::Vec2 referenceResolution{1920, 1080};
  // 0 matches the width, 1 the height. Landscape phones are wider than the reference, so height.
  float matchWidthOrHeight = 1;

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);

  // From the screen size of the last refresh (UISystem::SetScreen).
  float scaleFactor() const { return scaleFactor_; }
  runtime::Vec2 size() const { return size_; }
  // Screen points (pixels, y up) <-> canvas units (y up, origin at the lower-left corner).
  runtime::Vec2 ScreenToCanvas(runtime::Vec2 screenPoint) const { return screenPoint / scaleFactor_; }
  runtime::Vec2 CanvasToScreen(runtime::Vec2 canvasPoint) const { return canvasPoint * scaleFactor_; }

  static float ComputeScaleFactor(runtime::Vec2 screenSize, runtime::Vec2 reference,
                                  float matchWidthOrHeight);

  template <class V>
  void Visit(V& v) {
    v("sortingOrder", sortingOrder_);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
  }

  RectTransform* rectTransform();
  // True when no ancestor holds a canvas.
  bool isRootCanvas() const;
  // Order among canvases of equal sortingOrder: the one enabled first draws first.
  uint64_t registrationOrder() const { return registrationOrder_; }

  // Refresh side: re-derives the scale and the root rectangle from the screen size.
  void ApplyScreen(runtime::Vec2 screenSize);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  ~Canvas() override;

 private:
  int sortingOrder_ = 0;
  float scaleFactor_ = 1;
  runtime::Vec2 size_{1920, 1080};
  uint64_t registrationOrder_ = 0;
  bool registered_ = false;
};

}  // namespace engine::ui
