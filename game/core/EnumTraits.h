#pragma once
// Names of the game's enumerations. Each enumeration header specialises EnumTraits with the
// names of its values 0..N-1 in value order; the helpers below then convert both ways. The names
// matter: pools, skins, sprites and localisation terms are addressed by them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace game {

template <class E>
struct EnumTraits;  // specialised per enumeration: static constexpr std::array<std::string_view, N> names

template <class E>
constexpr std::size_t EnumCount() {
  return EnumTraits<E>::names.size();
}

template <class E>
constexpr int32_t ToInt(E value) {
  return static_cast<int32_t>(value);
}

// True when the value is one of the enumeration's named values.
template <class E>
constexpr bool IsDefined(E value) {
  return ToInt(value) >= 0 && static_cast<std::size_t>(ToInt(value)) < EnumCount<E>();
}

template <class E>
constexpr bool IsDefinedValue(int64_t value) {
  return value >= 0 && static_cast<std::size_t>(value) < EnumCount<E>();
}

// The value's name, or an empty view for a value outside the enumeration.
template <class E>
constexpr std::string_view EnumName(E value) {
  return IsDefined(value) ? EnumTraits<E>::names[static_cast<std::size_t>(ToInt(value))] : std::string_view{};
}

// The value with this exact (case-sensitive) name.
template <class E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  const auto& names = EnumTraits<E>::names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<E>(static_cast<int32_t>(i));
  }
  return std::nullopt;
}

}  // namespace game
