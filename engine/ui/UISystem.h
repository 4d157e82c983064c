#pragma once
// The user interface as a whole: the screen it is drawn on, the registry of canvases, the layout
// and visual-state pass over every canvas tree, raycasts for pointers and drawing.
//
// Refresh walks each root canvas in sorting order: brings every RectTransform's layout up to
// date, composes the visual matrices (Transform rotation and scale around each pivot), opacity
// (CanvasGroup alpha multiplied down the tree), input blocking and clip rectangles (RectMask).
// Objects without a RectTransform end their branch of the tree.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/runtime/Math.h"
#include "engine/ui/ScreenMapping.h"

namespace engine::runtime {
class GameObject;
}
namespace engine::render {
class GlyphCache;
class Renderer;
class ShapeLibrary;
class SpriteBatch;
}  // namespace engine::render

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;
class RectTransform;

class UISystem {
 public:
  // One visited object of a canvas tree, in drawing order.
  struct Element {
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;  // first Graphic of the object, if any
    float alpha = 1;             // combined group opacity
    bool blocksRaycasts = true;  // combined group switch
    int clip = -1;               // index into CanvasState::clips, -1 for none
  };
  struct CanvasState {
    Canvas* canvas = nullptr;
    std::vector<Element> elements;
    std::vector<runtime::Rect> clips;  // canvas units
  };

  static void SetScreen(const ScreenMapping& mapping);
  static const ScreenMapping& screen();

  static uint64_t RegisterCanvas(Canvas* canvas);
  static void UnregisterCanvas(Canvas* canvas);
  // Enabled root canvases, lowest sortingOrder first.
  static std::vector<Canvas*> RootCanvases();

  // Layout and visual state of every root canvas, from the current screen.
  static void Refresh();
  // Refresh unless one ran this frame: what reads canvas-space placement calls this, since a
  // frame without pointers or drawing lays nothing out.
  static void RefreshForFrame();
  // State of the last Refresh, in drawing order of the canvases.
  static std::span<const CanvasState> canvases();

  // The object of the topmost raycast-target graphic under a screen point, skipping groups that
  // let pointers through and clipped parts of masked views; nullptr when nothing is hit.
  // Uses the last Refresh.
  static runtime::GameObject* Raycast(runtime::Vec2 screenPoint);

  // Refreshes, then draws every root canvas in sorting order into the batch (surface pixels):
  // each object's drawables (UIDrawable components) in tree order, with the combined group
  // opacity and clipped by the RectMasks above them. Texts need glyphs, shape images need shapes.
  // Returns the number of drawables drawn.
  static int Render(render::SpriteBatch& batch, render::GlyphCache* glyphs = nullptr,
                    render::ShapeLibrary* shapes = nullptr);

  // Hooks the interface into the render system: a screen pass (after the world) that draws every
  // canvas with the shared fonts and shapes, and text measured with those fonts. Once only.
  static void InstallScreenPass(int order = 100);
  static void UninstallScreenPass();
  // The screen for the renderer's letterboxed reference frame, with its safe area.
  static ScreenMapping MappingFor(const render::Renderer& renderer);

  // Registers the interface components with the component registry so prefabs can name them:
  // RectTransform, Canvas, CanvasGroup, RectMask, Graphic, Image, Text, Button, Toggle, Slider,
  // InputField, VirtualButton, Joystick, ScrollRect, RecyclingList, TypewriterText,
  // LocalizedText, SafeArea.
  static void RegisterComponents();

  // Forgets the screen and the registry (tests).
  static void Reset();

 private:
  struct Parts {
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    Graphic* graphic = nullptr;
  };
  static Parts Classify(const runtime::GameObject& obj);
  static void Visit(CanvasState& out, const Parts& parts, const RectTransform* parent,
                    const runtime::Affine2& parentMatrix, float alpha, bool blocks, int clip, bool isRoot);
};

}  // namespace engine::ui
