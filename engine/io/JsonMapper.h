#pragma once
// Tolerant mapping between plain records and JSON, by public field name.
//
// A record lists its fields, in declaration order, with a member template:
//
//   struct GunData {
//     int id = 0;
//     std::vector<float> damage;
//     template <class V> void Visit(V& v) { v("id", id); v("damage", damage); }
//   };
//
// Reading ignores members the record does not know and leaves fields whose member is missing at
// their current (default) values. A member of the wrong type, a non-finite number, or a number
// that does not fit its field rejects the whole read with one line naming the context and the
// member path ("GunData.json: listGunData[3].damage[2]: expected number"). On a failed read the
// target may be partly written: callers that need all-or-nothing read into a copy and move it
// into place on success.
//
// Field types: bool, integers, float, double, std::string, enums (their integer value),
// std::vector<T>, std::array<T, N>, std::optional<T> (null clears it), std::map<std::string, T>,
// nested records with Visit, and engine::runtime::Vec2 / Vec3 / Color as {"x","y"}, {"x","y","z"}
// and {"r","g","b","a"}. Containers are replaced by what the JSON holds; their new elements start
// from default values. An array member for std::array<T, N> may be shorter than N (the rest keep
// their values) but not longer.
//
// Pointer fields (and vectors or arrays of pointers) are references to other objects: the plain
// mapping skips them both ways, and Prefab resolves them from object paths.

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/Math.h"

namespace engine::io {

namespace json_detail {

// Accepts any field; only used to detect whether a type has a Visit template.
struct VisitProbe {
  template <class F>
  void operator()(std::string_view, F&) {}
};

template <class T>
concept Record = requires(T& t, VisitProbe& p) {
  t.Visit(p);
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
inline constexpr bool kDependentFalse = false;

// A pointer, or a vector or array of them: resolved by whoever builds objects, not mapped here.
template <class T>
struct IsReferenceField : std::is_pointer<T> {};
template <class T, class A>
struct IsReferenceField<std::vector<T, A>> : IsReferenceField<T> {};
template <class T, std::size_t N>
struct IsReferenceField<std::array<T, N>> : IsReferenceField<T> {};

// Float written as the shortest decimal that reads back to the same float, so 0.1f is stored
// as 0.1 rather than 0.10000000149011612.
inline double FloatForJson(float f) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  double d = f;
  std::from_chars(buf, res.ptr, d);
  return d;
}

// The member path is kept as a stack of segments and only formatted when a read fails.
class PathStack {
 public:
  void PushName(std::string_view name) { segments_.push_back({name, 0, false}); }
  void PushIndex(std::size_t index) { segments_.push_back({{}, index, true}); }
  void Pop() { segments_.pop_back(); }
  std::string Format() const {
    std::string out;
    for (const auto& s : segments_) {
      if (s.isIndex) {
        out += '[';
        out += std::to_string(s.index);
        out += ']';
      } else {
        if (!out.empty()) out += '.';
        out.append(s.name);
      }
    }
    return out;
  }

 private:
  struct Segment {
    std::string_view name;
    std::size_t index;
    bool isIndex;
  };
  std::vector<Segment> segments_;
};

template <class Json>
class Reader {
 public:
  explicit Reader(std::string_view context) : context_(context) {}

  const std::string& error() const { return error_; }

  template <class T>
  bool Read(const Json& j, T& out) {
    using U = std::remove_cv_t<T>;
    if constexpr (IsReferenceField<U>::value) {
      return true;
    } else if constexpr (std::is_same_v<U, bool>) {
      if (!j.is_boolean()) return Fail("expected boolean");
      out = j.template get<bool>();
      return true;
    } else if constexpr (std::is_enum_v<U>) {
      int32_t raw = 0;
      if (!Read(j, raw)) return false;
      using Under = std::underlying_type_t<U>;
      if (!FitsInteger<Under>(static_cast<int64_t>(raw))) return Fail("number out of range");
      out = static_cast<U>(raw);
      return true;
    } else if constexpr (std::is_integral_v<U>) {
      return ReadInteger(j, out);
    } else if constexpr (std::is_floating_point_v<U>) {
      return ReadFloat(j, out);
    } else if constexpr (std::is_same_v<U, std::string>) {
      if (!j.is_string()) return Fail("expected string");
      out = j.template get_ref<const typename Json::string_t&>();
      return true;
    } else if constexpr (std::is_same_v<U, runtime::Vec2>) {
      return ReadObjectFields(j, [&](auto& f) { return f("x", out.x) && f("y", out.y); });
    } else if constexpr (std::is_same_v<U, runtime::Vec3>) {
      return ReadObjectFields(j, [&](auto& f) { return f("x", out.x) && f("y", out.y) && f("z", out.z); });
    } else if constexpr (std::is_same_v<U, runtime::Color>) {
      return ReadObjectFields(
          j, [&](auto& f) { return f("r", out.r) && f("g", out.g) && f("b", out.b) && f("a", out.a); });
    } else if constexpr (IsOptional<U>::value) {
      if (j.is_null()) {
        out.reset();
        return true;
      }
      typename U::value_type value{};
      if (out) value = *out;
      if (!Read(j, value)) return false;
      out = std::move(value);
      return true;
    } else if constexpr (IsVector<U>::value) {
      if (!j.is_array()) return Fail("expected array");
      U items(j.size());
      for (std::size_t i = 0; i < j.size(); ++i) {
        path_.PushIndex(i);
        if (!Read(j[i], items[i])) return false;
        path_.Pop();
      }
      out = std::move(items);
      return true;
    } else if constexpr (IsStdArray<U>::value) {
      if (!j.is_array()) return Fail("expected array");
      if (j.size() > out.size()) return Fail("expected at most " + std::to_string(out.size()) + " elements");
      for (std::size_t i = 0; i < j.size(); ++i) {
        path_.PushIndex(i);
        if (!Read(j[i], out[i])) return false;
        path_.Pop();
      }
      return true;
    } else if constexpr (IsStringMap<U>::value) {
      if (!j.is_object()) return Fail("expected object");
      U items;
      for (auto it = j.begin(); it != j.end(); ++it) {
        path_.PushName(it.key());
        typename U::mapped_type value{};
        if (!Read(it.value(), value)) return false;
        items.emplace(it.key(), std::move(value));
        path_.Pop();
      }
      out = std::move(items);
      return true;
    } else if constexpr (Record<U>) {
      if (!j.is_object()) return Fail("expected object");
      FieldVisitor visitor{this, &j};
      out.Visit(visitor);
      return !visitor.failed;
    } else {
      static_assert(kDependentFalse<U>, "type cannot be read from JSON: add Visit or a supported field type");
      return false;
    }
  }

 private:
  struct FieldVisitor {
    Reader* reader;
    const Json* object;
    bool failed = false;
    template <class F>
    void operator()(std::string_view name, F& field) {
      if (failed) return;
      auto it = object->find(name);
      if (it == object->end()) return;
      reader->path_.PushName(name);
      if (!reader->Read(*it, field)) {
        failed = true;
        return;
      }
      reader->path_.Pop();
    }
  };

  template <class Fn>
  bool ReadObjectFields(const Json& j, Fn&& fields) {
    if (!j.is_object()) return Fail("expected object");
    auto field = [&](std::string_view name, float& value) {
      auto it = j.find(name);
      if (it == j.end()) return true;
      path_.PushName(name);
      if (!ReadFloat(*it, value)) return false;
      path_.Pop();
      return true;
    };
    return fields(field);
  }

  template <class I>
  static bool FitsInteger(int64_t v) {
    if constexpr (std::is_unsigned_v<I>) {
      return v >= 0 && static_cast<uint64_t>(v) <= std::numeric_limits<I>::max();
    } else {
      return v >= static_cast<int64_t>(std::numeric_limits<I>::min()) &&
             v <= static_cast<int64_t>(std::numeric_limits<I>::max());
    }
  }

  template <class I>
  bool ReadInteger(const Json& j, I& out) {
    if (j.is_number_unsigned()) {
      uint64_t v = j.template get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<I>::max())) return Fail("number out of range");
      out = static_cast<I>(v);
      return true;
    }
    if (j.is_number_integer()) {
      int64_t v = j.template get<int64_t>();
      if (!FitsInteger<I>(v)) return Fail("number out of range");
      out = static_cast<I>(v);
      return true;
    }
    if (j.is_number_float()) {
      double d = j.template get<double>();
      if (!std::isfinite(d)) return Fail("non-finite number");
      if (std::trunc(d) != d) return Fail("expected integer");
      // 2^63 is exactly representable; anything at or beyond it does not fit any 64-bit integer.
      constexpr double kTwo63 = 9223372036854775808.0;
      if (d < -kTwo63 || d >= kTwo63 * 2) return Fail("number out of range");
      if (d >= kTwo63) {
        auto v = static_cast<uint64_t>(d);
        if (v > static_cast<uint64_t>(std::numeric_limits<I>::max())) return Fail("number out of range");
        out = static_cast<I>(v);
        return true;
      }
      auto v = static_cast<int64_t>(d);
      if (!FitsInteger<I>(v)) return Fail("number out of range");
      out = static_cast<I>(v);
      return true;
    }
    return Fail("expected integer");
  }

  template <class F>
  bool ReadFloat(const Json& j, F& out) {
    if (!j.is_number()) return Fail("expected number");
    double d = j.template get<double>();
    if (!std::isfinite(d)) return Fail("non-finite number");
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<F>::max())) return Fail("number out of range");
    out = static_cast<F>(d);
    return true;
  }

  bool Fail(std::string_view what) {
    error_.clear();
    if (!context_.empty()) {
      error_.append(context_);
      error_ += ": ";
    }
    std::string path = path_.Format();
    if (!path.empty()) {
      error_ += path;
      error_ += ": ";
    }
    error_.append(what);
    return false;
  }

  std::string_view context_;
  PathStack path_;
  std::string error_;
};

template <class T>
nlohmann::ordered_json Write(const T& value) {
  using U = std::remove_cv_t<T>;
  using OJ = nlohmann::ordered_json;
  if constexpr (std::is_same_v<U, bool>) {
    return OJ(value);
  } else if constexpr (std::is_enum_v<U>) {
    return OJ(static_cast<int32_t>(value));
  } else if constexpr (std::is_integral_v<U>) {
    return OJ(value);
  } else if constexpr (std::is_same_v<U, float>) {
    // Non-finite values have no JSON form; null keeps the document valid and fails on read.
    if (!std::isfinite(value)) return OJ(nullptr);
    return OJ(FloatForJson(value));
  } else if constexpr (std::is_floating_point_v<U>) {
    if (!std::isfinite(value)) return OJ(nullptr);
    return OJ(static_cast<double>(value));
  } else if constexpr (std::is_same_v<U, std::string>) {
    return OJ(value);
  } else if constexpr (std::is_same_v<U, runtime::Vec2>) {
    OJ o = OJ::object();
    o["x"] = Write(value.x);
    o["y"] = Write(value.y);
    return o;
  } else if constexpr (std::is_same_v<U, runtime::Vec3>) {
    OJ o = OJ::object();
    o["x"] = Write(value.x);
    o["y"] = Write(value.y);
    o["z"] = Write(value.z);
    return o;
  } else if constexpr (std::is_same_v<U, runtime::Color>) {
    OJ o = OJ::object();
    o["r"] = Write(value.r);
    o["g"] = Write(value.g);
    o["b"] = Write(value.b);
    o["a"] = Write(value.a);
    return o;
  } else if constexpr (IsOptional<U>::value) {
    if (!value) return OJ(nullptr);
    return Write(*value);
  } else if constexpr (IsVector<U>::value || IsStdArray<U>::value) {
    OJ a = OJ::array();
    for (const auto& item : value) a.push_back(Write(item));
    return a;
  } else if constexpr (IsStringMap<U>::value) {
    OJ o = OJ::object();
    for (const auto& [k, v] : value) o[k] = Write(v);
    return o;
  } else if constexpr (Record<U>) {
    OJ o = OJ::object();
    auto visitor = [&o](std::string_view name, const auto& field) {
      if constexpr (!IsReferenceField<std::remove_cvref_t<decltype(field)>>::value) {
        o[std::string(name)] = Write(field);
      }
    };
    // Visit is non-const so one member template serves reading and writing; writing only reads.
    const_cast<U&>(value).Visit(visitor);
    return o;
  } else {
    static_assert(kDependentFalse<U>, "type cannot be written to JSON: add Visit or a supported field type");
    return OJ();
  }
}

template <class Json, class T>
bool FromJsonImpl(const Json& j, T& out, std::string* error, std::string_view context) {
  Reader<Json> reader(context);
  if (reader.Read(j, out)) return true;
  if (error) *error = reader.error();
  return false;
}

// Parse error text without the library's "[json.exception...]" prefix.
std::string ParseErrorLine(std::string_view context, const char* what);

}  // namespace json_detail

template <class T>
bool FromJson(const nlohmann::json& j, T& out, std::string* error, std::string_view context) {
  return json_detail::FromJsonImpl(j, out, error, context);
}

template <class T>
bool FromJson(const nlohmann::ordered_json& j, T& out, std::string* error, std::string_view context) {
  return json_detail::FromJsonImpl(j, out, error, context);
}

template <class T>
bool FromJsonString(std::string_view text, T& out, std::string* error, std::string_view context) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = json_detail::ParseErrorLine(context, e.what());
    return false;
  }
  return FromJson(j, out, error, context);
}

template <class T>
nlohmann::ordered_json ToJson(const T& value) {
  return json_detail::Write(value);
}

// Compact, one line. Invalid UTF-8 in strings is replaced rather than thrown on.
template <class T>
std::string ToJsonString(const T& value) {
  return ToJson(value).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine::io
