/*
 * Checks how translation tables are loaded, looked up and shown in text components. Each test
 * starts with resource roots pointing at a temporary folder, writes small JSON tables there and
 * loads them by language name. Log output is captured in a shared list so that tests can count
 * messages. The loaded table is global state: a successful load replaces it and updates texts
 * already on screen, while a refused load leaves it alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/io/Resources.h"
#include "engine/runtime/Log.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"

namespace engine::ui::testing {
namespace {

namespace fs = std::filesystem;

// The list outlives a single test, so SetUp has to empty it before new lines are captured.
std::vector<std::string>& Lines() {
  static std::vector<std::string> lines;
  return lines;
}

class LocalizationTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The process id keeps test processes running at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("gunner_loc_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Localization");
    io::Resources::SetRoots(dir, dir);
    Lines().clear();
    wasOn = runtime::Log::enabled();
    runtime::Log::SetEnabled(true);
    runtime::Log::SetSink([](std::string_view level, std::string_view line) {
      Lines().push_back(std::string(level) + ": " + std::string(line));
    });
  }
  void TearDown() override {
    // The sink, the log switch and the resource roots are process-wide, so they are put back
    // before the folder is deleted and later tests run.
    runtime::Log::SetSink(nullptr);
    runtime::Log::SetEnabled(wasOn);
    io::Resources::SetRoots(GUNNER_SOURCE_DIR "/data", GUNNER_SOURCE_DIR "/assets");
    fs::remove_all(dir);
    UiFixture::TearDown();
  }
  void Write(const std::string& language, const std::string& body) {
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the cache is dropped. Without ClearCache, rewriting the same language could return
    // the earlier contents.
    std::ofstream(dir / "Localization" / (language + ".json")) << body;
    io::Resources::ClearCache();
  }
  fs::path dir;
  bool wasOn = false;
};

TEST_F(LocalizationTest, TermsWithParametersFillTheText) {
  Write("English", R"({"terms": {"UI/Play": "Play", "Upgrade": "Upgrade {value0}<sprite={value1}>",
                                 "Coins": "{COINS} coins, {COINS} in all {UNSET}"}})");
  ASSERT_TRUE(Localization::Load("English"));
  EXPECT_EQ(Localization::GetTranslation("UI/Play"), "Play");
  auto* t =
      RectTransform::Create("Label", Canvas::Create()->rectTransform())->gameObject().AddComponent<Text>();
  auto* lc = t->gameObject().AddComponent<LocalizedText>();
  lc->SetTerm("Coins");
  EXPECT_EQ(t->text(), "{COINS} coins, {COINS} in all {UNSET}");
  lc->SetParameter("COINS", "120");
  EXPECT_EQ(t->text(), "120 coins, 120 in all {UNSET}");
  lc->SetTerm("Upgrade");
  lc->SetParameter("value0", "300");
  lc->SetParameter("value1", "0");
  EXPECT_EQ(t->text(), "Upgrade 300<sprite=0>");
  // Replacement is a single pass: {a} becomes the literal "{b}" and is not looked at again, {b}
  // becomes "x", and the unclosed brace is copied through.
  EXPECT_EQ(Localization::ApplyParameters("{a}{b}{", {{"a", "{b}"}, {"b", "x"}}), "{b}x{")
      << "no re-expansion";

  // A new table (another language) re-fills every shown text.
  Write("Test", R"({"terms": {"Upgrade": "Mejorar {value0}"}})");
  ASSERT_TRUE(Localization::Load("Test"));
  // The component keeps its term and parameters across the load, so 300 is filled in again without
  // another SetTerm call. The stored value1 has no placeholder here and is ignored.
  EXPECT_EQ(t->text(), "Mejorar 300");
  EXPECT_EQ(Localization::currentLanguage(), "Test");
}

TEST_F(LocalizationTest, MissingTermsShowTheTermAndAreLoggedOnce) {
  Write("English", R"({"terms": {"A": "a"}})");
  ASSERT_TRUE(Localization::Load("English"));
  Lines().clear();
  EXPECT_EQ(Localization::GetTranslation("NotEnoughtGem"), "NotEnoughtGem");
  EXPECT_EQ(Localization::GetTranslation("NotEnoughtGem"), "NotEnoughtGem");
  EXPECT_EQ(Localization::GetTranslation("Other"), "Other");
  // Three lookups of two distinct missing terms give two lines. This has to be an ASSERT because
  // the next line indexes the list.
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_NE(Lines()[0].find("NotEnoughtGem"), std::string::npos);
}

TEST_F(LocalizationTest, MalformedTablesAreRefusedWholeWithTheFileNamed) {
  Write("English", R"({"terms": {"A": "a"}})");
  ASSERT_TRUE(Localization::Load("English"));
  // The first and last bodies hold a valid "A": "b" ahead of the fault, so a loader that applied
  // entries as it read them would turn "a" into "b" and be caught below.
  const char* bad[] = {
      R"({"terms": {"A": "b", "B": 3}})", R"({"terms": ["A"]})", R"({"words": {}})", R"([1, 2])",
      R"({"terms": {"A": "b",)",
  };
  for (const char* body : bad) {
    SCOPED_TRACE(body);
    Write("Broken", body);
    Lines().clear();
    std::string error;
    EXPECT_FALSE(Localization::Load("Broken", &error));
    EXPECT_NE(error.find("Localization/Broken.json"), std::string::npos) << error;
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Localization::GetTranslation("A"), "a") << "the previous table stays";
  }
  std::string error;
  EXPECT_FALSE(Localization::Load("../English", &error));
  EXPECT_FALSE(Localization::Load("Missing", &error));
  EXPECT_NE(error.find("Missing.json"), std::string::npos);
}

TEST_F(LocalizationTest, TheShippedEnglishTableLoadsAndNamesTheGameTerms) {
  io::Resources::SetRoots(GUNNER_SOURCE_DIR "/data", GUNNER_SOURCE_DIR "/assets");
  std::string error;
  ASSERT_TRUE(Localization::Load("English", &error)) << error;
  for (const char* term : {"UI/Play", "NotEnoughtCoin", "NotEnoughtGem", "NoInternet",
                           "RequireUnlockCharacter", "None", "Dezeze", "CoinPackSmall", "PackStarter"}) {
    // HasTerm is needed here because GetTranslation returns the term itself when it is missing,
    // which looks like a result.
    EXPECT_TRUE(Localization::HasTerm(term)) << term;
  }
}

}  // namespace
}  // namespace engine::ui::testing
