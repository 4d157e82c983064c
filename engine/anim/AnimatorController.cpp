/*
 * Turns the JSON description of an animation state machine into an immutable, shareable
 * controller, and caches the results by resource path. Load finds the asset and hands it to
 * ReadJson, while ReadString parses raw text first and then takes the same route. ReadJson reads
 * the parameters before the layers, because conditions are stored as indexes into the parameter
 * list. The parsing helpers report a problem by throwing, with a text saying where it is, and
 * ReadJson turns that into a null result plus an error string. A controller it returns has at
 * least one layer, each layer at least one state, and names already resolved to indexes.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "engine/io/Resources.h"
#include "engine/runtime/Log.h"

namespace engine::anim {

using nlohmann::json;

namespace {

// Separate type for mistakes in the controller description, so that ReadJson can catch exactly
// these and let unrelated runtime errors pass through.
struct ControllerError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Being noreturn, it can end functions such as ParseType that have no value to return after it.
[[noreturn]] void Fail(const std::string& what) {
  throw ControllerError(what);
}

// Treats an explicit null like an absent member. The returned reference points into obj, so obj
// must outlive its use.
const json& Required(const json& obj, const char* member, const std::string& where) {
  auto it = obj.find(member);
  if (it == obj.end() || it->is_null()) Fail(where + " is missing '" + member + "'");
  return *it;
}

std::string String(const json& v, const std::string& where) {
  if (!v.is_string()) Fail(where + " must be a string");
  return v.get<std::string>();
}

// An absent or null member gives the fallback, but a member of the wrong type is an error rather
// than a silent default.
float Number(const json& obj, const char* member, float fallback, const std::string& where) {
  auto it = obj.find(member);
  if (it == obj.end() || it->is_null()) return fallback;
  if (!it->is_number()) Fail(where + ": '" + member + "' must be a number");
  double d = it->get<double>();
  // The 1e9 limit also keeps the later casts to int in range, since a 32-bit int reaches about
  // 2.147e9.
  if (!std::isfinite(d) || std::fabs(d) > 1e9) Fail(where + ": '" + member + "' is out of range");
  return static_cast<float>(d);
}

bool Bool(const json& obj, const char* member, bool fallback, const std::string& where) {
  auto it = obj.find(member);
  if (it == obj.end() || it->is_null()) return fallback;
  if (!it->is_boolean()) Fail(where + ": '" + member + "' must be true or false");
  return it->get<bool>();
}

const json& Array(const json& v, const std::string& where) {
  if (!v.is_array()) Fail(where + " must be an array");
  return v;
}

std::string Lower(std::string s) {
  // The unsigned char parameter matters: tolower has undefined behaviour for negative values,
  // which a plain char can hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Matching ignores case, so "Float" and "float" are the same; the error quotes the spelling from
// the file.
AnimatorControllerParameterType ParseType(const std::string& s, const std::string& where) {
  std::string t = Lower(s);
  if (t == "float") return AnimatorControllerParameterType::Float;
  if (t == "int" || t == "integer") return AnimatorControllerParameterType::Int;
  if (t == "bool") return AnimatorControllerParameterType::Bool;
  if (t == "trigger") return AnimatorControllerParameterType::Trigger;
  Fail(where + ": unknown parameter type '" + s + "'");
}

AnimatorConditionMode ParseMode(const std::string& s, const std::string& where) {
  std::string m = Lower(s);
  if (m == "if") return AnimatorConditionMode::If;
  if (m == "ifnot") return AnimatorConditionMode::IfNot;
  if (m == "greater") return AnimatorConditionMode::Greater;
  if (m == "less") return AnimatorConditionMode::Less;
  if (m == "equals") return AnimatorConditionMode::Equals;
  if (m == "notequal") return AnimatorConditionMode::NotEqual;
  Fail(where + ": unknown condition mode '" + s + "'");
}

// Decides which tests make sense for a parameter type. Equality is limited to ints, and a trigger
// can only be tested for being set, so IfNot on a trigger is refused.
bool ModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
  using M = AnimatorConditionMode;
  using T = AnimatorControllerParameterType;
  switch (mode) {
    case M::If:
      return type == T::Bool || type == T::Trigger;
    case M::IfNot:
      return type == T::Bool;
    case M::Greater:
    case M::Less:
      return type == T::Float || type == T::Int;
    case M::Equals:
    case M::NotEqual:
      return type == T::Int;
  }
  return false;
}

// Lookup data for resolving condition parameters. The list is a reference to the controller's own,
// and ReadJson grows it in step with the index map, so an index found in the map is valid in the
// list.
struct Context {
  const std::vector<AnimatorControllerParameter>& parameters;
  std::unordered_map<std::string, int> parameterIndex;
};

// Reads everything but the destination, which the caller fills in because it needs the layer's
// complete state list. anyState only decides whether canTransitionToSelf may appear.
AnimatorStateTransition ParseTransition(const json& t, const std::string& where, const Context& ctx,
                                        bool anyState) {
  if (!t.is_object()) Fail(where + " must be an object");
  AnimatorStateTransition tr;
  if (auto c = t.find("conditions"); c != t.end() && !c->is_null()) {
    const json& conds = Array(*c, where + " conditions");
    for (size_t i = 0; i < conds.size(); ++i) {
      std::string cw = where + " condition " + std::to_string(i);
      if (!conds[i].is_object()) Fail(cw + " must be an object");
      std::string param = String(Required(conds[i], "parameter", cw), cw + " parameter");
      auto it = ctx.parameterIndex.find(param);
      if (it == ctx.parameterIndex.end()) Fail(cw + " names unknown parameter '" + param + "'");
      AnimatorCondition cond;
      cond.parameter = it->second;
      cond.mode = ParseMode(String(Required(conds[i], "mode", cw), cw + " mode"), cw);
      // Checked at load time, so a condition that could never be evaluated sensibly is reported
      // with its position in the file.
      if (!ModeFits(cond.mode, ctx.parameters[cond.parameter].type))
        Fail(cw + ": mode '" + conds[i]["mode"].get<std::string>() + "' does not fit parameter '" + param +
             "'");
      cond.threshold = Number(conds[i], "threshold", 0, cw);
      tr.conditions.push_back(cond);
    }
  }
  bool hasExitMember = t.contains("exitTime");
  tr.exitTime = Number(t, "exitTime", 1, where);
  if (tr.exitTime < 0) Fail(where + ": exitTime must not be negative");
  // Giving an exitTime implies hasExitTime unless the file says otherwise: exitTime 0.8 alone
  // waits for 0.8, while adding hasExitTime false leaves only the conditions. With neither member
  // the exit time is 1 and unused.
  tr.hasExitTime = Bool(t, "hasExitTime", hasExitMember, where);
  tr.canTransitionToSelf = Bool(t, "canTransitionToSelf", true, where);
  if (!anyState && t.contains("canTransitionToSelf"))
    Fail(where + ": canTransitionToSelf belongs to any-state transitions");
  // Such a transition would have nothing to hold it back, so it is refused.
  if (tr.conditions.empty() && !tr.hasExitTime) Fail(where + " has neither conditions nor an exit time");
  return tr;
}

// Works in two passes: all states are created first, then the transitions are read, so a
// transition may name a state that comes later in the file.
AnimatorControllerLayer ParseLayer(const json& l, const std::string& where, const Context& ctx) {
  if (!l.is_object()) Fail(where + " must be an object");
  AnimatorControllerLayer layer;
  if (auto n = l.find("name"); n != l.end() && !n->is_null()) layer.name = String(*n, where + " name");
  const json& states = Array(Required(l, "states", where), where + " states");
  if (states.empty()) Fail(where + " has no states");
  if (states.size() > 4096) Fail(where + " has too many states");
  // For each state, its JSON and the label for error messages, kept for the second pass. The
  // pointers stay valid because the source document is not modified here.
  std::vector<std::pair<const json*, std::string>> transitionsOf;
  for (size_t i = 0; i < states.size(); ++i) {
    std::string sw = where + " state " + std::to_string(i);
    const json& s = states[i];
    if (!s.is_object()) Fail(sw + " must be an object");
    AnimatorState st;
    st.name = String(Required(s, "name", sw), sw + " name");
    // From here errors name the state rather than its index, which is easier to find in the file.
    sw = "state '" + st.name + "'";
    if (st.name.empty()) Fail(where + " has a state without a name");
    if (layer.FindState(st.name) >= 0) Fail("two states are named '" + st.name + "'");
    st.nameHash = AnimatorController::StringToHash(st.name);
    // Hashes the layer and state names joined by a dot, as in "Base.Run", so the layer name has to
    // be read before the states.
    st.fullPathHash = AnimatorController::StringToHash(layer.name + "." + st.name);
    st.speed = Number(s, "speed", 1, sw);
    if (auto m = s.find("motion"); m != s.end() && !m->is_null()) st.motion = String(*m, sw + " motion");
    st.loop = Bool(s, "loop", false, sw);
    st.length = Number(s, "length", 0, sw);
    // An omitted length stays 0, meaning the file gives none; a written one must be above zero.
    if (s.contains("length") && st.length <= 0) Fail(sw + ": length must be positive");
    if (auto b = s.find("behaviours"); b != s.end() && !b->is_null()) {
      const json& list = Array(*b, sw + " behaviours");
      for (size_t k = 0; k < list.size(); ++k) {
        std::string bw = sw + " behaviour " + std::to_string(k);
        if (!list[k].is_object()) Fail(bw + " must be an object");
        AnimatorBehaviourDesc desc;
        desc.type = String(Required(list[k], "type", bw), bw + " type");
        // Copies the whole object and then drops "type" from the copy, so every other member is
        // kept as a field without being checked here.
        desc.fields = list[k];
        desc.fields.erase("type");
        st.behaviours.push_back(std::move(desc));
      }
    }
    if (auto e = s.find("events"); e != s.end() && !e->is_null()) {
      const json& list = Array(*e, sw + " events");
      for (size_t k = 0; k < list.size(); ++k) {
        std::string ew = sw + " event " + std::to_string(k);
        if (!list[k].is_object()) Fail(ew + " must be an object");
        AnimatorClipEvent ev;
        // Called only for its check: Number alone would quietly place an event without a time at
        // 0.
        Required(list[k], "time", ew);
        ev.time = Number(list[k], "time", 0, ew);
        if (ev.time < 0 || ev.time > 1) Fail(ew + ": time must be a normalised time in 0..1");
        ev.function = String(Required(list[k], "function", ew), ew + " function");
        if (ev.function.empty()) Fail(ew + " has an empty function name");
        // Goes through a float and drops any fraction, so 2.7 becomes 2.
        ev.intParameter = static_cast<int>(Number(list[k], "int", 0, ew));
        ev.floatParameter = Number(list[k], "float", 0, ew);
        if (auto str = list[k].find("string"); str != list[k].end() && !str->is_null())
          ev.stringParameter = String(*str, ew + " string");
        st.events.push_back(std::move(ev));
      }
      // Puts events in time order whatever their order in the file. The sort is stable, so events
      // at the same time keep their file order: A at 0.5, B at 0.2, C at 0.5 become B, A, C.
      std::stable_sort(
          st.events.begin(), st.events.end(),
          [](const AnimatorClipEvent& a, const AnimatorClipEvent& b) { return a.time < b.time; });
    }
    layer.states.push_back(std::move(st));
    transitionsOf.push_back({&s, sw});
  }

  // Resolves "to" within this layer only, so it must not be called until all the layer's states
  // have been added.
  auto destination = [&](const json& t, const std::string& tw) {
    std::string to = String(Required(t, "to", tw), tw + " to");
    int idx = layer.FindState(to);
    if (idx < 0) Fail(tw + " goes to unknown state '" + to + "'");
    return idx;
  };
  // Index i means the same state in the JSON, in transitionsOf and in layer.states, because the
  // first pass either adds a state to both lists or throws.
  for (size_t i = 0; i < states.size(); ++i) {
    const json& s = *transitionsOf[i].first;
    auto t = s.find("transitions");
    if (t == s.end() || t->is_null()) continue;
    const json& list = Array(*t, transitionsOf[i].second + " transitions");
    for (size_t k = 0; k < list.size(); ++k) {
      std::string tw = transitionsOf[i].second + " transition " + std::to_string(k);
      AnimatorStateTransition tr = ParseTransition(list[k], tw, ctx, false);
      tr.destinationState = destination(list[k], tw);
      layer.states[i].transitions.push_back(std::move(tr));
    }
  }
  if (auto a = l.find("anyStateTransitions"); a != l.end() && !a->is_null()) {
    const json& list = Array(*a, where + " anyStateTransitions");
    for (size_t k = 0; k < list.size(); ++k) {
      std::string tw = "any-state transition " + std::to_string(k);
      AnimatorStateTransition tr = ParseTransition(list[k], tw, ctx, true);
      tr.destinationState = destination(list[k], tw);
      layer.anyStateTransitions.push_back(std::move(tr));
    }
  }
  if (auto d = l.find("defaultState"); d != l.end() && !d->is_null()) {
    std::string name = String(*d, where + " defaultState");
    // Also has to wait for the states. When the member is absent, the layer keeps its initial
    // defaultState.
    layer.defaultState = layer.FindState(name);
    if (layer.defaultState < 0) Fail(where + ": default state '" + name + "' is not a state");
  }
  return layer;
}

// "animators/Ak_Animator.json" gives "Ak_Animator". The folder is cut first, so a dot in a folder
// name does no harm, and only the last extension goes: "a.b.json" gives "a.b".
std::string FileStem(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// Linear search returning -1 when nothing matches. ReadJson rejects duplicate names, so at most
// one entry can match in a controller it built.
int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

// 32-bit FNV-1a over the bytes of the name, so it is case-sensitive. The unsigned result is
// reinterpreted as int and may be negative: "a" hashes to 0xE40C292C, returned as -468965076.
int AnimatorController::StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void AnimatorController::ReportOnce(const std::string& key, const std::string& message) const {
  // insert reports whether the key is new, so a repeated key logs nothing, even with a different
  // message. The set belongs to the controller, so all users of a shared controller share it.
  if (reported_.insert(key).second) runtime::Log::Warning(source_, ": ", message);
}

std::shared_ptr<AnimatorController> AnimatorController::ReadJson(const json& root, const std::string& source,
                                                                 std::string* error) {
  auto c = std::make_shared<AnimatorController>();
  c->source_ = source;
  c->name_ = FileStem(source);
  try {
    if (!root.is_object()) Fail("the controller must be an object");
    // Holds a reference to the controller's own list, so parameters pushed below are visible to
    // the layer parsing without a copy.
    Context ctx{c->parameters_, {}};
    if (auto p = root.find("parameters"); p != root.end() && !p->is_null()) {
      const json& list = Array(*p, "parameters");
      for (size_t i = 0; i < list.size(); ++i) {
        std::string pw = "parameter " + std::to_string(i);
        if (!list[i].is_object()) Fail(pw + " must be an object");
        AnimatorControllerParameter param;
        param.name = String(Required(list[i], "name", pw), pw + " name");
        pw = "parameter '" + param.name + "'";
        if (param.name.empty()) Fail("a parameter has an empty name");
        if (ctx.parameterIndex.count(param.name)) Fail("two parameters are named '" + param.name + "'");
        param.type = ParseType(String(Required(list[i], "type", pw), pw + " type"), pw);
        switch (param.type) {
          case AnimatorControllerParameterType::Float:
            param.defaultFloat = Number(list[i], "default", 0, pw);
            break;
          case AnimatorControllerParameterType::Int: {
            float v = Number(list[i], "default", 0, pw);
            // 3.0 is accepted as 3, while 2.5 is refused instead of being rounded.
            if (std::trunc(v) != v) Fail(pw + ": default must be an integer");
            param.defaultInt = static_cast<int>(v);
            break;
          }
          case AnimatorControllerParameterType::Bool:
            param.defaultBool = Bool(list[i], "default", false, pw);
            break;
          case AnimatorControllerParameterType::Trigger:
            break;
        }
        // The size before the push is the index the parameter is about to get. This must come
        // before the move below, which takes the name away.
        ctx.parameterIndex[param.name] = static_cast<int>(c->parameters_.size());
        c->parameters_.push_back(std::move(param));
      }
    }
    if (auto l = root.find("layers"); l != root.end() && !l->is_null()) {
      const json& list = Array(*l, "layers");
      if (list.empty()) Fail("layers is empty");
      for (size_t i = 0; i < list.size(); ++i)
        c->layers_.push_back(ParseLayer(list[i], "layer " + std::to_string(i), ctx));
    } else {
      // Short form for a single layer: without "layers", the root object itself holds "states" and
      // the other layer members.
      c->layers_.push_back(ParseLayer(root, "the controller", ctx));
    }
  } catch (const ControllerError& e) {
    // error may be null when the caller does not want the text. The half-built controller is
    // released on return.
    if (error) *error = source + ": " + e.what();
    return nullptr;
  } catch (const json::exception& e) {
    if (error) *error = source + ": " + e.what();
    return nullptr;
  }
  return c;
}

std::shared_ptr<AnimatorController> AnimatorController::ReadString(std::string_view text,
                                                                   const std::string& source,
                                                                   std::string* error) {
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    if (error) *error = source + ": not valid JSON (byte " + std::to_string(e.byte) + ")";
    return nullptr;
  }
  return ReadJson(root, source, error);
}

namespace {
// Entries may hold null, which records a path that failed to load. The transparent comparator lets
// find take a string_view without building a string.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view resourcePath) {
  auto& cache = Cache();
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  std::shared_ptr<const AnimatorController> controller;
  std::string_view rest = resourcePath;
  // The "Animator/" prefix, nine characters, is optional: "Animator/Ak_Animator" and "Ak_Animator"
  // both read "animators/Ak_Animator", though each spelling gets its own cache entry.
  if (rest.rfind("Animator/", 0) == 0) rest.remove_prefix(9);
  std::string rel = "animators/" + std::string(rest);
  std::string error;
  if (rest.empty() || !io::Resources::IsValidPath(rest)) {
    error = "animation controller path '" + std::string(resourcePath) + "' is not a valid resource path";
  } else if (auto doc = io::Resources::LoadAssetJsonShared(rel, &error)) {
    controller = ReadJson(*doc, rel + ".json", &error);
  }
  if (!controller) runtime::Log::Error(error);
  // Failures are stored too, so a bad path is tried and logged once, and later calls return null
  // at once until ClearCache.
  cache.emplace(std::string(resourcePath), controller);
  return controller;
}

// Drops only the cache's references: controllers still held elsewhere live on, and the next Load
// of a path builds a new object. Remembered failures are forgotten as well.
void AnimatorController::ClearCache() {
  Cache().clear();
}

}  // namespace engine::anim
