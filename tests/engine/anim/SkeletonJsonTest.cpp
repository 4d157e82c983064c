/*
 * Checks how SkeletonJson turns rig text into skeleton data, and how it reports text it refuses. A
 * table of faulty rigs feeds one parameterized test, which expects a null result and a single-line
 * error that starts with the source name. The other tests read a valid rig field by field, open a
 * missing path, and load rigs by name from a temporary asset tree. That last test changes
 * process-wide state (resource roots, log sink, rig cache), so it sets these up before loading and
 * puts the roots back afterwards.
 */
#include "engine/anim/SkeletonJson.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/io/Resources.h"
#include "engine/runtime/Log.h"

namespace engine::anim {
namespace {

struct BadRig {
  // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
  // digits and underscores, as GoogleTest requires.
  const char* label;
  // Not owned: it points into strings that must outlive the test run.
  const char* json;
  const char* expected;  // part of the error message
};

constexpr const char* kBone = R"({"name": "root"})";

// Puts a valid one-bone array in front of the given members, so that the fault under test is the
// one in the members. It closes the outer object itself, unlike the prefixes further down.
std::string Rig(const std::string& members) {
  return std::string("{\"bones\": [") + kBone + "], " + members + "}";
}

class SkeletonJsonRejects : public ::testing::TestWithParam<BadRig> {};

TEST_P(SkeletonJsonRejects, WithOneLineNamingTheFile) {
  const BadRig& bad = GetParam();
  std::string error;
  auto data = SkeletonJson::ReadString(bad.json, "rigs/bad_rig.json", &error);
  EXPECT_EQ(data, nullptr);
  // rfind with position 0 can match only at the very start, so this is a prefix test: the source
  // name must come first, not merely appear somewhere.
  EXPECT_EQ(error.rfind("rigs/bad_rig.json: ", 0), 0u) << error;
  EXPECT_NE(error.find(bad.expected), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// An unfinished prefix: the outer object stays open, so each case that appends to it must supply
// the last closing brace.
const std::string kSlotRig = R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}], )";
// Leaves three things open: the value of animation "a", the "animations" object and the outer
// object. A case therefore appends the animation's own object and then two more braces. It copies
// kSlotRig, so it has to be defined after it.
const std::string kAnimRig = kSlotRig + R"("events": {"hit": {}}, "animations": {"a": )";

std::vector<BadRig> BadRigs() {
  // Static because each BadRig keeps only a c_str() pointer into these strings, and the tests run
  // long after this function has returned.
  static const std::vector<std::string> texts = {
      "{",
      "{}",
      R"({"bones": {}})",
      R"({"bones": []})",
      R"({"bones": [{"x": 1}]})",
      R"({"bones": [{"name": "a", "parent": "b"}]})",
      R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})",
      R"({"bones": [{"name": "a", "parent": "a"}]})",
      R"({"bones": [{"name": "a"}, {"name": "a"}]})",
      R"({"bones": [{"name": "a", "x": "far"}]})",
      R"({"bones": [{"name": "a", "x": 1e300}]})",
      Rig(R"("slots": [{"name": "s", "bone": "arm"}])"),
      Rig(R"("slots": [{"name": "s"}])"),
      Rig(R"("slots": [{"name": "s", "bone": "root", "color": "red"}])"),
      Rig(R"("slots": [{"name": "s", "bone": "root", "attachment": "ghost"}])"),
      kSlotRig + R"("skins": {"default": {"nope": {}}}})",
      kSlotRig + R"("skins": {"default": {"s": {"a": {"width": 1}}}}})",
      kSlotRig + R"("skins": {"default": {"s": {"a": {"type": "star"}}}}})",
      kSlotRig + R"("skins": {"default": {"s": {"a": {"type": "polygon", "points": [0, 0, 1, 1]}}}}})",
      kSlotRig + R"("skins": {"default": {"s": {"a": {"type": "region", "texture": "../secret.png"}}}}})",
      kSlotRig + R"("skins": {"default": {"s": {"a": {"type": "box", "width": -1}}}}})",
      kAnimRig + R"({"bones": {"arm": {"rotate": [{"time": 0}]}}}}})",
      kAnimRig + R"({"bones": {"root": {"spin": [{"time": 0}]}}}}})",
      kAnimRig + R"({"bones": {"root": {"rotate": [{"angle": 3}]}}}}})",
      kAnimRig + R"({"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
      kAnimRig + R"({"bones": {"root": {"rotate": [{"time": -1}]}}}}})",
      kAnimRig + R"({"bones": {"root": {"rotate": [{"time": 0, "curve": "bouncy"}]}}}}})",
      kAnimRig + R"({"slots": {"t": {"color": [{"time": 0}]}}}}})",
      kAnimRig + R"({"slots": {"s": {"attachment": [{"time": 0, "name": "ghost"}]}}}}})",
      kAnimRig + R"({"events": [{"time": 0, "name": "boom"}]}}})",
      kAnimRig + R"({"events": [{"time": 0}]}}})",
  };
  // Paired with texts by position: label first, then the expected part of the message. For
  // example, index 7 joins the bone that is its own parent with "own_parent" and "cycle". A case
  // added or removed in one list needs the same change at the same index in the other, because the
  // loop below indexes both with one counter.
  static const char* labels[][2] = {
      {"truncated", "not valid JSON"},
      {"no_bones", "missing 'bones'"},
      {"bones_not_array", "bones must be an array"},
      {"no_bone", "at least one bone"},
      {"bone_without_name", "missing 'name'"},
      {"unknown_parent", "unknown parent 'b'"},
      {"cycle", "cycle"},
      {"own_parent", "cycle"},
      {"duplicate_bone", "two bones are named 'a'"},
      {"bone_number_is_text", "'x' must be a number"},
      {"bone_number_huge", "out of range"},
      {"slot_unknown_bone", "unknown bone 'arm'"},
      {"slot_without_bone", "missing 'bone'"},
      {"slot_bad_colour", "colour"},
      {"slot_setup_attachment_missing", "'ghost' that no skin has"},
      {"skin_unknown_slot", "unknown slot 'nope'"},
      {"attachment_without_type", "missing 'type'"},
      {"attachment_unknown_type", "unknown attachment type 'star'"},
      {"polygon_two_points", "polygon needs 3 points"},
      {"texture_outside_assets", "texture must be a path inside the assets"},
      {"negative_size", "must not be negative"},
      {"animation_unknown_bone", "unknown bone 'arm'"},
      {"animation_unknown_timeline", "unknown timeline 'spin'"},
      {"key_without_time", "missing 'time'"},
      {"keys_out_of_order", "out of time order"},
      {"negative_time", "negative time"},
      {"unknown_curve", "unknown curve 'bouncy'"},
      {"animation_unknown_slot", "unknown slot 't'"},
      {"attachment_key_unknown", "'ghost' that no skin has"},
      {"unknown_event", "unknown event 'boom'"},
      {"event_without_name", "missing 'name'"},
  };
  std::vector<BadRig> out;
  for (size_t i = 0; i < texts.size(); ++i) out.push_back({labels[i][0], texts[i].c_str(), labels[i][1]});
  return out;
}

// Without this generator the cases would be numbered; with it, a failure shows its label, such as
// BadInput/SkeletonJsonRejects.WithOneLineNamingTheFile/cycle.
INSTANTIATE_TEST_SUITE_P(BadInput, SkeletonJsonRejects, ::testing::ValuesIn(BadRigs()),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(SkeletonJsonTest, ReadsAttachmentShapesEventsAndDurations) {
  std::string error;
  auto data = SkeletonJson::ReadString(R"({
    "name": "figure",
    "bones": [{"name": "root"}],
    "slots": [{"name": "s", "bone": "root", "attachment": "p", "color": "#ff000080"}],
    "events": {"hit": {"int": 3, "float": 0.5, "string": "x"}},
    "skins": {"default": {"s": {
      "p": {"type": "polygon", "points": [0, 0, 1, 0, 0, 1], "fill": "00ff00", "outline": "000000ff",
            "outlineWidth": 0.05, "x": 1, "rotation": 90},
      "r": {"type": "region", "texture": "textures/hero.png", "rect": [0, 0, 32, 16], "width": 2, "height": 1},
      "g": {"type": "gauge", "width": 1, "height": 0.1, "fill": "e23b3b", "background": "222222"},
      "l": {"type": "stroke", "points": [0, 0, 1, 1], "strokeWidth": 0.1}
    }}},
    "animations": {
      "long": {"duration": 3, "events": [{"time": 1, "name": "hit", "float": 2}]},
      "keys": {"bones": {"root": {"rotate": [{"time": 0.5}, {"time": 2}]}}}
    }
  })",
                                       "figure.json", &error);
  ASSERT_TRUE(data) << error;
  EXPECT_EQ(data->name(), "figure");
  EXPECT_EQ(data->source(), "figure.json");
  // The colour "#ff000080" carries alpha in its last two digits: 0x80 is 128, so alpha is 128/255,
  // about 0.502.
  EXPECT_FLOAT_EQ(data->slots()[0].color.a, 128 / 255.0f);
  const Skin* def = data->defaultSkin();
  ASSERT_TRUE(def);
  // Attachments are looked up by slot index and name id; slot 0 is "s", the only slot.
  const Attachment* p = def->GetAttachment(0, data->AttachmentNameId("p"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->type, Attachment::Type::Polygon);
  // The flat list of six numbers is read as x, y pairs, giving three points.
  EXPECT_EQ(p->points.size(), 3u);
  EXPECT_EQ(p->fill, runtime::Color::Hex(0x00ff00));
  EXPECT_FLOAT_EQ(p->outlineWidth, 0.05f);
  const Attachment* r = def->GetAttachment(0, data->AttachmentNameId("r"));
  EXPECT_EQ(r->texture, "textures/hero.png");
  EXPECT_FLOAT_EQ(r->textureRect.w, 32);
  EXPECT_EQ(def->GetAttachment(0, data->AttachmentNameId("g"))->type, Attachment::Type::Gauge);
  EXPECT_EQ(def->GetAttachment(0, data->AttachmentNameId("l"))->type, Attachment::Type::Stroke);

  const Animation* lng = data->FindAnimation("long");
  // The explicit duration wins over the content here: the only event is at 1 s, yet the animation
  // lasts 3 s.
  EXPECT_FLOAT_EQ(lng->duration(), 3);
  ASSERT_EQ(lng->events().size(), 1u);
  EXPECT_EQ(lng->events()[0].intValue, 3);          // declaration default
  EXPECT_FLOAT_EQ(lng->events()[0].floatValue, 2);  // key's own value
  EXPECT_EQ(lng->events()[0].stringValue, "x");
  EXPECT_FLOAT_EQ(data->FindAnimation("keys")->duration(), 2);  // the last key
  // Neither animation has a slot timeline, so the slot is not marked as animated.
  EXPECT_FALSE(data->slots()[0].animated);
}

TEST(SkeletonJsonTest, FileErrorsNameThePath) {
  std::string error;
  EXPECT_EQ(SkeletonJson::ReadFile("/nonexistent/rig.json", &error), nullptr);
  EXPECT_EQ(error, "/nonexistent/rig.json: cannot open the file");
}

TEST(SkeletonJsonTest, LoadByNameCachesAndReportsAFailureOnce) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's directories.
  fs::path dir = fs::temp_directory_path() / ("anim_rigs_" + std::to_string(::getpid()));
  fs::create_directories(dir / "assets" / "rigs");
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before it is loaded.
  std::ofstream(dir / "assets" / "rigs" / "ok.json") << R"({"bones": [{"name": "root"}]})";
  std::ofstream(dir / "assets" / "rigs" / "broken.json") << R"({"bones": [{"name": "a", "parent": "zz"}]})";
  io::Resources::SetRoots(dir / "data", dir / "assets");
  // Drops rigs cached by earlier tests, so the loads below have to go to the new roots.
  SkeletonJson::ClearCache();

  // Static so that the sink lambda can reach it without a capture. It outlives a single run of the
  // test, hence the clear when the test is repeated in one process.
  static std::vector<std::string> lines;
  lines.clear();
  runtime::Log::SetEnabled(true);
  runtime::Log::SetSink([](std::string_view, std::string_view line) { lines.emplace_back(line); });
  auto a = SkeletonJson::Load("ok");
  auto b = SkeletonJson::Load("ok");
  EXPECT_TRUE(a);
  // Compares the pointers, not the contents: the second load must return the same object.
  EXPECT_EQ(a, b);
  EXPECT_EQ(SkeletonJson::Load("broken"), nullptr);
  // Still null, but this time nothing is logged; the line count below depends on it.
  EXPECT_EQ(SkeletonJson::Load("broken"), nullptr);
  EXPECT_EQ(SkeletonJson::Load("../etc/passwd"), nullptr);
  runtime::Log::SetSink(nullptr);
  // Five loads give two lines: none for "ok", one for the two tries at "broken", and one for the
  // rejected path.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("broken.json: bone 'a' has unknown parent 'zz'"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("not a valid asset path"), std::string::npos);

  // Later tests in this process load rigs from the source tree, so the roots go back there and the
  // cache is emptied of the temporary rigs.
  io::Resources::SetRoots(fs::path(GUNNER_SOURCE_DIR) / "data", fs::path(GUNNER_SOURCE_DIR) / "assets");
  SkeletonJson::ClearCache();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine::anim
