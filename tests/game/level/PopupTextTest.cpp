/*
 * Checks the floating numbers for damage, misses, healing and coins: text, colour, size, rise,
 * fade and switch-off. Take places and activates the popup, then a Show call sets its text and
 * starts the motion from where it stands. The same popup is handed out again within a test, so a
 * later show has to clear whatever the earlier one left behind.
 */
#include <gtest/gtest.h>

#include "LevelObjectsFixture.h"
#include "engine/render/TextMesh.h"
#include "game/ui/PopupText.h"

namespace game::testing {
namespace {

class PopupTextTest : public LevelObjectsTest {
 protected:
  // A popup as the pool hands it out: placed, then activated.
  PopupText* Take(Vec2 at) {
    // Built on the first call only. GoogleTest makes a new fixture for each test, so no popup
    // carries over between tests.
    if (!popup) {
      GameObject* obj = GameObject::Create("DmgPopup");
      obj->SetActive(false);
      obj->AddComponent<engine::render::TextMesh>()->fontSize = 64;
      popup = obj->AddComponent<PopupText>();
      popup->startSizeFont = 5;
    }
    popup->transform().SetPosition(at);
    popup->gameObject().SetActive(true);
    return popup;
  }
  PopupText* popup = nullptr;
};

// Damage is cut, not rounded: 12.7 shows 12. Zero counts as a miss.
TEST_F(PopupTextTest, DamageShowsTheTruncatedNumberInRedAndMissInGreen) {
  struct Case {
    float dmg;
    const char* text;
    engine::runtime::Color color;
  };
  const Case cases[] = {
      {12.7f, "12", PopupText::kDamageColor},
      {1, "1", PopupText::kDamageColor},
      {250000, "250000", PopupText::kDamageColor},
      {0, "Miss", PopupText::kMissColor},
  };
  for (const Case& c : cases) {
    PopupText* p = Take({0, 0});
    p->ShowDmg(c.dmg, false);
    EXPECT_EQ(p->txtDmg->text, c.text);
    EXPECT_EQ(p->txtDmg->color, c.color) << c.text;
    EXPECT_EQ(p->mesh->sortingOrder, PopupText::kSortingOrder);
    EXPECT_FLOAT_EQ(p->fontSize(), 5);
    // The mesh's own font size of 64 is divided out, so a mesh with larger glyphs gets a smaller
    // characterSize for the same popup size.
    EXPECT_FLOAT_EQ(p->txtDmg->characterSize, 5 * PopupText::kWorldPerFontUnit / 64);
  }
}

// Starting at y 1 the popup ends at y 2, and x may drift by up to 0.2 to either side. It is still
// active at 0.5 s and off by 1.05 s.
TEST_F(PopupTextTest, RisesOneUnitFadesAndSwitchesOffAfterASecond) {
  PopupText* p = Take({2, 1});
  p->ShowDmg(30, false);
  Seconds(0.5f);
  EXPECT_TRUE(p->gameObject().activeSelf());
  EXPECT_GT(p->transform().position().y, 1.5f);  // the out-quint ease front-loads the rise
  Seconds(0.45f);
  EXPECT_NEAR(p->transform().position().y, 2, 1e-3f);
  EXPECT_LE(std::fabs(p->transform().position().x - 2), 0.2f + 1e-4f);
  EXPECT_LT(p->txtDmg->color.a, 0.3f);
  Seconds(0.1f);
  EXPECT_FALSE(p->gameObject().activeSelf());
}

// At the second check 1.4 s have passed since the first show but only 0.7 s since the second. A
// switch-off left over from the first show would already have hidden the popup.
TEST_F(PopupTextTest, AReusedPopupStartsAFreshSecond) {
  PopupText* p = Take({0, 0});
  p->ShowDmg(5, false);
  Seconds(0.7f);
  p = Take({0, 0});
  p->ShowDmg(6, false);
  EXPECT_FLOAT_EQ(p->txtDmg->color.a, 1);
  Seconds(0.7f);
  EXPECT_TRUE(p->gameObject().activeSelf());
  EXPECT_EQ(p->txtDmg->text, "6");
  Seconds(0.35f);
  EXPECT_FALSE(p->gameObject().activeSelf());
}

// Shown again mid-fade (its rise already over), the popup plays the whole rise again from where
// it now stands, then fades from full.
TEST_F(PopupTextTest, ShownAgainItRisesFromItsNewPlace) {
  PopupText* p = Take({0, 0});
  p->ShowDmg(5, false);
  Seconds(0.7f);
  EXPECT_NEAR(p->transform().position().y, 1, 1e-4f);
  EXPECT_LT(p->txtDmg->color.a, 1);
  p = Take({5, 5});
  p->ShowDmg(6, false);
  Seconds(0.1f);  // a quarter of the eased timeline: inside the rise
  EXPECT_GT(p->transform().position().y, 5.2f);
  EXPECT_LT(p->transform().position().y, 5.7f);
  EXPECT_LE(std::fabs(p->transform().position().x - 5), 0.2f * 0.5f);
  EXPECT_FLOAT_EQ(p->txtDmg->color.a, 1);
  Seconds(0.45f);  // past the rise, into the fade
  EXPECT_NEAR(p->transform().position().y, 6, 1e-4f);
  EXPECT_GT(p->txtDmg->color.a, 0.2f);
  EXPECT_LT(p->txtDmg->color.a, 0.6f);
}

TEST_F(PopupTextTest, HealAndCoinNumbers) {
  PopupText* p = Take({0, 0});
  p->ShowHpRestore(15);
  EXPECT_EQ(p->txtDmg->text, "+15");
  EXPECT_EQ(p->txtDmg->color, PopupText::kMissColor);
  EXPECT_FLOAT_EQ(p->fontSize(), 5);

  // Shown on the same popup without another Take and before any time passes, so the rise still
  // starts at y 0. Unlike damage, coins keep their fraction.
  p->ShowGoldCollected(2.5f);
  EXPECT_EQ(p->txtDmg->text, "+2.5");
  EXPECT_EQ(p->txtDmg->color, PopupText::kGoldColor);
  EXPECT_FLOAT_EQ(p->fontSize(), PopupText::kGoldFontSize);
  Seconds(0.35f);
  EXPECT_NEAR(p->transform().position().y, 0.5f, 1e-3f);  // coins rise half as far, faster
  Seconds(0.7f);
  EXPECT_FALSE(p->gameObject().activeSelf());
}

}  // namespace
}  // namespace game::testing
