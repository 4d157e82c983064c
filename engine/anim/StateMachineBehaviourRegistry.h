#pragma once
// Behaviour types by name, so controller files can place them on states:
//   StateMachineBehaviourRegistry::Register<NpcIdleFMS>("NpcIdleFMS");
// Fields come from the state's behaviour entry through io::FromJson (unknown members ignored,
// missing ones keep their defaults). Registration is explicit, at start-up.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/io/JsonMapper.h"

namespace engine::anim {

class StateMachineBehaviourRegistry {
 public:
  using Factory = std::function<std::unique_ptr<StateMachineBehaviour>(
      const nlohmann::json& fields, std::string* error, std::string_view context)>;

  template <class T>
  static void Register(std::string typeName) {
    static_assert(std::is_base_of_v<StateMachineBehaviour, T>,
                  "behaviours derive from StateMachineBehaviour");
    Register(std::move(typeName),
             [](const nlohmann::json& fields, std::string* error, std::string_view context) {
               auto b = std::make_unique<T>();
               if constexpr (io::json_detail::Record<T>) {
                 if (!fields.is_null() && !io::FromJson(fields, *b, error, context))
                   return std::unique_ptr<StateMachineBehaviour>();
               }
               return std::unique_ptr<StateMachineBehaviour>(std::move(b));
             });
  }
  // Replaces any factory of the same name.
  static void Register(std::string typeName, Factory factory);
  static void Unregister(std::string_view typeName);
  static bool Has(std::string_view typeName);

  // nullptr with *error set when the type is unknown or its fields do not read.
  static std::unique_ptr<StateMachineBehaviour> Create(std::string_view typeName,
                                                       const nlohmann::json& fields, std::string* error,
                                                       std::string_view context);
};

}  // namespace engine::anim
