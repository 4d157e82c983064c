/*
 * Checks how JSON descriptions become trees of game objects, using three small component types
 * registered by name. The fixture gives a test an empty runtime and a temporary asset folder; the
 * test then passes JSON or a prefab address and inspects the tree it gets back. Components append
 * to a shared log from Awake and OnEnable, so the log shows both the waking order and the field
 * values already set by then. Rejected input is checked through its error text and the count of
 * live objects. Registered types and resource roots are global, so the fixture puts them back
 * afterwards.
 */
#include "engine/io/Prefab.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "engine/io/AssetLoader.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"

namespace {

namespace fs = std::filesystem;
using engine::io::AssetLoader;
using engine::io::ComponentRegistry;
using engine::io::Prefab;
using engine::io::Resources;
using engine::runtime::Component;
using engine::runtime::GameObject;
using engine::runtime::Runtime;
using engine::runtime::Transform;
using engine::runtime::Vec2;

// Shared by the components below, which append in call order; SetUp clears it so lines from an
// earlier test cannot leak in.
std::vector<std::string> gLog;

// Stands for a component with one plain field, and serves as the target type of Gun::partner.
class Mover : public Component {
 public:
  float speed = 1;
  // The string given to the visitor is the key used in the JSON "fields" object, so renaming it
  // breaks the prefab texts below even if the member keeps its name.
  template <class V>
  void Visit(V& v) {
    v("speed", speed);
  }
  void Awake() override {
    // The cast to int keeps the log text short: a speed of 4 is logged as "4", where to_string on
    // a float would give "4.000000".
    gLog.push_back(gameObject().name() + ".Mover.Awake speed=" + std::to_string(int(speed)));
  }
  void OnEnable() override { gLog.push_back(gameObject().name() + ".Mover.OnEnable"); }
};

// Covers the field kinds a prefab can fill: numbers, a reference to a transform, a list of
// objects, a reference to another component, and a list of nested structs.
class Gun : public Component {
 public:
  // A nested struct with its own Visit, so references inside list elements are exercised as well
  // as those directly on the component.
  struct Slot {
    std::string name;
    Transform* anchor = nullptr;
    template <class V>
    void Visit(V& v) {
      v("name", name);
      v("anchor", anchor);
    }
  };
  float fireRate = 0.5f;
  int ammo = 10;
  // References start as null, so a field that the JSON leaves out stays null and can be told apart
  // from one that was resolved.
  Transform* trnFirePoint = nullptr;
  std::vector<GameObject*> listTargets;
  Mover* partner = nullptr;
  std::vector<Slot> slots;
  // The order of these calls shows up in saved output: the registry test expects fireRate, ammo
  // and slots in this order.
  template <class V>
  void Visit(V& v) {
    v("fireRate", fireRate);
    v("ammo", ammo);
    v("trnFirePoint", trnFirePoint);
    v("listTargets", listTargets);
    v("partner", partner);
    v("slots", slots);
  }
  void Awake() override {
    // Logs the name of the referenced object, or "null", which makes a reference that was still
    // unresolved when Awake ran visible in the log.
    gLog.push_back(gameObject().name() + ".Gun.Awake ammo=" + std::to_string(ammo) +
                   " firePoint=" + (trnFirePoint ? trnFirePoint->gameObject().name() : "null"));
  }
  void OnEnable() override { gLog.push_back(gameObject().name() + ".Gun.OnEnable"); }
};

// Has no Visit at all, which checks that a type without fields can still be registered, built from
// a prefab and saved as an empty object.
class Marker : public Component {};

// Owns the temporary asset folder and the global registrations for the length of one test.
// PrefabRejects derives from it, so changes here affect the parameterized cases too.
class PrefabTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetRuntime();
    gLog.clear();
    // These strings are what the "type" entries in the JSON texts refer to; TearDown must
    // unregister the same names.
    ComponentRegistry::Register<Gun>("Gun");
    ComponentRegistry::Register<Mover>("Mover");
    ComponentRegistry::Register<Marker>("Marker");
    std::string tmpl = (fs::temp_directory_path() / "prefab-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and tmpl holds the real
    // folder name afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    fs::create_directories(root_ / "assets" / "prefabs");
    // Addresses now resolve inside the temporary folder, so tests see the prefabs they wrote
    // themselves and not those of the source tree.
    Resources::SetRoots(root_ / "data", root_ / "assets");
  }
  void TearDown() override {
    ResetRuntime();
    for (const char* t : {"Gun", "Mover", "Marker"}) ComponentRegistry::Unregister(t);
    // The roots are process-wide, so they go back to the source tree for tests that run later in
    // the same binary.
    Resources::SetRoots(fs::path(GUNNER_SOURCE_DIR) / "data", fs::path(GUNNER_SOURCE_DIR) / "assets");
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    fs::remove_all(root_, ec);
  }
  static void ResetRuntime() {
    Runtime::Instance().Reset();
    engine::runtime::SceneManager::Reset();
    engine::runtime::Time::Reset();
  }
  // The address has no folder or extension: "Enemy" is written to assets/prefabs/Enemy.json under
  // the temporary root, where loading by address looks for it.
  void WritePrefab(const std::string& address, const std::string& text) {
    std::ofstream out(root_ / "assets" / "prefabs" / (address + ".json"), std::ios::binary | std::ios::trunc);
    out << text;
  }
  // Skips objects marked destroyed, since the runtime's list may still hold them; a rejected
  // prefab must leave this count unchanged.
  static std::size_t LiveObjects() {
    std::size_t n = 0;
    for (GameObject* o : Runtime::Instance().objects()) n += o->IsDestroyed() ? 0 : 1;
    return n;
  }
  fs::path root_;
};

// The main sample. It mixes an inactive child (Hidden), an active child with a disabled component
// (Quiet), references into the tree, a null list entry and a field Gun does not have, which must
// be tolerated. Several tests depend on its exact names, order and numbers.
const char* kPlayer = R"({
  "name": "Player", "layer": 8, "tag": "Player",
  "localPosition": {"x": 3, "y": -2}, "localRotation": 45, "localScale": {"x": -1, "y": 2}, "localZ": 0.5,
  "components": [
    {"type": "Gun", "fields": {"ammo": 30, "trnFirePoint": "Arm/FirePoint", "listTargets": ["", "Arm", null],
                               "partner": "Arm", "slots": [{"name": "a"}, {"name": "b", "anchor": "Arm"}],
                               "unknown": 1}},
    {"type": "Marker"}
  ],
  "children": [
    {"name": "Arm", "components": [{"type": "Mover", "fields": {"speed": 4}}],
     "children": [{"name": "FirePoint", "localPosition": {"x": 1, "y": 0}}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Mover"}]},
    {"name": "Quiet", "components": [{"type": "Mover", "enabled": false}]}
  ]
})";

TEST_F(PrefabTest, BuildsTheTreeWithHeadersComponentsAndChildrenInOrder) {
  std::string error;
  GameObject* p = Prefab::Instantiate(nlohmann::json::parse(kPlayer), nullptr, &error);
  ASSERT_NE(p, nullptr) << error;
  EXPECT_EQ(p->name(), "Player");
  EXPECT_TRUE(p->activeSelf());
  EXPECT_EQ(p->layer(), 8);
  EXPECT_EQ(p->tag(), "Player");
  EXPECT_EQ(p->transform().localPosition(), (Vec2{3, -2}));
  EXPECT_FLOAT_EQ(p->transform().localRotation(), 45);
  EXPECT_EQ(p->transform().localScale(), (Vec2{-1, 2}));
  EXPECT_FLOAT_EQ(p->transform().localZ(), 0.5f);
  // A fatal check, because the next lines index into the list.
  ASSERT_EQ(p->components().size(), 2u);
  EXPECT_NE(dynamic_cast<Gun*>(p->components()[0]), nullptr);
  EXPECT_NE(dynamic_cast<Marker*>(p->components()[1]), nullptr);
  ASSERT_EQ(p->transform().childCount(), 3);
  EXPECT_EQ(p->transform().GetChild(0)->gameObject().name(), "Arm");
  EXPECT_EQ(p->transform().GetChild(1)->gameObject().name(), "Hidden");
  EXPECT_FALSE(p->transform().GetChild(1)->gameObject().activeSelf());
  EXPECT_EQ(p->transform().GetChild(2)->gameObject().name(), "Quiet");
  // Quiet differs from Hidden: the object is active and its component alone is disabled, which
  // changes what gets logged on waking.
  EXPECT_FALSE(p->transform().GetChild(2)->gameObject().GetComponent<Mover>()->enabled());
  Transform* fire = p->transform().Find("Arm/FirePoint");
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->localPosition(), (Vec2{1, 0}));

  auto* gun = p->GetComponent<Gun>();
  EXPECT_EQ(gun->ammo, 30);
  EXPECT_FLOAT_EQ(gun->fireRate, 0.5f);  // missing: kept its default
  EXPECT_EQ(gun->trnFirePoint, fire);
  GameObject* arm = &p->transform().GetChild(0)->gameObject();
  // A null entry keeps its position in the list as a null pointer instead of being dropped, and
  // the first entry resolves to the prefab's own root.
  EXPECT_EQ(gun->listTargets, (std::vector<GameObject*>{p, arm, nullptr}));
  // The path names an object, yet the field is a Mover pointer, so the component of the matching
  // type on that object is expected.
  EXPECT_EQ(gun->partner, arm->GetComponent<Mover>());
  ASSERT_EQ(gun->slots.size(), 2u);
  // The first slot gives no anchor, so the member keeps its null default.
  EXPECT_EQ(gun->slots[0].anchor, nullptr);
  EXPECT_EQ(gun->slots[1].name, "b");
  EXPECT_EQ(gun->slots[1].anchor, &arm->transform());
}

TEST_F(PrefabTest, WakesOnlyOnceEverythingIsInPlaceInTreeOrder) {
  std::string error;
  ASSERT_NE(Prefab::Instantiate(nlohmann::json::parse(kPlayer), nullptr, &error), nullptr) << error;
  // Five lines from the whole tree, parents before children. "speed=4" and "firePoint=FirePoint"
  // show that fields and references were set before Awake. Hidden logs nothing because it is
  // inactive, and Quiet logs Awake but no OnEnable because its component is disabled. Marker has
  // no callbacks that log.
  EXPECT_EQ(gLog, (std::vector<std::string>{"Player.Gun.Awake ammo=30 firePoint=FirePoint",
                                            "Player.Gun.OnEnable", "Arm.Mover.Awake speed=4",
                                            "Arm.Mover.OnEnable", "Quiet.Mover.Awake speed=1"}));
}

TEST_F(PrefabTest, StaysAsleepUnderAnInactiveParentOrWhenItsRootIsInactive) {
  GameObject* holder = GameObject::Create("Holder");
  // The holder is inactive before the prefab is built under it, so nothing in the new tree may
  // wake even though its root has activeSelf true.
  holder->SetActive(false);
  std::string error;
  GameObject* p = Prefab::Instantiate(nlohmann::json::parse(kPlayer), holder, &error);
  ASSERT_NE(p, nullptr) << error;
  EXPECT_EQ(p->transform().parent(), &holder->transform());
  EXPECT_TRUE(gLog.empty());
  holder->SetActive(true);
  // The same five lines as for a root without a parent, now released by activating the holder.
  EXPECT_EQ(gLog.size(), 5u);

  gLog.clear();
  GameObject* off = Prefab::Instantiate(
      nlohmann::json::parse(R"({"active": false, "components": [{"type": "Mover"}]})"), nullptr, &error);
  ASSERT_NE(off, nullptr) << error;
  EXPECT_FALSE(off->activeSelf());
  EXPECT_TRUE(gLog.empty());
}

// One rejected input: the JSON text, which must itself parse, and the exact error line expected
// for it.
struct BadPrefab {
  const char* json;
  const char* error;
};

// Combines the fixture with the case parameter, so each case runs with its own SetUp and TearDown.
class PrefabRejects : public PrefabTest, public testing::WithParamInterface<BadPrefab> {};

TEST_P(PrefabRejects, WithOneLineAndLeavesNothingBehind) {
  std::string error;
  // Counted before the call so that the check compares against the starting state and does not
  // assume zero.
  std::size_t before = LiveObjects();
  EXPECT_EQ(
      Prefab::Instantiate(nlohmann::json::parse(GetParam().json), nullptr, &error, "prefabs/Level0.json"),
      nullptr);
  // A missing file's line ends with the full path it looked at, which varies per run.
  EXPECT_EQ(error.substr(0, error.find(" (/")), GetParam().error);
  // Catches partly built trees, for instance when the first child is valid and the second is not.
  EXPECT_EQ(LiveObjects(), before);
  EXPECT_TRUE(gLog.empty());
}

// The expected text spells out the path to the fault: the file, then each child or component by
// index from zero, the component type in brackets once known, and last the field. In
// children[0].components[0] (Gun), "ammo": 1.5 fails because a fraction is not accepted for an
// int.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefabRejects,
    testing::Values(
        BadPrefab{R"([1])", "prefabs/Level0.json: expected object"},
        BadPrefab{R"({"layer": 32})", "prefabs/Level0.json: layer: expected 0..31"},
        BadPrefab{R"({"name": 5})", "prefabs/Level0.json: name: expected string"},
        BadPrefab{R"({"children": [{}, {"localPosition": {"x": "1"}}]})",
                  "prefabs/Level0.json: children[1]: localPosition.x: expected number"},
        BadPrefab{R"({"children": [{"components": [{"type": "Gun", "fields": {"ammo": 1.5}}]}]})",
                  "prefabs/Level0.json: children[0].components[0] (Gun): ammo: expected integer"},
        BadPrefab{R"({"components": [{"type": "Laser"}]})",
                  "prefabs/Level0.json: components[0] (Laser): unknown component type 'Laser'"},
        BadPrefab{R"({"components": [{"fields": {}}]})",
                  "prefabs/Level0.json: components[0]: type: expected string"},
        BadPrefab{R"({"components": [{"type": "Gun", "fields": [1]}]})",
                  "prefabs/Level0.json: components[0] (Gun): fields: expected object"},
        BadPrefab{R"({"components": {"type": "Gun"}})", "prefabs/Level0.json: components: expected array"},
        BadPrefab{R"({"children": [3]})", "prefabs/Level0.json: children[0]: expected object"},
        BadPrefab{R"({"components": [{"type": "Gun", "fields": {"trnFirePoint": "Nope/Point"}}]})",
                  "prefabs/Level0.json: components[0] (Gun): trnFirePoint: no object at 'Nope/Point'"},
        BadPrefab{R"({"components": [{"type": "Gun", "fields": {"partner": ""}}]})",
                  "prefabs/Level0.json: components[0] (Gun): partner: object '' has no such component"},
        BadPrefab{R"({"components": [{"type": "Gun", "fields": {"listTargets": ["", 4]}}]})",
                  "prefabs/Level0.json: components[0] (Gun): listTargets[1]: expected object path"},
        BadPrefab{R"({"children": [{"prefab": "Missing"}]})",
                  "prefabs/Level0.json: children[0]: prefabs/Missing.json: not found"}));

TEST_F(PrefabTest, InstancesOfOtherPrefabsTakeOverridesAndKeepTheirOwnReferences) {
  // Muzzle is given relative to the enemy's root, so the reference must still resolve when the
  // prefab is nested deep inside another one.
  WritePrefab("Enemy", R"({"name": "Enemy", "layer": 9,
      "components": [{"type": "Gun", "fields": {"ammo": 3, "trnFirePoint": "Muzzle"}}],
      "children": [{"name": "Muzzle"}]})");
  // The first instance overrides name and position and adds a Gun and a child; its added Gun uses
  // a path from the level's root. The second overrides just the active flag, so it keeps the name
  // "Enemy".
  const char* level = R"({"name": "Level0", "children": [
      {"name": "Gates"},
      {"name": "Spawns", "children": [
         {"prefab": "Enemy", "name": "Enemy1", "localPosition": {"x": 5, "y": 1},
          "components": [{"type": "Gun", "fields": {"trnFirePoint": "Spawns/Enemy1/Muzzle"}}],
          "children": [{"name": "Extra"}]},
         {"prefab": "Enemy", "active": false}]}]})";
  std::string error;
  GameObject* lv = Prefab::Instantiate(nlohmann::json::parse(level), nullptr, &error);
  ASSERT_NE(lv, nullptr) << error;
  Transform* spawns = lv->transform().Find("Spawns");
  ASSERT_NE(spawns, nullptr);
  ASSERT_EQ(spawns->childCount(), 2);
  GameObject& e1 = spawns->GetChild(0)->gameObject();
  EXPECT_EQ(e1.name(), "Enemy1");
  EXPECT_EQ(e1.layer(), 9);
  EXPECT_EQ(e1.transform().localPosition(), (Vec2{5, 1}));
  // The component listed on the instance is added beside the prefab's own Gun and does not change
  // it: the first still has ammo 3.
  ASSERT_EQ(e1.components().size(), 2u);
  auto* own = dynamic_cast<Gun*>(e1.components()[0]);
  auto* added = dynamic_cast<Gun*>(e1.components()[1]);
  ASSERT_TRUE(own && added);
  EXPECT_EQ(own->ammo, 3);
  EXPECT_EQ(own->trnFirePoint, e1.transform().Find("Muzzle"));    // from the enemy's own root
  EXPECT_EQ(added->trnFirePoint, e1.transform().Find("Muzzle"));  // from the level's root
  ASSERT_EQ(e1.transform().childCount(), 2);
  // Children given on the instance come after those of the prefab, so Muzzle is at index 0 and
  // Extra at index 1.
  EXPECT_EQ(e1.transform().GetChild(1)->gameObject().name(), "Extra");
  GameObject& e2 = spawns->GetChild(1)->gameObject();
  EXPECT_EQ(e2.name(), "Enemy");
  EXPECT_FALSE(e2.activeSelf());
  // Awake ran for the active instance only, after its references were in place.
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "Enemy1.Gun.Awake ammo=3 firePoint=Muzzle"), 1);
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "Enemy.Gun.Awake ammo=3 firePoint=Muzzle"), 0);
}

TEST_F(PrefabTest, APrefabThatIncludesItselfIsRefused) {
  // The prefab names itself as its child, so loading would recurse without end if there were no
  // depth limit.
  WritePrefab("Loop", R"({"children": [{"prefab": "Loop"}]})");
  std::string error;
  EXPECT_EQ(Prefab::Instantiate("Loop", nullptr, &error), nullptr);
  EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error.substr(0, 200);
  EXPECT_EQ(LiveObjects(), 0u);
}

TEST_F(PrefabTest, InstantiatesByAddressFromALoadedHandleAndAtAWorldPlace) {
  WritePrefab("Player", kPlayer);
  std::string error;
  GameObject* a = Prefab::Instantiate("Player", nullptr, &error);
  ASSERT_NE(a, nullptr) << error;
  EXPECT_EQ(a->GetComponent<Gun>()->ammo, 30);

  // The handle stays loaded for one instantiation and is then released, to show that the same
  // handle is refused afterwards with an error naming its address.
  auto handle = AssetLoader::LoadAsset("Player");
  GameObject* b = Prefab::Instantiate(handle, nullptr, &error);
  ASSERT_NE(b, nullptr) << error;
  EXPECT_NE(a, b);
  handle.Release();
  EXPECT_EQ(Prefab::Instantiate(handle, nullptr, &error), nullptr);
  EXPECT_EQ(error, "prefab 'Player': not loaded");

  GameObject* holder = GameObject::Create("Holder");
  holder->transform().SetLocalPosition({10, 0});
  GameObject* c = Prefab::InstantiateAt("Player", {1, 1}, 90, holder, &error);
  ASSERT_NE(c, nullptr) << error;
  EXPECT_EQ(c->transform().position(), (Vec2{1, 1}));
  // The requested place is in world space. With the holder at (10, 0), neither rotated nor scaled,
  // world (1, 1) becomes local (1 - 10, 1 - 0) = (-9, 1).
  EXPECT_EQ(c->transform().localPosition(), (Vec2{-9, 1}));
  EXPECT_FLOAT_EQ(c->transform().rotation(), 90);

  // An address that climbs out of the prefab folder is rejected as invalid, which is a different
  // error from a file that does not exist.
  EXPECT_EQ(Prefab::Instantiate("../Player", nullptr, &error), nullptr);
  EXPECT_EQ(error, "prefab '../Player': invalid address");
  EXPECT_EQ(Prefab::Instantiate("Nope", nullptr, &error), nullptr);
  // Searching backwards from position 0 is a prefix test, needed because the rest of the line
  // holds a path that varies per run.
  EXPECT_EQ(error.rfind("prefab 'Nope': prefabs/Nope.json: not found", 0), 0u) << error;
}

TEST_F(PrefabTest, RegistryAddsByNameAndSavesPlainFields) {
  EXPECT_TRUE(ComponentRegistry::Has("Gun"));
  // Type names are case-sensitive.
  EXPECT_FALSE(ComponentRegistry::Has("gun"));
  auto names = ComponentRegistry::TypeNames();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  GameObject* obj = GameObject::Create("Obj");
  std::string error;
  Component* c =
      ComponentRegistry::Add(*obj, "Gun", nlohmann::json{{"fireRate", 0.25}, {"ammo", 2}}, &error, "ctx");
  ASSERT_NE(c, nullptr) << error;
  EXPECT_EQ(ComponentRegistry::TypeNameOf(*c), "Gun");
  // The saved fields leave out trnFirePoint, listTargets and partner, which are references, while
  // the empty slots list is still written. 0.25 is exact in binary, so the printed text is stable.
  EXPECT_EQ(ComponentRegistry::SaveFields(*c).dump(), R"({"fireRate":0.25,"ammo":2,"slots":[]})");
  Component* m = ComponentRegistry::Add(*obj, "Marker", nlohmann::json{{"anything", 1}}, &error, "ctx");
  ASSERT_NE(m, nullptr) << error;
  EXPECT_EQ(ComponentRegistry::SaveFields(*m).dump(), "{}");
  EXPECT_EQ(ComponentRegistry::Add(*obj, "Nope", nullptr, &error, "ctx"), nullptr);
  EXPECT_EQ(error, "ctx: unknown component type 'Nope'");
  // The failed Add of an unknown type must not attach anything: Gun and Marker remain.
  EXPECT_EQ(obj->components().size(), 2u);
}

}  // namespace
