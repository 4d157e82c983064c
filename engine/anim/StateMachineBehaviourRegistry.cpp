/*
 * Keeps one process-wide map from type name to factory; Create finds the factory and lets it build
 * the behaviour from the given fields.
 */
#include "engine/anim/StateMachineBehaviourRegistry.h"

#include <map>

namespace engine::anim {

namespace {
std::map<std::string, StateMachineBehaviourRegistry::Factory, std::less<>>& Factories() {
  // Built on first use, so a registration made during static initialisation still finds a ready
  // map.
  static std::map<std::string, StateMachineBehaviourRegistry::Factory, std::less<>> factories;
  return factories;
}
}  // namespace

void StateMachineBehaviourRegistry::Register(std::string typeName, Factory factory) {
  Factories()[std::move(typeName)] = std::move(factory);
}

void StateMachineBehaviourRegistry::Unregister(std::string_view typeName) {
  auto& f = Factories();
  // Goes through an iterator because find accepts a string_view here, while erase by key does so
  // only from C++23.
  if (auto it = f.find(typeName); it != f.end()) f.erase(it);
}

bool StateMachineBehaviourRegistry::Has(std::string_view typeName) {
  return Factories().find(typeName) != Factories().end();
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviourRegistry::Create(std::string_view typeName,
                                                                             const nlohmann::json& fields,
                                                                             std::string* error,
                                                                             std::string_view context) {
  auto& f = Factories();
  auto it = f.find(typeName);
  if (it == f.end()) {
    if (error) *error = std::string(context) + ": unknown behaviour type '" + std::string(typeName) + "'";
    return nullptr;
  }
  // A factory's null result and its error text pass through unchanged.
  return it->second(fields, error, context);
}

}  // namespace engine::anim
