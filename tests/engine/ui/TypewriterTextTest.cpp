/*
 * Checks that text is revealed at a set rate, with messages raised where their tags stand and
 * completion raised once. The fixture puts a Text and a TypewriterText on one object and logs each
 * event with the visible count at that moment, so a log comparison covers both order and timing.
 * ShowText starts a line and Step moves time on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/TypewriterText.h"

namespace engine::ui::testing {
namespace {

class TypewriterTextTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    RectTransform* rt = RectTransform::Create("Bubble", Canvas::Create()->rectTransform());
    text = rt->gameObject().AddComponent<Text>();
    typer = rt->gameObject().AddComponent<TypewriterText>();
    typer->charactersPerSecond = 10;
    // An entry reads like "bg1@8": the message, then the characters visible when it was raised.
    typer->onMessage +=
        [this](const std::string& m) { log.push_back(m + "@" + std::to_string(typer->visibleCharacters())); };
    typer->onTextShowed += [this] { log.push_back("done@" + std::to_string(typer->visibleCharacters())); };
  }
  Text* text = nullptr;
  TypewriterText* typer = nullptr;
  std::vector<std::string> log;
};

TEST_F(TypewriterTextTest, RevealsAtItsRateAndRaisesMessagesWhereTheTagsStand) {
  // 12 visible characters: tags are not characters, the icon is one.
  typer->ShowText("<?event=bg>Hi <color=#f00>there</color><?bg1> <sprite=coin>5!");
  EXPECT_EQ(typer->totalCharacters(), 12);
  // A tag at position 0 is raised inside ShowText, before any frame.
  EXPECT_EQ(log, std::vector<std::string>{"bg@0"});
  EXPECT_EQ(text->maxVisibleCharacters(), 0);

  Step(0.35f);  // 3.5 characters due
  EXPECT_EQ(typer->visibleCharacters(), 3);
  EXPECT_EQ(text->maxVisibleCharacters(), 3);
  Step(0.5f);  // 8.5: past "there" (which ends at 8)
  // The fraction is carried over: 0.85 s at 10 a second is 8.5, shown as 8.
  EXPECT_EQ(typer->visibleCharacters(), 8);
  EXPECT_EQ(log, (std::vector<std::string>{"bg@0", "bg1@8"}));
  EXPECT_TRUE(typer->isShowingText());
  Step(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"bg@0", "bg1@8", "done@12"}));
  EXPECT_FALSE(typer->isShowingText());
  // -1 lifts the limit on the text once the line is complete.
  EXPECT_EQ(text->maxVisibleCharacters(), -1);
  Step(1);
  EXPECT_EQ(log.size(), 3u) << "completion is raised once";
}

TEST_F(TypewriterTextTest, SkippingShowsEverythingAndCompletes) {
  typer->ShowText("abc<?mid>def");
  typer->SkipTypewriter();
  EXPECT_EQ(log, (std::vector<std::string>{"done@6"})) << "skipped messages are dropped by default";
  typer->raiseSkippedMessages = true;
  log.clear();
  typer->ShowText("abc<?mid>def<?end>");
  Step(0.1f);
  typer->SkipTypewriter();
  // Skipping reveals the text first, so both messages report 6, and they still come before
  // completion.
  EXPECT_EQ(log, (std::vector<std::string>{"mid@6", "end@6", "done@6"}));
}

TEST_F(TypewriterTextTest, ScaledTimeStopsWithTheGameUnlessToldOtherwise) {
  runtime::Time::SetTimeScale(0);
  typer->ShowText("0123456789");
  Step(0.5f);
  EXPECT_EQ(typer->visibleCharacters(), 0);
  typer->useUnscaledTime = true;
  Step(0.5f);
  // Only the second half second counts, 0.5 * 10 = 5; the time spent stopped isn't made up.
  EXPECT_EQ(typer->visibleCharacters(), 5);
}

TEST_F(TypewriterTextTest, AMessageHandlerMayStartTheNextLine) {
  std::vector<std::string> lines = {"one<?next>", "two"};
  typer->onMessage += [&](const std::string& m) {
    // Runs while the typewriter is still raising the first line's message, so ShowText replaces
    // the line from inside its own update.
    if (m == "next") typer->ShowText(lines[1]);
  };
  typer->ShowText(lines[0]);
  Step(0.3f);
  EXPECT_EQ(text->text(), "two");
  // The tag stands at the end of "one", in the frame that line would finish; that must not end the
  // new line too.
  EXPECT_TRUE(typer->isShowingText());
  Step(0.3f);
  EXPECT_EQ(log.back(), "done@3");
}

}  // namespace
}  // namespace engine::ui::testing
