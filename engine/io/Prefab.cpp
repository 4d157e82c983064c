/*
 * Turns prefab JSON into a live object tree: a recursive build followed by a reference pass. The
 * Instantiate and InstantiateAt overloads all end in Build, after loading the document where they
 * were given an address. Build hands it to a Builder, whose BuildDocument and BuildNode call each
 * other when a node instances another prefab. References are collected per document in a Scope and
 * resolved once that document's tree stands, since a path may name an object built later. Nothing
 * wakes until Build activates the root, and on failure the partial tree is destroyed and the error
 * is passed up.
 */
#include "engine/io/Prefab.h"

#include <optional>
#include <vector>

#include "engine/io/AssetLoader.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/JsonMapper.h"
#include "engine/io/Resources.h"

namespace engine::io {

namespace {

using runtime::GameObject;
using runtime::Vec2;

// The members of a node that describe the object itself. Read over the object's current state,
// so a member that is missing keeps what the object (or the prefab it instances) already has.
struct NodeHeader {
  std::string name;
  bool active = true;
  int layer = 0;
  std::string tag;
  Vec2 localPosition;
  float localRotation = 0;
  Vec2 localScale{1, 1};
  float localZ = 0;
  // These strings are the member names used in prefab files. Renaming one makes existing files
  // lose that value without an error, because unknown members are ignored.
  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("active", active);
    v("layer", layer);
    v("tag", tag);
    v("localPosition", localPosition);
    v("localRotation", localRotation);
    v("localScale", localScale);
    v("localZ", localZ);
  }
};

// A component whose reference fields still have to be resolved. fields points into the JSON
// document instead of copying it, so an entry must be used while that document is alive;
// BuildDocument does this before it returns, when its caller still holds the document.
struct PendingReferences {
  runtime::Component* component;
  std::string type;
  const nlohmann::json* fields;
  std::string where;
};

// One prefab file being built: its references resolve from its own root.
struct Scope {
  std::vector<PendingReferences> references;
};

// State of one Build call. When a step returns false, error holds the message for the caller, and
// every level above stops at once; a level that instances a prefab puts its own location in front.
struct Builder {
  std::string error;

  bool Fail(std::string message) {
    error = std::move(message);
    return false;
  }

  // Forms the location part of an error: context "prefabs/A.json" and path "children[1]" give
  // "prefabs/A.json: children[1]". The root node has an empty path and gives the context alone.
  static std::string Join(std::string_view context, const std::string& path) {
    std::string out(context);
    if (!path.empty()) {
      out += ": ";
      out += path;
    }
    return out;
  }

  // Builds one prefab document; its root comes back inactive with the activeSelf it asks for in
  // *wantActive. *created is set as soon as a root object exists, even on failure.
  bool BuildDocument(const nlohmann::json& doc, GameObject* parent, int depth, std::string_view context,
                     GameObject** created, bool* wantActive) {
    // A nested prefab gets its own scope, and its references are resolved before control returns
    // to the node that instances it. Overrides and added children from the outer file are applied
    // after that.
    Scope scope;
    if (!BuildNode(doc, parent, depth, context, "", scope, created, wantActive)) return false;
    GameObject* root = *created;
    auto resolve = [root](std::string_view path) -> GameObject* {
      if (path.empty() || path == ".") return root;
      runtime::Transform* t = root->transform().Find(path);
      return t ? &t->gameObject() : nullptr;
    };
    ObjectResolver resolver = resolve;
    for (const auto& r : scope.references) {
      std::string where = Join(context, r.where);
      if (!ComponentRegistry::ResolveReferences(*r.component, r.type, *r.fields, resolver, &error, where))
        return false;
    }
    return true;
  }

  bool BuildNode(const nlohmann::json& node, GameObject* parent, int depth, std::string_view context,
                 const std::string& path, Scope& scope, GameObject** created, bool* wantActive) {
    std::string here = Join(context, path);
    // The root has depth 0, so depths 0 to 64 pass and 65 fails. Both children and instances add
    // one, and the test comes before any loading, which is what ends a prefab that includes
    // itself.
    if (depth > Prefab::kMaxDepth)
      return Fail(here + ": nested deeper than " + std::to_string(Prefab::kMaxDepth));
    if (!node.is_object()) return Fail(here + ": expected object");

    GameObject* obj = nullptr;
    bool active = true;
    auto instanceOf = node.find("prefab");
    if (instanceOf != node.end()) {
      if (!instanceOf->is_string()) return Fail(here + ": prefab: expected string");
      const std::string& address = instanceOf->get_ref<const std::string&>();
      std::string loadError;
      auto doc = Resources::LoadAssetJsonShared(AssetLoader::AssetPath(address), &loadError);
      if (!doc) return Fail(here + ": " + loadError);
      std::string nestedContext = AssetLoader::AssetPath(address) + ".json";
      // The instance's root is created directly under parent, with no wrapper object. active
      // receives what the nested file asks for and becomes the default below: a nested "active":
      // false stays false unless this node has its own "active".
      bool ok = BuildDocument(*doc, parent, depth + 1, nestedContext, &obj, &active);
      // Passed on even after a failure, so that Build can destroy the partial tree when this node
      // is the outermost root.
      if (obj) *created = obj;
      if (!ok) {
        // Locations chain from the outside in, as in "prefabs/A.json: children[0]: prefabs/B.json:
        // layer: expected 0..31".
        error = here + ": " + error;
        return false;
      }
    } else {
      obj = GameObject::Create("GameObject", parent);
      // Inactive while building, so no component wakes before its fields are in place.
      obj->SetActive(false);
      *created = obj;
    }

    runtime::Transform& t = obj->transform();
    NodeHeader h;
    h.name = obj->name();
    h.active = active;
    h.layer = obj->layer();
    h.tag = obj->tag();
    h.localPosition = t.localPosition();
    h.localRotation = t.localRotation();
    h.localScale = t.localScale();
    h.localZ = t.localZ();
    if (!FromJson(node, h, &error, here)) return false;
    if (h.layer < 0 || h.layer > 31) {
      return Fail(here + ": layer: expected 0..31");
    }
    obj->SetName(h.name);
    obj->SetLayer(h.layer);
    obj->SetTag(h.tag);
    t.SetLocalPosition(h.localPosition);
    t.SetLocalRotation(h.localRotation);
    t.SetLocalScale(h.localScale);
    t.SetLocalZ(h.localZ);
    *wantActive = h.active;

    // Paths grow with dots below the root: the root's first component is "components[0]", while
    // that of its second child is "children[1].components[0]".
    std::string prefix = path.empty() ? "" : path + ".";
    if (auto comps = node.find("components"); comps != node.end()) {
      if (!comps->is_array()) return Fail(here + ": components: expected array");
      for (std::size_t i = 0; i < comps->size(); ++i) {
        if (!AddComponent((*comps)[i], *obj, context, prefix + "components[" + std::to_string(i) + "]",
                          scope)) {
          return false;
        }
      }
    }
    if (auto kids = node.find("children"); kids != node.end()) {
      if (!kids->is_array()) return Fail(here + ": children: expected array");
      for (std::size_t i = 0; i < kids->size(); ++i) {
        GameObject* child = nullptr;
        bool childActive = true;
        std::string childPath = prefix + "children[" + std::to_string(i) + "]";
        // Children share this document's scope, so their reference paths start at the document's
        // root and not at this node.
        if (!BuildNode((*kids)[i], obj, depth + 1, context, childPath, scope, &child, &childActive))
          return false;
        // Safe to set now: an ancestor is still inactive, so nothing wakes yet.
        child->SetActive(childActive);
      }
    }
    return true;
  }

  bool AddComponent(const nlohmann::json& desc, GameObject& obj, std::string_view context,
                    const std::string& path, Scope& scope) {
    std::string here = Join(context, path);
    if (!desc.is_object()) return Fail(here + ": expected object");
    auto type = desc.find("type");
    if (type == desc.end() || !type->is_string()) return Fail(here + ": type: expected string");
    const std::string& typeName = type->get_ref<const std::string&>();
    bool enabled = true;
    if (auto e = desc.find("enabled"); e != desc.end()) {
      if (!e->is_boolean()) return Fail(here + ": enabled: expected boolean");
      enabled = e->get<bool>();
    }
    // A component without "fields" is added with a JSON null. Null is not an object, so no pending
    // reference is recorded for it below.
    static const nlohmann::json kNoFields;
    const nlohmann::json* fields = &kNoFields;
    if (auto f = desc.find("fields"); f != desc.end()) fields = &*f;
    std::string where = path + " (" + typeName + ")";
    runtime::Component* c = ComponentRegistry::Add(obj, typeName, *fields, &error, Join(context, where));
    if (!c) return false;
    if (!enabled) c->SetEnabled(false);
    // where is stored without the context, because BuildDocument joins the same context in front
    // when it resolves the reference.
    if (fields->is_object()) scope.references.push_back({c, typeName, fields, where});
    return true;
  }
};

GameObject* Build(const nlohmann::json& doc, GameObject* parent, std::string* error, std::string_view context,
                  const std::optional<Vec2>& worldPosition, float worldRotation) {
  Builder b;
  GameObject* root = nullptr;
  bool active = true;
  if (!b.BuildDocument(doc, parent, 0, context, &root, &active)) {
    // root is still null when the failure came before any object was created, for example when the
    // document is not a JSON object.
    if (root) GameObject::Destroy(root);
    if (error) *error = std::move(b.error);
    return nullptr;
  }
  // Placed after the tree is built and before it activates, so these values replace the file's
  // localPosition and localRotation. Without a worldPosition, worldRotation is ignored.
  if (worldPosition) {
    root->transform().SetPosition(*worldPosition);
    root->transform().SetRotation(worldRotation);
  }
  root->SetActive(active);
  return root;
}

// Returns null on failure. *context is set in either case and must not be null. An invalid address
// is never loaded, which leaves loadError empty and selects the "invalid address" text; the
// address is cut to 80 characters to keep the message short.
std::shared_ptr<const nlohmann::json> LoadPrefab(std::string_view address, std::string* error,
                                                 std::string* context) {
  std::string path = AssetLoader::AssetPath(address);
  *context = path + ".json";
  std::string loadError;
  auto doc = Resources::IsValidPath(address) ? Resources::LoadAssetJsonShared(path, &loadError) : nullptr;
  if (!doc && error) {
    *error = "prefab '" + std::string(address.substr(0, 80)) +
             "': " + (loadError.empty() ? std::string("invalid address") : loadError);
  }
  return doc;
}

}  // namespace

GameObject* Prefab::Instantiate(const nlohmann::json& prefab, GameObject* parent, std::string* error,
                                std::string_view context) {
  return Build(prefab, parent, error, context, std::nullopt, 0);
}

GameObject* Prefab::Instantiate(std::string_view address, GameObject* parent, std::string* error) {
  std::string context;
  auto doc = LoadPrefab(address, error, &context);
  return doc ? Build(*doc, parent, error, context, std::nullopt, 0) : nullptr;
}

GameObject* Prefab::Instantiate(const AssetHandle& asset, GameObject* parent, std::string* error) {
  // The handle's JSON is read only after a successful load; a pending or failed handle gives an
  // error here instead of waiting.
  if (asset.status() != AssetStatus::Succeeded) {
    if (error) *error = "prefab '" + asset.address() + "': not loaded";
    return nullptr;
  }
  return Build(asset.json(), parent, error, AssetLoader::AssetPath(asset.address()) + ".json", std::nullopt,
               0);
}

GameObject* Prefab::InstantiateAt(const nlohmann::json& prefab, Vec2 worldPosition, float worldRotation,
                                  GameObject* parent, std::string* error, std::string_view context) {
  return Build(prefab, parent, error, context, worldPosition, worldRotation);
}

GameObject* Prefab::InstantiateAt(std::string_view address, Vec2 worldPosition, float worldRotation,
                                  GameObject* parent, std::string* error) {
  std::string context;
  auto doc = LoadPrefab(address, error, &context);
  return doc ? Build(*doc, parent, error, context, worldPosition, worldRotation) : nullptr;
}

}  // namespace engine::io
