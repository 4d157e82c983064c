/*
 * Checks the conversion between C++ structs and JSON in both directions. A struct lists its
 * members once in a Visit template, and the mapper uses that list both to write and to read, so
 * key names and output order come from there. Reading overlays the input on the existing object:
 * unknown members are skipped and missing ones keep their values. Failures return false with a
 * single line made of the caller's context, the path to the bad value and the reason.
 */
#include "engine/io/JsonMapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::io::FromJson;
using engine::io::FromJsonString;
using engine::io::ToJson;
using engine::io::ToJsonString;
using engine::runtime::Color;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

// The gaps in the values show that enums travel as their numbers rather than their positions:
// Rocket is the third entry but is written as 7.
enum class GunKind { Pistol = 0, Rifle = 3, Rocket = 7 };
enum class Small : uint8_t { A = 0, B = 200 };

struct GunRecord {
  int id = 0;
  GunKind kind = GunKind::Pistol;
  std::vector<float> damage;
  template <class V>
  void Visit(V& v) {
    v("id", id);
    v("kind", kind);
    v("damage", damage);
  }
  bool operator==(const GunRecord&) const = default;
};

struct GunTable {
  std::vector<GunRecord> listGunData;
  template <class V>
  void Visit(V& v) {
    v("listGunData", listGunData);
  }
};

// Several defaults differ from zero, so a member that was reset instead of left alone would show
// up. A new member also needs a line in Visit and a key in the round-trip test's list.
struct Everything {
  bool flag = true;
  int count = 5;
  int64_t big = 0;
  float speed = 1.5f;
  double precise = 0;
  std::string name = "default";
  GunKind kind = GunKind::Rifle;
  Small small = Small::A;
  std::vector<std::string> tags;
  std::array<int, 3> slots{1, 2, 3};
  std::optional<int> maybe;
  std::map<std::string, float> bonus;
  Vec2 offset{1, 2};
  Vec3 spawn{};
  Color tint{};
  GunRecord gun;
  std::vector<std::vector<int>> grid;
  template <class V>
  void Visit(V& v) {
    v("flag", flag);
    v("count", count);
    v("big", big);
    v("speed", speed);
    v("precise", precise);
    v("name", name);
    v("kind", kind);
    v("small", small);
    v("tags", tags);
    v("slots", slots);
    v("maybe", maybe);
    v("bonus", bonus);
    v("offset", offset);
    v("spawn", spawn);
    v("tint", tint);
    v("gun", gun);
    v("grid", grid);
  }
  bool operator==(const Everything&) const = default;
};

TEST(JsonMapper, RoundTripsEveryFieldKindInVisitOrder) {
  Everything in;
  in.flag = false;
  in.count = -42;
  in.big = std::numeric_limits<int64_t>::min();
  in.speed = 0.1f;
  in.precise = 1.0 / 3.0;
  in.name = "Ak \"47\" \xC3\xA9";
  in.kind = GunKind::Rocket;
  in.small = Small::B;
  in.tags = {"a", "", "c"};
  in.slots = {7, 8, 9};
  in.maybe = 11;
  in.bonus = {{"fire", 2.5f}, {"ice", -1}};
  in.offset = {3.25f, -4};
  in.spawn = {1, 2, 3};
  in.tint = {0.5f, 0.25f, 1, 0};
  in.gun = {9, GunKind::Rifle, {1, 2.5f}};
  in.grid = {{1, 2}, {}, {3}};

  nlohmann::ordered_json j = ToJson(in);
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"flag", "count", "big", "speed", "precise", "name", "kind",
                                            "small", "tags", "slots", "maybe", "bonus", "offset", "spawn",
                                            "tint", "gun", "grid"}));
  EXPECT_EQ(j["kind"], 7);
  EXPECT_EQ(j["offset"].dump(), R"({"x":3.25,"y":-4.0})");

  Everything out;
  std::string error;
  ASSERT_TRUE(FromJsonString(ToJsonString(in), out, &error, "test")) << error;
  EXPECT_EQ(out, in);
  // out is already full here, so this also shows that containers are replaced: appended tags would
  // number six instead of three.
  ASSERT_TRUE(FromJson(j, out, &error, "test")) << error;
  EXPECT_EQ(out, in);
}

TEST(JsonMapper, WritesCompactOneLineWithShortFloats) {
  GunRecord g{4, GunKind::Rifle, {0.1f, 2, 1e-7f}};
  // Floats are written with just the digits needed to identify the float, so 0.1f is 0.1 and not
  // its longer double expansion; the whole value 2 keeps its ".0".
  EXPECT_EQ(ToJsonString(g), R"({"id":4,"kind":3,"damage":[0.1,2.0,1e-07]})");
  Everything e;
  e.name = "line\nbreak";
  EXPECT_EQ(ToJsonString(e).find('\n'), std::string::npos);
}

TEST(JsonMapper, IgnoresUnknownMembersAndKeepsDefaultsForMissingOnes) {
  Everything out;
  std::string error;
  ASSERT_TRUE(FromJsonString(R"({"count": 9, "unknown": {"deep": [1, "x"]}, "offset": {"y": 7},
                                  "gun": {"damage": [4]}, "slots": [5]})",
                             out, &error, "t"))
      << error;
  Everything expected;
  expected.count = 9;
  // Merging reaches into nested values: offset keeps x = 1, and slots keeps 2 and 3 after its
  // first element is replaced.
  expected.offset = {1, 7};
  expected.gun.damage = {4};
  expected.slots = {5, 2, 3};
  EXPECT_EQ(out, expected);
}

TEST(JsonMapper, AcceptsIntegralNumbersAcrossIntAndFloatFields) {
  Everything out;
  std::string error;
  ASSERT_TRUE(FromJsonString(R"({"count": 12.0, "speed": 3, "precise": 2, "big": 9007199254740993,
                                  "maybe": null, "kind": 0})",
                             out, &error, "t"))
      << error;
  EXPECT_EQ(out.count, 12);
  EXPECT_FLOAT_EQ(out.speed, 3);
  EXPECT_EQ(out.precise, 2);
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the value must not pass through
  // floating point on its way to big.
  EXPECT_EQ(out.big, 9007199254740993LL);
  EXPECT_FALSE(out.maybe.has_value());
  EXPECT_EQ(out.kind, GunKind::Pistol);
}

struct RejectCase {
  const char* text;
  const char* error;
};

class JsonMapperRejects : public testing::TestWithParam<RejectCase> {};

TEST_P(JsonMapperRejects, WithOneLineNamingContextAndPath) {
  Everything out;
  std::string error;
  EXPECT_FALSE(FromJsonString(GetParam().text, out, &error, "Data.json"));
  EXPECT_EQ(error, GetParam().error);
}

// Numbers are refused rather than converted with loss: 3000000000 is above the int limit of
// 2147483647, 256 would wrap to 0 in a byte, 4294967296 is 2^32 and would become Pistol if cut to
// 32 bits, and 1e300 fits a double but not a float. Array elements appear in the path as a
// zero-based index and map entries as a dotted key; an error at the root has no path at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonMapperRejects,
    testing::Values(RejectCase{R"({"count": "5"})", "Data.json: count: expected integer"},
                    RejectCase{R"({"count": 1.5})", "Data.json: count: expected integer"},
                    RejectCase{R"({"count": 3000000000})", "Data.json: count: number out of range"},
                    RejectCase{R"({"count": -3e9})", "Data.json: count: number out of range"},
                    RejectCase{R"({"big": 1e30})", "Data.json: big: number out of range"},
                    RejectCase{R"({"big": 18446744073709551615})", "Data.json: big: number out of range"},
                    RejectCase{R"({"speed": true})", "Data.json: speed: expected number"},
                    RejectCase{R"({"speed": 1e300})", "Data.json: speed: number out of range"},
                    RejectCase{R"({"flag": 1})", "Data.json: flag: expected boolean"},
                    RejectCase{R"({"name": null})", "Data.json: name: expected string"},
                    RejectCase{R"({"small": 256})", "Data.json: small: number out of range"},
                    RejectCase{R"({"kind": 4294967296})", "Data.json: kind: number out of range"},
                    RejectCase{R"({"tags": "a"})", "Data.json: tags: expected array"},
                    RejectCase{R"({"tags": ["a", 2]})", "Data.json: tags[1]: expected string"},
                    RejectCase{R"({"slots": [1, 2, 3, 4]})", "Data.json: slots: expected at most 3 elements"},
                    RejectCase{R"({"bonus": {"fire": "hot"}})", "Data.json: bonus.fire: expected number"},
                    RejectCase{R"({"offset": [1, 2]})", "Data.json: offset: expected object"},
                    RejectCase{R"({"tint": {"a": "x"}})", "Data.json: tint.a: expected number"},
                    RejectCase{R"({"gun": {"damage": [1, 2, "3"]}})",
                               "Data.json: gun.damage[2]: expected number"},
                    RejectCase{R"({"grid": [[1], [2, 2.5]]})", "Data.json: grid[1][1]: expected integer"},
                    RejectCase{R"([1, 2])", "Data.json: expected object"}));

TEST(JsonMapper, NamesTheFailingElementOfANestedTable) {
  GunTable table;
  std::string error;
  nlohmann::json j = {{"listGunData", nlohmann::json::array()}};
  for (int i = 0; i < 4; ++i) j["listGunData"].push_back({{"id", i}, {"damage", {1, 2, 3}}});
  j["listGunData"][3]["damage"][2] = "lots";
  EXPECT_FALSE(FromJson(j, table, &error, "GunData.json"));
  EXPECT_EQ(error, "GunData.json: listGunData[3].damage[2]: expected number");
}

TEST(JsonMapper, RejectsNonFiniteNumbersBuiltInMemory) {
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    Everything out;
    std::string error;
    // JSON text has no form for NaN or infinity, so these values are placed in the tree directly.
    // With an empty context the message starts at the path.
    EXPECT_FALSE(FromJson(nlohmann::json{{"precise", bad}}, out, &error, ""));
    EXPECT_EQ(error, "precise: non-finite number");
    EXPECT_FALSE(FromJson(nlohmann::json{{"count", bad}}, out, &error, ""));
    EXPECT_EQ(error, "count: non-finite number");
  }
  Everything e;
  e.speed = std::numeric_limits<float>::infinity();
  // The writer puts null in the tree itself; the library would hold an infinite float as a number
  // until it is dumped.
  EXPECT_TRUE(ToJson(e)["speed"].is_null());
}

TEST(JsonMapper, ReportsParseErrorsOnOneLineWithContext) {
  Everything out;
  std::string error;
  EXPECT_FALSE(FromJsonString("{\"count\": \n 5,,}", out, &error, "Broken.json"));
  EXPECT_EQ(error.rfind("Broken.json: parse error at line 2", 0), 0u) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_FALSE(FromJsonString("", out, &error, "Empty.json"));
  EXPECT_EQ(error.rfind("Empty.json: ", 0), 0u) << error;
}

// Pointers are listed in Visit like other members, but the mapper passes over them in both
// directions: reading leaves the addresses as they were and writing omits their keys.
struct WithReferences {
  int hp = 1;
  GunRecord* target = nullptr;
  std::vector<GunRecord*> targets;
  template <class V>
  void Visit(V& v) {
    v("hp", hp);
    v("target", target);
    v("targets", targets);
  }
};

TEST(JsonMapper, LeavesReferenceFieldsToWhoeverBuildsObjects) {
  GunRecord g;
  WithReferences r;
  r.target = &g;
  r.targets = {&g};
  std::string error;
  ASSERT_TRUE(FromJsonString(R"({"hp": 4, "target": "Some/Path", "targets": ["a", "b"]})", r, &error, "x"))
      << error;
  EXPECT_EQ(r.hp, 4);
  EXPECT_EQ(r.target, &g);
  EXPECT_EQ(r.targets, std::vector<GunRecord*>{&g});
  EXPECT_EQ(ToJsonString(r), R"({"hp":4})");
}

TEST(JsonMapper, AcceptsOrderedJsonInput) {
  GunRecord g;
  std::string error;
  // Ordered and plain JSON are different types in nlohmann, so FromJson has to accept both; kind
  // is left out here and stays Pistol.
  nlohmann::ordered_json j = {{"id", 3}, {"damage", {1.5}}};
  ASSERT_TRUE(FromJson(j, g, &error, "x")) << error;
  EXPECT_EQ(g, (GunRecord{3, GunKind::Pistol, {1.5f}}));
}

}  // namespace
