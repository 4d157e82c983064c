/*
 * Keeps one process-wide table from type name to the functions that add, fill, link and save a
 * component. Add and ResolveReferences look an entry up by name, while SaveFields first finds the
 * name from the object's runtime type. The mutex covers table access but not the entry's
 * functions, which run after Find has unlocked, so they may call the registry themselves. They
 * must not replace or unregister the entry that is running.
 */
#include "engine/io/ComponentRegistry.h"

#include <map>
#include <mutex>

namespace engine::io {

namespace {

struct Registry {
  std::mutex mutex;
  // std::less<> lets find take a string_view without building a string; the map's order is what
  // sorts TypeNames.
  std::map<std::string, ComponentRegistry::Entry, std::less<>> entries;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

std::string Prefix(std::string_view context) {
  return context.empty() ? std::string() : std::string(context) + ": ";
}

}  // namespace

void ComponentRegistry::Register(std::string typeName, Entry entry) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.entries.insert_or_assign(std::move(typeName), std::move(entry));
}

void ComponentRegistry::Unregister(std::string_view typeName) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  if (auto it = r.entries.find(typeName); it != r.entries.end()) r.entries.erase(it);
}

bool ComponentRegistry::Has(std::string_view typeName) {
  return Find(typeName) != nullptr;
}

std::vector<std::string> ComponentRegistry::TypeNames() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> names;
  for (const auto& [name, e] : r.entries) names.push_back(name);
  return names;
}

std::string ComponentRegistry::TypeNameOf(const runtime::Component& c) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // For a polymorphic object typeid gives the dynamic type, so a subclass does not match its
  // base's entry. If one type has two names, the alphabetically first is returned.
  std::type_index type = typeid(c);
  for (const auto& [name, e] : r.entries) {
    if (e.type == type) return name;
  }
  return {};
}

// Entries are only ever replaced whole, and building objects happens on the main thread, so the
// pointer stays valid for the length of one call.
const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view typeName) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.entries.find(typeName);
  return it == r.entries.end() ? nullptr : &it->second;
}

runtime::Component* ComponentRegistry::Add(runtime::GameObject& obj, std::string_view typeName,
                                           const nlohmann::json& fields, std::string* error,
                                           std::string_view context) {
  const Entry* e = Find(typeName);
  if (!e || !e->add) {
    SetError(error, Prefix(context) + "unknown component type '" + std::string(typeName.substr(0, 80)) + "'");
    return nullptr;
  }
  // Checked before e->add, so fields of the wrong JSON kind leave obj unchanged.
  if (!fields.is_null() && !fields.is_object()) {
    SetError(error, Prefix(context) + "fields: expected object");
    return nullptr;
  }
  runtime::Component* c = e->add(obj);
  if (!c) {
    SetError(error, Prefix(context) + "could not add '" + std::string(typeName) + "'");
    return nullptr;
  }
  if (fields.is_object() && e->applyFields && !e->applyFields(*c, fields, error, context)) return nullptr;
  return c;
}

bool ComponentRegistry::ResolveReferences(runtime::Component& c, std::string_view typeName,
                                          const nlohmann::json& fields, const ObjectResolver& resolve,
                                          std::string* error, std::string_view context) {
  const Entry* e = Find(typeName);
  if (!e) {
    SetError(error, Prefix(context) + "unknown component type '" + std::string(typeName.substr(0, 80)) + "'");
    return false;
  }
  // Having nothing to resolve counts as success, whereas an unregistered name is an error above.
  if (!fields.is_object() || !e->resolveReferences) return true;
  return e->resolveReferences(c, fields, resolve, error, context);
}

nlohmann::ordered_json ComponentRegistry::SaveFields(const runtime::Component& c) {
  std::string name = TypeNameOf(c);
  if (name.empty()) return nullptr;
  // The lock was dropped after TypeNameOf, so the entry is looked up again and may be gone; that
  // also yields a JSON null.
  const Entry* e = Find(name);
  if (!e || !e->saveFields) return nullptr;
  return e->saveFields(c);
}

}  // namespace engine::io
