#pragma once
// Component types by name, for building objects from data. Each entry adds its component to an
// object, applies designer fields from JSON and resolves references to other objects.
//
// A component class exposes its designer fields with the same Visit template plain records use:
//
//   class GunController : public runtime::Component {
//    public:
//     float fireRate = 0.2f;
//     runtime::Transform* trnFirePoint = nullptr;   // a reference, written as an object path
//     std::vector<runtime::GameObject*> listMuzzle;
//     template <class V> void Visit(V& v) { v("fireRate", fireRate); v("trnFirePoint", trnFirePoint); ... }
//   };
//   ComponentRegistry::Register<GunController>("GunController");
//
// Plain fields go through FromJson (tolerant: unknown members ignored, missing ones keep their
// defaults). Reference fields (GameObject*, Transform*, pointers to Component types, and vectors
// or arrays of them) hold a path from the prefab root ("" or "." for the root itself, "Gun/Muzzle"
// for descendants by name) or null, and are resolved once the whole tree exists; the component
// is found with GetComponent. Registration is explicit (a static library drops unreferenced
// self-registering objects), so modules and the game register their types at start-up.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/JsonMapper.h"
#include "engine/runtime/GameObject.h"

namespace engine::io {

// Finds an object by its path from the root of the tree being built; nullptr when there is none.
using ObjectResolver = std::function<runtime::GameObject*(std::string_view path)>;

class ComponentRegistry {
 public:
  struct Entry {
    // Adds the component to obj and returns it.
    std::function<runtime::Component*(runtime::GameObject& obj)> add;
    // Applies plain designer fields; false with *error set (context names the component).
    std::function<bool(runtime::Component& c, const nlohmann::json& fields, std::string* error,
                       std::string_view context)>
        applyFields;
    // Resolves reference fields once every object of the tree exists.
    std::function<bool(runtime::Component& c, const nlohmann::json& fields, const ObjectResolver& resolve,
                       std::string* error, std::string_view context)>
        resolveReferences;
    // Current plain designer fields, in Visit order.
    std::function<nlohmann::ordered_json(const runtime::Component& c)> saveFields;
    std::type_index type = typeid(void);
  };

  // T must be default-constructible; a T without Visit takes no fields.
  template <class T>
  static void Register(std::string typeName);
  // Replaces any entry of the same name.
  static void Register(std::string typeName, Entry entry);
  static void Unregister(std::string_view typeName);
  static bool Has(std::string_view typeName);
  static std::vector<std::string> TypeNames();  // sorted
  // The registered name of c's exact type, or empty.
  static std::string TypeNameOf(const runtime::Component& c);

  // Adds a component of the named type to obj and applies fields (an object, or null for none).
  // On an error nothing is added when the type is unknown; a component whose fields fail stays
  // attached. context prefixes the error line.
  static runtime::Component* Add(runtime::GameObject& obj, std::string_view typeName,
                                 const nlohmann::json& fields, std::string* error, std::string_view context);
  static bool ResolveReferences(runtime::Component& c, std::string_view typeName,
                                const nlohmann::json& fields, const ObjectResolver& resolve,
                                std::string* error, std::string_view context);
  // Plain fields of c through its registered type; null when the type is not registered.
  static nlohmann::ordered_json SaveFields(const runtime::Component& c);

 private:
  static const Entry* Find(std::string_view typeName);
};

namespace registry_detail {

template <class T>
struct IsVec : std::false_type {};
template <class T, class A>
struct IsVec<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsArr : std::false_type {};
template <class T, std::size_t N>
struct IsArr<std::array<T, N>> : std::true_type {};

// Walks a component's Visit and fills reference fields from object paths; plain fields are left
// alone. Nested records (and lists of them) are walked with the matching part of the JSON.
class ReferenceReader {
 public:
  ReferenceReader(const ObjectResolver& resolve, std::string_view context)
      : resolve_(resolve), context_(context) {}

  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }

  template <class F>
  void Walk(const nlohmann::json& j, F& field) {
    using U = std::remove_cv_t<F>;
    if (failed_) return;
    if constexpr (std::is_pointer_v<U>) {
      ResolveOne(j, field);
    } else if constexpr (json_detail::IsReferenceField<U>::value) {
      if (!j.is_array()) return Fail("expected array of object paths");
      if constexpr (IsVec<U>::value) {
        field.assign(j.size(), nullptr);
      } else if (j.size() > field.size()) {
        return Fail("expected at most " + std::to_string(field.size()) + " elements");
      }
      for (std::size_t i = 0; i < j.size() && !failed_; ++i) {
        path_.PushIndex(i);
        ResolveOne(j[i], field[i]);
        if (!failed_) path_.Pop();
      }
    } else if constexpr (json_detail::Record<U>) {
      if (!j.is_object()) return;  // the plain pass has already rejected a wrong type
      VisitFields visitor{this, &j};
      field.Visit(visitor);
    } else if constexpr (IsVec<U>::value || IsArr<U>::value) {
      using Item = typename U::value_type;
      if constexpr (json_detail::Record<Item> || json_detail::IsReferenceField<Item>::value ||
                    IsVec<Item>::value) {
        if (!j.is_array()) return;
        for (std::size_t i = 0; i < j.size() && i < field.size() && !failed_; ++i) {
          path_.PushIndex(i);
          Walk(j[i], field[i]);
          if (!failed_) path_.Pop();
        }
      }
    }
  }

  struct VisitFields {
    ReferenceReader* reader;
    const nlohmann::json* object;
    template <class F>
    void operator()(std::string_view name, F& field) {
      if (reader->failed_) return;
      auto it = object->find(name);
      if (it == object->end()) return;
      reader->path_.PushName(name);
      reader->Walk(*it, field);
      if (!reader->failed_) reader->path_.Pop();
    }
  };

 private:
  template <class P>
  void ResolveOne(const nlohmann::json& j, P& out) {
    using Target = std::remove_cv_t<std::remove_pointer_t<P>>;
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string()) return Fail("expected object path");
    const auto& path = j.get_ref<const std::string&>();
    runtime::GameObject* obj = resolve_(path);
    if (!obj) return Fail("no object at '" + path + "'");
    if constexpr (std::is_same_v<Target, runtime::GameObject>) {
      out = obj;
    } else if constexpr (std::is_same_v<Target, runtime::Transform>) {
      out = &obj->transform();
    } else if constexpr (std::is_base_of_v<runtime::Component, Target>) {
      Target* c = obj->GetComponent<Target>();
      if (!c) return Fail("object '" + path + "' has no such component");
      out = c;
    } else {
      static_assert(json_detail::kDependentFalse<Target>,
                    "reference fields point to GameObject, Transform or a Component type");
    }
  }

  void Fail(std::string_view what) {
    failed_ = true;
    error_.clear();
    if (!context_.empty()) {
      error_.append(context_);
      error_ += ": ";
    }
    std::string p = path_.Format();
    if (!p.empty()) error_ += p + ": ";
    error_.append(what);
  }

  const ObjectResolver& resolve_;
  std::string_view context_;
  json_detail::PathStack path_;
  std::string error_;
  bool failed_ = false;
};

}  // namespace registry_detail

template <class T>
void ComponentRegistry::Register(std::string typeName) {
  static_assert(std::is_base_of_v<runtime::Component, T>, "registered types derive from Component");
  static_assert(std::is_default_constructible_v<T>, "registered components are default-constructible");
  Entry e;
  e.type = typeid(T);
  e.add = [](runtime::GameObject& obj) -> runtime::Component* { return obj.AddComponent<T>(); };
  if constexpr (json_detail::Record<T>) {
    e.applyFields = [](runtime::Component& c, const nlohmann::json& fields, std::string* error,
                       std::string_view context) {
      return FromJson(fields, static_cast<T&>(c), error, context);
    };
    e.resolveReferences = [](runtime::Component& c, const nlohmann::json& fields,
                             const ObjectResolver& resolve, std::string* error, std::string_view context) {
      registry_detail::ReferenceReader reader(resolve, context);
      registry_detail::ReferenceReader::VisitFields visitor{&reader, &fields};
      static_cast<T&>(c).Visit(visitor);
      if (reader.failed() && error) *error = reader.error();
      return !reader.failed();
    };
    e.saveFields = [](const runtime::Component& c) { return ToJson(static_cast<const T&>(c)); };
  } else {
    e.applyFields = [](runtime::Component&, const nlohmann::json&, std::string*, std::string_view) {
      return true;
    };
    e.resolveReferences = [](runtime::Component&, const nlohmann::json&, const ObjectResolver&, std::string*,
                             std::string_view) { return true; };
    e.saveFields = [](const runtime::Component&) { return nlohmann::ordered_json::object(); };
  }
  Register(std::move(typeName), std::move(e));
}

}  // namespace engine::io
