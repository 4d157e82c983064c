/*
 * Checks that a button's interactable answer, tint and scale keep up with the canvas groups above
 * it and with its own fields. The fixture nests the button under four panels; the tests then
 * change groups, parents and flags and compare the button with an expected value or with a fresh
 * walk over the groups. IsInteractable must be right straight after a change, while tint and scale
 * are written during a frame and so are read after Step.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"

namespace engine::ui::testing {
namespace {

using runtime::Color;
using runtime::GameObject;

class SelectableFeedbackTest : public UiFixture {
 protected:
  // Four nested panels, then the control's box (with its graphic) inside the innermost.
  void SetUp() override {
    // The base reset has to come before anything is made, as it clears the runtime that the boxes
    // live in.
    UiFixture::SetUp();
    RectTransform* parent = nullptr;
    // The first panel gets a null parent and becomes a root; each later one goes under the one
    // before, so panels[0] is outermost and panels[3] innermost.
    for (std::size_t i = 0; i < panels.size(); ++i) {
      panels[i] = Box("panel", parent, {0, 0, 500, 500});
      parent = panels[i];
    }
    box = HitBox("button", panels.back(), {10, 10, 100, 40});
    button = box->gameObject().AddComponent<Button>();
    button->fadeDuration = 0;  // feedback lands in one frame
  }
  // What the control reads from scratch: its own flag and the walk over the groups above it.
  bool Reference() const { return button->interactable && CanvasGroup::EffectiveInteractable(*button); }
  // Relies on the Graphic that HitBox put on the box; there is no null check.
  Color Tint() const { return box->GetComponent<Graphic>()->stateTint(); }

 public:  // the cases' changes reach these
  // Public because a TEST_F body is a derived class, and C++ lets it reach protected members only
  // through its own type, not through the SelectableFeedbackTest& that the case functions take.
  std::array<RectTransform*, 4> panels{};
  RectTransform* box = nullptr;
  Button* button = nullptr;
};

// The cases build on each other: each change acts on what the earlier ones left, so moving or
// removing one alters the results expected after it.
TEST_F(SelectableFeedbackTest, StateFollowsGroupsAddedChangedMovedAndDestroyed) {
  Step();
  EXPECT_EQ(Tint(), button->normalColor);
  // Both groups sit above the button, on panels[0] and panels[2], with group-free panels between
  // and below them.
  auto* outer = panels[0]->gameObject().AddComponent<CanvasGroup>();
  auto* inner = panels[2]->gameObject().AddComponent<CanvasGroup>();
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas can't capture; what they change comes in as
    // parameters.
    void (*change)(CanvasGroup& outer, CanvasGroup& inner, SelectableFeedbackTest& t);
    bool interactable;
  };
  const Case cases[] = {
      {"groups added, both on", [](CanvasGroup&, CanvasGroup&, SelectableFeedbackTest&) {}, true},
      {"outer off", [](CanvasGroup& o, CanvasGroup&, SelectableFeedbackTest&) { o.interactable = false; },
       false},
      {"inner starts afresh",
       [](CanvasGroup&, CanvasGroup& i, SelectableFeedbackTest&) { i.ignoreParentGroups = true; }, true},
      {"inner disabled, so outer counts again",
       [](CanvasGroup&, CanvasGroup& i, SelectableFeedbackTest&) { i.SetEnabled(false); }, false},
      {"inner enabled and off",
       [](CanvasGroup&, CanvasGroup& i, SelectableFeedbackTest&) {
         // Inner still ignores its parents from an earlier case, which shuts out the switched-off
         // outer group. Only inner's own flag can give false here.
         i.SetEnabled(true);
         i.interactable = false;
       },
       false},
      {"button moved out under the root panel",
       [](CanvasGroup& o, CanvasGroup&, SelectableFeedbackTest& t) {
         // Inner stays off, so the expected true shows that the group left behind no longer
         // counts.
         o.interactable = true;
         t.box->transform().SetParent(&t.panels[0]->transform());
       },
       true},
      {"outer off again",
       [](CanvasGroup& o, CanvasGroup&, SelectableFeedbackTest&) { o.interactable = false; }, false},
      {"button moved to a root of its own",
       [](CanvasGroup&, CanvasGroup&, SelectableFeedbackTest& t) { t.box->transform().SetParent(nullptr); },
       true},
      {"moved back under the switched-off inner group",
       [](CanvasGroup&, CanvasGroup&, SelectableFeedbackTest& t) {
         t.box->transform().SetParent(&t.panels[3]->transform());
       },
       false},
      {"a group on the button's own object, starting afresh",
       [](CanvasGroup&, CanvasGroup&, SelectableFeedbackTest& t) {
         // A group on the control's own object is part of the walk too, and here it ends the walk
         // before the switched-off inner group.
         t.box->gameObject().AddComponent<CanvasGroup>()->ignoreParentGroups = true;
       },
       true},
      {"that group destroyed",
       [](CanvasGroup&, CanvasGroup&, SelectableFeedbackTest& t) {
         // The first check below runs before Step, so the destroyed group must stop counting
         // without a frame passing.
         GameObject::Destroy(t.box->GetComponent<CanvasGroup>());
       },
       false},
      {"the button's own flag",
       [](CanvasGroup& o, CanvasGroup& i, SelectableFeedbackTest& t) {
         // Both groups go back on so that the button's own flag is the only cause left for false.
         o.interactable = i.interactable = true;
         t.button->interactable = false;
       },
       false},
  };
  for (const Case& c : cases) {
    c.change(*outer, *inner, *this);
    // Read once before the frame and once after it: the answer must not wait for an update, nor be
    // spoilt by one.
    EXPECT_EQ(button->IsInteractable(), c.interactable) << c.what;
    Step();
    EXPECT_EQ(button->IsInteractable(), c.interactable) << c.what;
    EXPECT_EQ(button->currentState() == Selectable::State::Disabled, !c.interactable) << c.what;
    EXPECT_EQ(Tint(), c.interactable ? button->normalColor : button->disabledColor) << c.what;
  }
}

TEST_F(SelectableFeedbackTest, RememberedGroupsAgreeWithTheWalkThroughRandomChanges) {
  // Groups on every panel, more than the control remembers, flipped, toggled, added, destroyed
  // and moved by a fixed stream; after each change the control must read what the walk reads.
  for (RectTransform* p : panels) p->gameObject().AddComponent<CanvasGroup>();
  // The fifth group on the button's chain, after the four on the panels.
  box->gameObject().AddComponent<CanvasGroup>();
  // A root without a group: while panels[3] hangs under it, the groups on panels[0] to panels[2]
  // are cut off from whatever is below panels[3].
  RectTransform* spare = Box("spare", nullptr, {0, 0, 10, 10});
  // A fixed seed repeats the same changes on each run, so the step number in a failure message is
  // enough to reproduce it.
  uint32_t s = 777;
  auto next = [&](uint32_t n) {
    s = s * 1664525u + 1013904223u;
    // The low bits of a generator that wraps at 32 bits repeat after short periods, so the lowest
    // eight are dropped before the remainder is taken.
    return (s >> 8) % n;
  };
  int disabledFrames = 0;
  for (int step = 0; step < 600; ++step) {
    RectTransform* at = next(6) == 5 ? box : panels[next(4)];
    // Null once case 3 has destroyed the group; cases 0 to 2 then change nothing and case 3 adds a
    // new one.
    CanvasGroup* g = at->GetComponent<CanvasGroup>();
    switch (next(7)) {
      case 0:
        if (g) g->interactable = !g->interactable;
        break;
      case 1:
        if (g) g->ignoreParentGroups = !g->ignoreParentGroups;
        break;
      case 2:
        if (g) g->SetEnabled(!g->enabled());
        break;
      case 3:
        if (g) {
          GameObject::Destroy(g);
        } else {
          at->gameObject().AddComponent<CanvasGroup>()->interactable = next(2) == 0;
        }
        break;
      case 4:
        box->transform().SetParent(&panels[next(4)]->transform());
        break;
      case 5:
        // The moves can't close a loop: no panel goes under the box, and panels[3] goes only under
        // the spare or panels[2].
        panels[3]->transform().SetParent(next(2) ? &spare->transform() : &panels[2]->transform());
        break;
      default:
        // On in three draws out of four, which leaves the groups to decide most answers.
        button->interactable = next(4) != 0;
        break;
    }
    ASSERT_EQ(button->IsInteractable(), Reference()) << "after change " << step;
    // Frames follow about a third of the changes, so several changes can pile up between two
    // updates.
    if (next(3) == 0) {
      Step();
      ASSERT_EQ(button->IsInteractable(), Reference()) << "after frame at change " << step;
      ASSERT_EQ(Tint(), Reference() ? button->normalColor : button->disabledColor) << step;
      disabledFrames += Reference() ? 0 : 1;
    }
  }
  EXPECT_GT(disabledFrames, 10);  // the stream reached both states
}

TEST_F(SelectableFeedbackTest, GraphicAddedAfterTheControlGetsItsFeedback) {
  // A control made before its graphic: the search that found nothing is repeated once the
  // object changes.
  GameObject* bare = GameObject::Create("bare", &panels[3]->gameObject());
  auto* late = bare->AddComponent<Button>();
  late->fadeDuration = 0;
  late->pressedScale = 0.5f;
  // Frames pass while the object has no graphic, so the control has already looked in vain before
  // one is added.
  Step();
  Step();
  auto* graphic = bare->AddComponent<Graphic>();
  late->interactable = false;
  Step();
  EXPECT_EQ(graphic->stateTint(), late->disabledColor);
  // Nobody assigned targetGraphic; the control filled it in itself.
  EXPECT_EQ(late->targetGraphic, graphic);
}

TEST_F(SelectableFeedbackTest, PressedScaleReachesTheBoxEveryFrame) {
  button->pressedScale = 0.5f;
  Step();
  box->SetFeedbackScale({2, 2});  // overwritten by the control's next frame
  Step();
  EXPECT_EQ(box->feedbackScale(), Vec2(1, 1));
  // Calls the handler directly, so no pointer position or hit test takes part.
  button->OnPointerDown({});
  Step();
  EXPECT_EQ(box->feedbackScale(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(Tint(), button->pressedColor);
}

}  // namespace
}  // namespace engine::ui::testing
