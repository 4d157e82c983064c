// The speech bubble's text: markers come out of the shown line and are raised as the reveal
// passes them, multi-byte characters are never cut, and switching the text on starts the line
// over at the designer's pace in scaled time.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/TextMesh.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "game/ui/SpeechBubble.h"
#include "support/GameFixture.h"

namespace game::testing {
namespace {

using engine::runtime::GameObject;

class SpeechBubbleTest : public GameFixture {
 protected:
  SpeechBubble* Make(const std::string& message, float perSecond) {
    GameObject* obj = GameObject::Create("Text");
    obj->SetActive(false);
    mesh = obj->AddComponent<engine::render::TextMesh>();
    bubble = obj->AddComponent<SpeechBubble>();
    bubble->message = message;
    bubble->charactersPerSecond = perSecond;
    bubble->onMessage.Subscribe([this](const std::string& m) { heard.push_back(m + "@" + mesh->text); });
    return bubble;
  }
  static void Seconds(float s) { Step(static_cast<int>(std::lround(s * 60))); }

  engine::render::TextMesh* mesh = nullptr;
  SpeechBubble* bubble = nullptr;
  std::vector<std::string> heard;  // each message with the text shown when it was raised
};

TEST(SpeechBubbleParse, MarkersLeaveTheLineAndKeepTheirPlace) {
  struct Case {
    const char* markup;
    const char* plain;
    std::vector<std::pair<int, std::string>> markers;
  };
  const Case cases[] = {
      {"Hi <?bg>there", "Hi there", {{3, "bg"}}},
      {"<?event=bg1>Go!", "Go!", {{0, "bg1"}}},
      {"a<?x>b<?y>", "ab", {{1, "x"}, {2, "y"}}},
      // Two-byte characters count once: the marker stands after "éü".
      {"\xc3\xa9\xc3\xbc<?bg>!", "\xc3\xa9\xc3\xbc!", {{2, "bg"}}},
      {"no <?end", "no <?end", {}},  // an unclosed tag is text
      {"<?>x", "x", {}},             // an empty tag is dropped
      {"", "", {}},
  };
  for (const Case& c : cases) {
    std::vector<SpeechBubble::Marker> markers;
    EXPECT_EQ(SpeechBubble::Parse(c.markup, &markers), c.plain) << c.markup;
    ASSERT_EQ(markers.size(), c.markers.size()) << c.markup;
    for (std::size_t i = 0; i < markers.size(); ++i) {
      EXPECT_EQ(markers[i].at, c.markers[i].first) << c.markup;
      EXPECT_EQ(markers[i].name, c.markers[i].second) << c.markup;
    }
  }
}

TEST_F(SpeechBubbleTest, SwitchingOnTypesTheLineAndRaisesEachMarkerAsTheRevealReachesIt) {
  Make("Hey<?bg> you<?bg1>!", 10);
  bubble->gameObject().SetActive(true);
  Step();
  EXPECT_TRUE(bubble->isTyping());
  EXPECT_EQ(mesh->text, "");
  Seconds(0.2f);
  EXPECT_EQ(mesh->text, "He");
  EXPECT_TRUE(heard.empty());
  Seconds(0.15f);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], "bg@Hey");
  Seconds(1.0f);
  EXPECT_EQ(mesh->text, "Hey you!");
  EXPECT_FALSE(bubble->isTyping());
  EXPECT_EQ(heard, (std::vector<std::string>{"bg@Hey", "bg1@Hey you"}));

  // Shown again, the line starts over and its markers are raised again.
  bubble->gameObject().SetActive(false);
  bubble->gameObject().SetActive(true);
  EXPECT_EQ(mesh->text, "");
  Seconds(1.0f);
  EXPECT_EQ(heard.size(), 4u);
}

TEST_F(SpeechBubbleTest, PausedGameHoldsTheLineAndSkippingShowsItAllWithTheMissedMarkers) {
  Make("<?bg>Hang on, buddy!\n<?bg1>I'm coming!", 20);
  bubble->gameObject().SetActive(true);
  Seconds(0.25f);
  const std::string before = mesh->text;
  EXPECT_FALSE(before.empty());
  engine::runtime::Time::SetTimeScale(0);
  Seconds(1.0f);
  EXPECT_EQ(mesh->text, before);
  bubble->SkipTypewriter();
  EXPECT_EQ(mesh->text, "Hang on, buddy!\nI'm coming!");
  EXPECT_FALSE(bubble->isTyping());
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], "bg1@Hang on, buddy!\nI'm coming!");
  engine::runtime::Time::SetTimeScale(1);
}

TEST_F(SpeechBubbleTest, MultiByteCharactersAreShownWholeWhileTyping) {
  Make("\xc3\xa9t\xc3\xa9", 75);  // "été": a character a frame
  bubble->gameObject().SetActive(true);
  for (const char* shown : {"\xc3\xa9", "\xc3\xa9t", "\xc3\xa9t\xc3\xa9"}) {
    Step();
    EXPECT_EQ(mesh->text, shown);
  }
}

}  // namespace
}  // namespace game::testing
