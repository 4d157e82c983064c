/*
 * Checks which element a pointer reaches and when a press becomes a click. Buttons made by
 * MakeButton append their name to one shared list, which grows through a test, so later
 * expectations include the earlier clicks. Tests feed pointer frames with Down, Held, Up and Tap,
 * or Pointers for a whole frame at once, where an empty list means no pointer is present. Between
 * them they vary stacking, groups, masks, dragging, destruction and cancelling.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui::testing {
namespace {

class InputRoutingTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    canvas = Canvas::Create("Canvas");
    root = canvas->rectTransform();
  }
  // A button that records its clicks under name.
  Button* MakeButton(const char* name, RectTransform* parent, Rect r) {
    RectTransform* rt = HitBox(name, parent, r);
    auto* b = rt->gameObject().AddComponent<Button>();
    // The callback keeps the name pointer, not a copy of the text, so name must outlive the
    // button; the tests pass string literals.
    b->onClick += [this, name] { clicks.push_back(name); };
    return b;
  }
  Canvas* canvas = nullptr;
  RectTransform* root = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(InputRoutingTest, TheTopmostElementUnderThePointerTakesIt) {
  // The two squares overlap from 150 to 300 on both axes. Point 175 is in both, 120 only in the
  // back one and 320 only in the front one.
  MakeButton("back", root, {100, 100, 200, 200});
  MakeButton("front", root, {150, 150, 200, 200});  // later sibling: drawn on top
  Tap(Win({175, 175}));
  Tap(Win({120, 120}));
  Tap(Win({320, 320}));
  Tap(Win({500, 500}));  // nothing there
  EXPECT_EQ(clicks, (std::vector<std::string>{"front", "back", "front"}));
}

TEST_F(InputRoutingTest, AClickNeedsTheReleaseOverTheSameButton) {
  MakeButton("a", root, {0, 0, 100, 100});
  MakeButton("b", root, {200, 0, 100, 100});
  Down(0, Win({50, 50}));
  EXPECT_TRUE(clicks.empty()) << "pressing is not clicking";
  Held(0, Win({52, 50}));
  Up(0, Win({52, 50}));
  EXPECT_EQ(clicks, std::vector<std::string>{"a"});

  Down(0, Win({50, 50}));
  Up(0, Win({250, 50}));  // released over another button
  Down(0, Win({50, 50}));
  Up(0, Win({150, 50}));  // released over nothing
  EXPECT_EQ(clicks, std::vector<std::string>{"a"});

  // A pointer that vanishes without an Up is cancelled, not clicked.
  Down(0, Win({50, 50}));
  // A frame without the pressed pointer must drop it from tracking as well as withhold the click.
  Pointers({});
  EXPECT_EQ(UIInput::trackedPointerCount(), 0);
  EXPECT_EQ(clicks, std::vector<std::string>{"a"});

  // Down and Up in one frame is a tap.
  Pointers({{3, Win({250, 50}), PointerPhase::Down}, {3, Win({250, 50}), PointerPhase::Up}});
  EXPECT_EQ(clicks, (std::vector<std::string>{"a", "b"}));
}

TEST_F(InputRoutingTest, GroupsThatLetPointersThroughAreSkippedAndPanelsBlock) {
  MakeButton("game", root, {0, 0, 400, 400});
  RectTransform* panel = HitBox("Panel", root, {0, 0, 1920, 1080});  // full-screen backdrop
  auto* group = panel->gameObject().AddComponent<CanvasGroup>();
  // The button is a child of the panel, so the panel's group governs it too. It overlaps the game
  // button between 300 and 400, which makes (350, 350) a point where either could answer.
  MakeButton("ok", panel, {300, 300, 200, 100});

  Tap(Win({100, 100}));
  EXPECT_TRUE(clicks.empty()) << "a shown panel blocks what is under it";
  Tap(Win({350, 350}));
  EXPECT_EQ(clicks, std::vector<std::string>{"ok"});

  // Hiding affects the whole subtree: the second tap is over "ok" but goes through to "game".
  group->Hide();  // transparent and letting pointers through
  Tap(Win({100, 100}));
  Tap(Win({350, 350}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "game", "game"}));

  // Not interactable but still blocking: nothing reacts.
  group->alpha = 1;
  group->blocksRaycasts = true;
  // The count stays at 3 because the panel still swallows the pointer, although neither it nor its
  // button may react.
  group->interactable = false;
  Tap(Win({100, 100}));
  Tap(Win({350, 350}));
  EXPECT_EQ(clicks.size(), 3u);

  // A child group cannot switch blocking back on under a parent that lets pointers through.
  group->Show();
  group->blocksRaycasts = false;
  // The first child is the "ok" button. Its own group asks to block, but the parent's setting
  // wins.
  panel->transform().GetChild(0)->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = true;
  Tap(Win({350, 350}));
  EXPECT_EQ(clicks.back(), "game");
}

TEST_F(InputRoutingTest, HigherSortingOrderCanvasesTakePointersFirst) {
  MakeButton("low", root, {0, 0, 100, 100});
  Canvas* top = Canvas::Create("Top", 10);
  MakeButton("high", top->rectTransform(), {0, 0, 100, 100});
  Canvas* under = Canvas::Create("Under", -5);
  MakeButton("lowest", under->rectTransform(), {0, 0, 300, 100});
  // All three buttons cover (50, 50), and order 10 wins. Only the one on the canvas at -5 reaches
  // as far as x 250.
  Tap(Win({50, 50}));
  Tap(Win({250, 50}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"high", "lowest"}));
  // At -10 this canvas falls behind even the one at -5, so the first canvas takes the tap.
  top->SetSortingOrder(-10);
  Tap(Win({50, 50}));
  EXPECT_EQ(clicks.back(), "low");
}

TEST_F(InputRoutingTest, ScaledToNothingOrHiddenOrDisabledButtonsTakeNoPointer) {
  Button* b = MakeButton("b", root, {0, 0, 100, 100});
  // Each obstacle is undone before the next is applied, so every tap tests one cause alone. The
  // last tap shows that the button works again once all are lifted.
  b->transform().SetLocalScale({0, 0});  // panels grow their buttons from 0
  Tap(Win({50, 50}));
  b->transform().SetLocalScale({1, 1});
  b->interactable = false;
  Tap(Win({50, 50}));
  b->interactable = true;
  b->gameObject().SetActive(false);
  Tap(Win({50, 50}));
  EXPECT_TRUE(clicks.empty());
  b->gameObject().SetActive(true);
  Tap(Win({50, 50}));
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(InputRoutingTest, ClicksPlayTheSharedSoundFirst) {
  std::vector<std::string> order;
  Button::clickSound = [&] { order.push_back("sound"); };
  Button* b = MakeButton("b", root, {0, 0, 100, 100});
  b->onClick += [&] { order.push_back("click"); };
  Tap(Win({50, 50}));
  EXPECT_EQ(order, (std::vector<std::string>{"sound", "click"}));
  b->interactable = false;
  // A direct Press obeys interactable as well: neither the sound nor the click is added.
  b->Press();
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(InputRoutingTest, PressedButtonsShrinkAndTintUntilReleased) {
  Button* b = MakeButton("b", root, {0, 0, 100, 100});
  // With no fade the tint must reach its target within the single step that follows each pointer
  // change.
  b->fadeDuration = 0;
  auto* g = b->GetComponent<Graphic>();
  Down(0, Win({50, 50}));
  Step();
  EXPECT_FLOAT_EQ(b->GetComponent<RectTransform>()->feedbackScale().x, b->pressedScale);
  EXPECT_EQ(g->stateTint(), b->pressedColor);
  Up(0, Win({50, 50}));
  Step();
  EXPECT_FLOAT_EQ(b->GetComponent<RectTransform>()->feedbackScale().x, 1);
  EXPECT_EQ(g->stateTint(), b->normalColor);
}

TEST_F(InputRoutingTest, DraggingAListTakesThePointerFromTheButtonInIt) {
  RectTransform* view = HitBox("View", root, {0, 0, 400, 400});
  view->gameObject().AddComponent<RectMask>();
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  RectTransform* content = Box("Content", view, {0, 0, 400, 1200});
  scroll->content = content;
  scroll->horizontal = false;
  // Without edges to clamp or spring to, the content stays exactly where the drag puts it.
  scroll->movementType = ScrollRect::MovementType::Unrestricted;
  MakeButton("item", content, {0, 0, 400, 100});
  MakeButton("clipped", content, {0, 500, 400, 100});  // beyond the view's top edge

  Down(0, Win({200, 50}));
  Held(0, Win({200, 80}));  // past the 10-pixel threshold
  Up(0, Win({200, 80}));
  EXPECT_TRUE(clicks.empty());
  // The content follows the full 30 units of the drag; the threshold distance is not subtracted.
  // The release is still over "item", so only the drag can have stopped the click.
  EXPECT_NEAR(content->anchoredPosition().y, 30, 1e-3f);

  // Parts of the content outside the mask take no pointers.
  Tap(Win({200, 530 + 30}));
  EXPECT_TRUE(clicks.empty());
  // Small wobbles stay clicks.
  Down(0, Win({200, 60}));
  // A move of (3, 2) is about 3.6 long, well under the threshold.
  Held(0, Win({203, 62}));
  Up(0, Win({203, 62}));
  EXPECT_EQ(clicks, std::vector<std::string>{"item"});
}

TEST_F(InputRoutingTest, APointerOutlivingItsButtonIsHarmless) {
  Button* b = MakeButton("b", root, {0, 0, 100, 100});
  Down(0, Win({50, 50}));
  runtime::GameObject::Destroy(&b->gameObject());
  // Destroy only marks the object, so this step is needed to make the held pointer outlive its
  // button. The Up must then still end the tracking.
  Step();  // freed at the end of the frame
  Held(0, Win({60, 50}));
  Up(0, Win({60, 50}));
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(UIInput::trackedPointerCount(), 0);
}

TEST_F(InputRoutingTest, CancellingEveryPointerReleasesWithoutClicks) {
  Button* b = MakeButton("b", root, {0, 0, 100, 100});
  Down(0, Win({50, 50}));
  EXPECT_TRUE(b->isPressed());
  UIInput::CancelAll();
  EXPECT_FALSE(b->isPressed());
  // The late Up belongs to a press that was already cancelled, so it must not count as a click.
  Up(0, Win({50, 50}));
  EXPECT_TRUE(clicks.empty());
}

// Frames without a pointer skip the layout walk; whatever moved meanwhile must still be where the
// next press, query or bounds read finds it.
TEST_F(InputRoutingTest, APressAfterFramesWithoutPointersFindsButtonsWhereTheyAreNow) {
  Button* a = MakeButton("a", root, {0, 0, 100, 100});
  Tap(Win({50, 50}));
  auto* rt = a->gameObject().GetComponent<RectTransform>();
  for (int i = 0; i < 3; ++i) {
    Step();
    Pointers({});
  }
  // Moves the button while no pointer is present, then queries before any new press.
  rt->SetAnchoredPosition({600, 0});
  Step();
  Pointers({});

  EXPECT_EQ(UIInput::ObjectUnder({650, 50}), &a->gameObject());
  EXPECT_EQ(UIInput::ObjectUnder({50, 50}), nullptr);
  // A second move, so the bounds read has to find the new place itself and cannot lean on the
  // queries above.
  rt->SetAnchoredPosition({900, 0});
  Step();
  Pointers({});
  ExpectRect(rt->canvasBounds(), {900, 0, 100, 100});
  EXPECT_EQ(rt->canvas(), canvas);

  Tap(Win({50, 50}));   // where it was
  Tap(Win({950, 50}));  // where it is
  // One click is from the first tap of the test and one from the tap at 950; the tap at the old
  // place adds none.
  EXPECT_EQ(clicks, (std::vector<std::string>{"a", "a"}));
}

}  // namespace
}  // namespace engine::ui::testing
