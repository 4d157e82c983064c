/*
 * Turns a JSON rig file into SkeletonData, or into an error text when the file breaks a rule. Load
 * checks the cache and the rig name, ReadFile fetches the bytes, ReadString parses them and a
 * Reader fills the data section by section. The order of sections matters: slots look up bones,
 * skins look up slots, and animations look up bones, slots, events and skin attachments. A broken
 * rule throws, and ReadString answers with null, so callers do not receive a half-built rig. The
 * cache outlives each call and remembers failures as null.
 */
#include "engine/anim/SkeletonJson.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "engine/io/Resources.h"
#include "engine/runtime/Log.h"

namespace engine::anim {

using nlohmann::json;
using runtime::Color;

namespace {

// Upper bounds on one rig; 16u << 20 is 16777216 bytes. kMaxKeys applies to each timeline or event
// list separately, not to the whole rig.
constexpr size_t kMaxFileBytes = 16u << 20;
constexpr size_t kMaxBones = 1024;
constexpr size_t kMaxSlots = 1024;
constexpr size_t kMaxKeys = 100000;

// Marks JSON that parses but breaks a rig rule. ReadString catches it apart from the JSON
// library's own exceptions and puts the source in front of the message.
struct RigError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The noreturn mark lets ParseCurve end in a Fail without a return value, and lets ReadAnimations
// use its timeline type after an if chain whose last branch fails.
[[noreturn]] void Fail(const std::string& what) {
  throw RigError(what);
}

// The result refers into obj, so it is valid only while the parsed document lives. An explicit
// null counts as missing. The where text names the place for the message, as in "bone 3 is missing
// 'name'".
const json& Required(const json& obj, const char* member, const std::string& where) {
  auto it = obj.find(member);
  if (it == obj.end() || it->is_null()) Fail(where + " is missing '" + member + "'");
  return *it;
}

std::string String(const json& v, const std::string& where) {
  if (!v.is_string()) Fail(where + " must be a string");
  return v.get<std::string>();
}

// Absent or null gives the fallback, but a value of the wrong type fails. The limit of 1e9 also
// lets the callers cast the result to a 32-bit int, which reaches 2147483647, without overflow.
float Number(const json& obj, const char* member, float fallback, const std::string& where) {
  auto it = obj.find(member);
  if (it == obj.end() || it->is_null()) return fallback;
  if (!it->is_number()) Fail(where + ": '" + member + "' must be a number");
  double d = it->get<double>();
  if (!std::isfinite(d) || std::fabs(d) > 1e9) Fail(where + ": '" + member + "' is out of range");
  return static_cast<float>(d);
}

// Object and Array hand back their argument, so a type check can wrap a lookup within one
// expression.
const json& Object(const json& v, const std::string& where) {
  if (!v.is_object()) Fail(where + " must be an object");
  return v;
}

const json& Array(const json& v, const std::string& where) {
  if (!v.is_array()) Fail(where + " must be an array");
  return v;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Absent or null gives the fallback. A value that is not a string leaves s empty and so fails the
// length check along with strings of the wrong size.
Color ParseColor(const json& obj, const char* member, Color fallback, const std::string& where) {
  auto it = obj.find(member);
  if (it == obj.end() || it->is_null()) return fallback;
  std::string s = it->is_string() ? it->get<std::string>() : std::string();
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  if (s.size() != 6 && s.size() != 8)
    Fail(where + ": '" + member + "' must be a colour \"RRGGBB\" or \"RRGGBBAA\"");
  // Alpha starts at 1, so six digits give an opaque colour: "#FF8000" loses its '#', and the pairs
  // 255, 128 and 0 become 1, about 0.502 and 0.
  float ch[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < s.size() / 2; ++i) {
    int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
    if (hi < 0 || lo < 0) Fail(where + ": '" + member + "' is not a hex colour");
    ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {ch[0], ch[1], ch[2], ch[3]};
}

// A key without a curve is linear, while an unknown name or an array of another length fails, so a
// typing mistake does not quietly turn into linear motion.
Curve ParseCurve(const json& key, const std::string& where) {
  auto it = key.find("curve");
  if (it == key.end() || it->is_null()) return Curve::Linear();
  if (it->is_string()) {
    std::string s = it->get<std::string>();
    if (s == "linear") return Curve::Linear();
    if (s == "stepped") return Curve::Stepped();
    Fail(where + ": unknown curve '" + s + "'");
  }
  if (it->is_array() && it->size() == 4) {
    float c[4];
    for (int i = 0; i < 4; ++i) {
      const json& v = (*it)[i];
      if (!v.is_number() || !std::isfinite(v.get<double>())) Fail(where + ": curve values must be numbers");
      c[i] = v.get<float>();
    }
    return Curve::Bezier(c[0], c[1], c[2], c[3]);
  }
  Fail(where + ": curve must be \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
}

// Reads a flat list: [0, 0, 10, 5] gives the points (0, 0) and (10, 5). The size test counts
// numbers, not points, so 4 is the least that makes two points. That is enough for a stroke;
// ParseAttachment asks for a third in a polygon.
std::vector<runtime::Vec2> ParsePoints(const json& att, const std::string& where) {
  const json& pts = Array(Required(att, "points", where), where + " points");
  if (pts.size() % 2 != 0 || pts.size() < 4 || pts.size() > 2048)
    Fail(where + ": points must hold 2 to 1024 x, y pairs");
  std::vector<runtime::Vec2> out;
  for (size_t i = 0; i < pts.size(); i += 2) {
    if (!pts[i].is_number() || !pts[i + 1].is_number()) Fail(where + ": points must be numbers");
    double x = pts[i].get<double>(), y = pts[i + 1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y)) Fail(where + ": points must be finite");
    out.push_back({static_cast<float>(x), static_cast<float>(y)});
  }
  return out;
}

// Reads the numbers and colours for every type alike, then what the type itself requires: points
// for polygon and stroke, a texture path for region. The texture is only named here, not opened.
Attachment ParseAttachment(const std::string& name, const json& att, const std::string& where) {
  Object(att, where);
  Attachment a;
  a.name = name;
  std::string type = String(Required(att, "type", where), where + " type");
  if (type == "box") {
    a.type = Attachment::Type::RoundedBox;
  } else if (type == "ellipse") {
    a.type = Attachment::Type::Ellipse;
  } else if (type == "polygon") {
    a.type = Attachment::Type::Polygon;
  } else if (type == "stroke") {
    a.type = Attachment::Type::Stroke;
  } else if (type == "region") {
    a.type = Attachment::Type::Region;
  } else if (type == "gauge") {
    a.type = Attachment::Type::Gauge;
  } else {
    Fail(where + ": unknown attachment type '" + type + "'");
  }
  a.x = Number(att, "x", 0, where);
  a.y = Number(att, "y", 0, where);
  a.rotation = Number(att, "rotation", 0, where);
  a.scaleX = Number(att, "scaleX", 1, where);
  a.scaleY = Number(att, "scaleY", 1, where);
  a.width = Number(att, "width", 0, where);
  a.height = Number(att, "height", 0, where);
  a.cornerRadius = Number(att, "radius", 0, where);
  a.strokeWidth = Number(att, "strokeWidth", 0, where);
  a.outlineWidth = Number(att, "outlineWidth", 0, where);
  // Position, rotation and scale may be negative. Sizes may not: Reach in SkeletonInstance.cpp
  // adds them up for the culling margin, which a negative size would shrink.
  if (a.width < 0 || a.height < 0 || a.cornerRadius < 0 || a.strokeWidth < 0 || a.outlineWidth < 0)
    Fail(where + ": sizes must not be negative");
  a.fill = ParseColor(att, "fill", Color::White(), where);
  a.outline = ParseColor(att, "outline", Color::Black(), where);
  a.background = ParseColor(att, "background", Color::Black(), where);
  switch (a.type) {
    case Attachment::Type::Polygon:
    case Attachment::Type::Stroke:
      a.points = ParsePoints(att, where);
      if (a.type == Attachment::Type::Polygon && a.points.size() < 3)
        Fail(where + ": a polygon needs 3 points");
      break;
    case Attachment::Type::Region: {
      a.texture = String(Required(att, "texture", where), where + " texture");
      // The search for ".." covers the whole string, so a file name such as "a..b.png" is refused
      // too.
      if (a.texture.empty() || a.texture.find("..") != std::string::npos || a.texture[0] == '/')
        Fail(where + ": texture must be a path inside the assets");
      // Without a rect, textureRect keeps the default that Attachment gives it.
      auto r = att.find("rect");
      if (r != att.end()) {
        if (!r->is_array() || r->size() != 4) Fail(where + ": rect must be [x, y, w, h]");
        float v[4];
        for (int i = 0; i < 4; ++i) {
          if (!(*r)[i].is_number()) Fail(where + ": rect must be numbers");
          v[i] = (*r)[i].get<float>();
          if (!std::isfinite(v[i]) || v[i] < 0) Fail(where + ": rect values must be finite and not negative");
        }
        a.textureRect = {v[0], v[1], v[2], v[3]};
      }
      break;
    }
    default:
      break;
  }
  return a;
}

// Makes one pass over one rig and writes into data owned by the caller. Use a new Reader for each
// rig, because the two slot lists it gathers are not cleared between reads.
class Reader {
 public:
  explicit Reader(SkeletonData& data) : data_(data) {}

  // Only bones are required. A name given in the rig replaces the one ReadString took from the
  // source path. The setup attachments are checked even when there is no skins section, so a slot
  // that shows one then fails.
  void Read(const json& root) {
    Object(root, "the rig");
    if (auto it = root.find("name"); it != root.end()) data_.SetName(String(*it, "name"));
    ReadBones(Array(Required(root, "bones", "the rig"), "bones"));
    if (auto it = root.find("slots"); it != root.end()) ReadSlots(Array(*it, "slots"));
    if (auto it = root.find("events"); it != root.end()) ReadEvents(Object(*it, "events"));
    if (auto it = root.find("skins"); it != root.end()) ReadSkins(Object(*it, "skins"));
    CheckSetupAttachments();
    if (auto it = root.find("animations"); it != root.end()) ReadAnimations(Object(*it, "animations"));
  }

 private:
  // A file may list a child before its parent, so this works in two passes: the first collects
  // bones with their parents' names, the second adds them and resolves the names to indices. A
  // parent that is absent, null or empty gives index -1.
  void ReadBones(const json& bones) {
    if (bones.empty()) Fail("a rig needs at least one bone");
    if (bones.size() > kMaxBones) Fail("too many bones");
    struct Raw {
      BoneData data;
      std::string parent;
    };
    std::vector<Raw> raw;
    std::unordered_map<std::string, size_t> byName;
    for (size_t i = 0; i < bones.size(); ++i) {
      const json& b = Object(bones[i], "bone " + std::to_string(i));
      std::string where = "bone " + std::to_string(i);
      Raw r;
      r.data.name = String(Required(b, "name", where), where + " name");
      where = "bone '" + r.data.name + "'";
      if (r.data.name.empty()) Fail("bone " + std::to_string(i) + " has an empty name");
      // Parents, slots and timelines refer to bones by name, so a name must mean one bone.
      if (byName.count(r.data.name)) Fail("two bones are named '" + r.data.name + "'");
      if (auto p = b.find("parent"); p != b.end() && !p->is_null()) r.parent = String(*p, where + " parent");
      r.data.x = Number(b, "x", 0, where);
      r.data.y = Number(b, "y", 0, where);
      r.data.rotation = Number(b, "rotation", 0, where);
      r.data.scaleX = Number(b, "scaleX", 1, where);
      r.data.scaleY = Number(b, "scaleY", 1, where);
      r.data.length = Number(b, "length", 0, where);
      // Taken before the push, the size is the index this bone gets in raw.
      byName[r.data.name] = raw.size();
      raw.push_back(std::move(r));
    }
    // This has to run before placing: byName[...] in place would insert an unknown name with index
    // 0 and so take the first bone for the parent.
    for (const Raw& r : raw)
      if (!r.parent.empty() && !byName.count(r.parent))
        Fail("bone '" + r.data.name + "' has unknown parent '" + r.parent + "'");
    // Parents first, otherwise in file order; a bone met again while its chain is open is a cycle.
    std::vector<int> state(raw.size(), 0);  // 0 new, 1 open, 2 placed
    // Recurses to the parent before adding the bone, so FindBone already knows the parent's index.
    // For the file order hand, arm, root, where hand hangs on arm and arm on root, place(0) calls
    // place(1), which calls place(2); root is added first, then arm, then hand. The later calls
    // for 1 and 2 find state 2 and return.
    std::function<void(size_t)> place = [&](size_t i) {
      if (state[i] == 2) return;
      if (state[i] == 1) Fail("the bone tree has a cycle through '" + raw[i].data.name + "'");
      state[i] = 1;
      if (!raw[i].parent.empty()) place(byName[raw[i].parent]);
      BoneData d = raw[i].data;
      d.parent = raw[i].parent.empty() ? -1 : data_.FindBone(raw[i].parent);
      data_.AddBone(std::move(d));
      state[i] = 2;
    };
    for (size_t i = 0; i < raw.size(); ++i) place(i);
  }

  // The array order is kept, since it is the draw order. Bones must be read already, because each
  // slot stores the index of its bone.
  void ReadSlots(const json& slots) {
    if (slots.size() > kMaxSlots) Fail("too many slots");
    for (size_t i = 0; i < slots.size(); ++i) {
      std::string where = "slot " + std::to_string(i);
      const json& s = Object(slots[i], where);
      SlotData d;
      d.name = String(Required(s, "name", where), where + " name");
      where = "slot '" + d.name + "'";
      if (data_.FindSlot(d.name) >= 0) Fail("two slots are named '" + d.name + "'");
      std::string bone = String(Required(s, "bone", where), where + " bone");
      d.bone = data_.FindBone(bone);
      if (d.bone < 0) Fail(where + " names unknown bone '" + bone + "'");
      d.color = ParseColor(s, "color", Color::White(), where);
      if (auto a = s.find("attachment"); a != s.end() && !a->is_null()) {
        std::string name = String(*a, where + " attachment");
        if (!name.empty()) {
          // Skins are not read yet, so the name is only interned and the slot noted for
          // CheckSetupAttachments. The slot is added further down, so the present size is the
          // index it will get.
          d.attachmentName = data_.InternAttachmentName(name);
          setupNames_.push_back(static_cast<int>(data_.slots().size()));
        }
      }
      data_.AddSlot(std::move(d));
    }
  }

  // The declared values are defaults: an animation's event key that omits int, float or string
  // takes the one given here.
  void ReadEvents(const json& events) {
    for (const auto& [name, e] : events.items()) {
      std::string where = "event '" + name + "'";
      Object(e, where);
      EventData d;
      d.name = name;
      // The cast drops a fraction, so 2.7 becomes 2.
      d.intValue = static_cast<int>(Number(e, "int", 0, where));
      d.floatValue = Number(e, "float", 0, where);
      if (auto s = e.find("string"); s != e.end() && !s->is_null())
        d.stringValue = String(*s, where + " string");
      data_.AddEvent(std::move(d));
    }
  }

  // The nesting is skin, slot, attachment name. Ids belong to names, not shapes, so two skins can
  // give the same slot and name different attachments, and a timeline that stores the id works
  // with either.
  void ReadSkins(const json& skins) {
    for (const auto& [skinName, slots] : skins.items()) {
      std::string where = "skin '" + skinName + "'";
      Object(slots, where);
      Skin* skin = data_.AddSkin(skinName);
      for (const auto& [slotName, atts] : slots.items()) {
        int slot = data_.FindSlot(slotName);
        if (slot < 0) Fail(where + " names unknown slot '" + slotName + "'");
        Object(atts, where + " slot '" + slotName + "'");
        for (const auto& [attName, att] : atts.items()) {
          std::string attWhere = where + " attachment '" + slotName + "/" + attName + "'";
          if (attName.empty()) Fail(where + " has an attachment without a name");
          // The data owns the attachment and the skin gets a pointer to it. The data keeps
          // attachments in a deque, where appending does not move earlier elements, so such
          // pointers stay valid.
          const Attachment* a = data_.AddAttachment(ParseAttachment(attName, att, attWhere));
          skin->SetAttachment(slot, data_.InternAttachmentName(attName), a);
        }
      }
    }
  }

  // One skin is enough. A name that passes may still be absent from the skin a skeleton is
  // wearing.
  bool AnySkinHas(int slot, int nameId) const {
    for (const auto& s : data_.skins())
      if (s->GetAttachment(slot, nameId)) return true;
    return false;
  }

  void CheckSetupAttachments() {
    for (int i : setupNames_) {
      const SlotData& s = data_.slots()[i];
      if (!AnySkinHas(i, s.attachmentName))
        Fail("slot '" + s.name + "' shows attachment '" + data_.AttachmentName(s.attachmentName) +
             "' that no skin has");
    }
  }

  // Returns the keys array with time order checked; `maxTime` grows to the last key.
  const json& Keys(const json& keys, const std::string& where, float& maxTime, bool ordered = true) {
    Array(keys, where);
    if (keys.size() > kMaxKeys) Fail(where + " has too many keys");
    // Starting below zero lets an empty array leave maxTime as it was.
    float last = -1;
    for (size_t i = 0; i < keys.size(); ++i) {
      std::string kw = where + " key " + std::to_string(i);
      Object(keys[i], kw);
      // Number would read a missing time as 0, so its presence is checked first.
      Required(keys[i], "time", kw);
      float t = Number(keys[i], "time", 0, kw);
      if (t < 0) Fail(kw + " has a negative time");
      // Equal times pass: 0, 0.5, 0.5 is in order, while 0, 0.5, 0.3 fails.
      if (ordered && t < last) Fail(where + " keys are out of time order");
      // The maximum matters for lists that need no order: times 0.2, 0.9, 0.5 leave 0.9, not 0.5.
      last = std::max(last, t);
    }
    if (last > maxTime) maxTime = last;
    return keys;
  }

  // Reads one animation at a time. Each call to Keys may raise maxTime, so the animation is added
  // with duration 0 and gets its real one at the end. Names that match no bone, slot, event or
  // timeline kind fail the whole rig.
  void ReadAnimations(const json& animations) {
    for (const auto& [name, anim] : animations.items()) {
      std::string where = "animation '" + name + "'";
      Object(anim, where);
      float maxTime = 0;
      Animation* a = data_.AddAnimation(name, 0);
      if (auto bones = anim.find("bones"); bones != anim.end()) {
        for (const auto& [boneName, tls] : Object(*bones, where + " bones").items()) {
          int bone = data_.FindBone(boneName);
          if (bone < 0) Fail(where + " names unknown bone '" + boneName + "'");
          for (const auto& [tlName, keys] : Object(tls, where + " bone '" + boneName + "'").items()) {
            std::string tw = where + " bone '" + boneName + "' " + tlName;
            Timeline::Type type;
            if (tlName == "rotate") {
              type = Timeline::Type::Rotate;
            } else if (tlName == "translate") {
              type = Timeline::Type::Translate;
            } else if (tlName == "scale") {
              type = Timeline::Type::Scale;
            } else {
              Fail(where + " bone '" + boneName + "' has unknown timeline '" + tlName + "'");
            }
            Timeline tl(type, bone);
            // A scale key that gives only x as 2 reads as 2, 1; a translate key with the same x
            // reads as 2, 0.
            float fallback = type == Timeline::Type::Scale ? 1.0f : 0.0f;
            for (const json& k : Keys(keys, tw, maxTime)) {
              float v[2];
              if (type == Timeline::Type::Rotate) {
                v[0] = Number(k, "angle", 0, tw);
              } else {
                v[0] = Number(k, "x", fallback, tw);
                v[1] = Number(k, "y", fallback, tw);
              }
              tl.AddKey(Number(k, "time", 0, tw), v, ParseCurve(k, tw));
            }
            // An empty key list is accepted but adds no timeline.
            if (tl.keyCount()) a->AddTimeline(std::move(tl));
          }
        }
      }
      if (auto slots = anim.find("slots"); slots != anim.end()) {
        for (const auto& [slotName, tls] : Object(*slots, where + " slots").items()) {
          int slot = data_.FindSlot(slotName);
          if (slot < 0) Fail(where + " names unknown slot '" + slotName + "'");
          for (const auto& [tlName, keys] : Object(tls, where + " slot '" + slotName + "'").items()) {
            std::string tw = where + " slot '" + slotName + "' " + tlName;
            if (tlName == "color") {
              Timeline tl(Timeline::Type::Color, slot);
              for (const json& k : Keys(keys, tw, maxTime)) {
                Color c = ParseColor(k, "color", Color::White(), tw);
                float v[4] = {c.r, c.g, c.b, c.a};
                tl.AddKey(Number(k, "time", 0, tw), v, ParseCurve(k, tw));
              }
              if (tl.keyCount()) a->AddTimeline(std::move(tl));
            } else if (tlName == "attachment") {
              Timeline tl(Timeline::Type::Attachment, slot);
              for (const json& k : Keys(keys, tw, maxTime)) {
                int id = -1;
                // A name that is absent, null or empty leaves the id at -1, which stands for no
                // attachment.
                if (auto n = k.find("name"); n != k.end() && !n->is_null()) {
                  std::string att = String(*n, tw + " name");
                  if (!att.empty()) {
                    // Looks the name up without interning it, so a misspelt name is not added to
                    // the rig. The second test is needed because a known name may belong to
                    // another slot only.
                    id = data_.AttachmentNameId(att);
                    if (id < 0 || !AnySkinHas(slot, id))
                      Fail(tw + " shows attachment '" + att + "' that no skin has for the slot");
                  }
                }
                // Names cannot be blended, so the curve is stepped, and the key carries the id in
                // place of float values.
                tl.AddKey(Number(k, "time", 0, tw), nullptr, Curve::Stepped(), id);
              }
              if (tl.keyCount()) a->AddTimeline(std::move(tl));
            } else {
              Fail(where + " slot '" + slotName + "' has unknown timeline '" + tlName + "'");
            }
            // A slot with both a colour and an attachment timeline is listed twice; marking it
            // only sets a flag, so the repeat changes nothing.
            animatedSlots_.push_back(slot);
          }
        }
      }
      if (auto events = anim.find("events"); events != anim.end()) {
        std::string ew = where + " events";
        // Passing false lifts the time order check for events; a negative time still fails.
        for (const json& k : Keys(*events, ew, maxTime, false)) {
          std::string evName = String(Required(k, "name", ew), ew + " name");
          const EventData* d = data_.FindEvent(evName);
          if (!d) Fail(where + " keys unknown event '" + evName + "'");
          Event e;
          e.data = d;
          e.time = Number(k, "time", 0, ew);
          // Each value falls back on its own: with int 3 and float 0.5 declared, a key that gives
          // only float 2 yields 3 and 2.
          e.intValue = static_cast<int>(Number(k, "int", static_cast<float>(d->intValue), ew));
          e.floatValue = Number(k, "float", d->floatValue, ew);
          e.stringValue = d->stringValue;
          if (auto s = k.find("string"); s != k.end() && !s->is_null())
            e.stringValue = String(*s, ew + " string");
          a->AddEvent(std::move(e));
        }
      }
      // With bone keys up to 0.8 and events up to 1.2 the default is 1.2. A duration in the file
      // wins, even when it is shorter than the last key.
      float duration = Number(anim, "duration", maxTime, where);
      if (duration < 0) Fail(where + " has a negative duration");
      a->SetDuration(duration);
    }
  }

  SkeletonData& data_;
  // Indices of the slots that show an attachment in the setup pose, filled by ReadSlots and
  // checked once the skins are in.
  std::vector<int> setupNames_;

 public:
  // Public because ReadString goes through it after Read has returned.
  std::vector<int> animatedSlots_;
};

// Cuts the directories and the last extension: "rigs/hero.json" gives "hero", and "hero.v2.json"
// gives "hero.v2".
std::string FileStem(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// The source is not opened; it serves for messages and for the default name. On a caught failure
// the result is null and the reason goes to error, which may itself be null. On success error is
// left untouched.
std::shared_ptr<SkeletonData> SkeletonJson::ReadString(std::string_view text, const std::string& source,
                                                       std::string* error) {
  auto data = std::make_shared<SkeletonData>();
  data->SetSource(source);
  data->SetName(FileStem(source));
  try {
    json root = json::parse(text.begin(), text.end());
    Reader reader(*data);
    reader.Read(root);
    // Slots keyed by some animation return to setup before each pose; others keep what code set.
    for (int s : reader.animatedSlots_) data->MarkSlotAnimated(s);
  } catch (const json::parse_error& e) {
    // parse_error derives from json::exception, so its handler must stand first for the byte
    // position to be reported.
    if (error) *error = source + ": not valid JSON (byte " + std::to_string(e.byte) + ")";
    return nullptr;
  } catch (const json::exception& e) {
    if (error) *error = source + ": " + e.what();
    return nullptr;
  } catch (const RigError& e) {
    if (error) *error = source + ": " + e.what();
    return nullptr;
  }
  return data;
}

std::shared_ptr<SkeletonData> SkeletonJson::ReadFile(const std::string& path, std::string* error) {
  // Binary mode prevents newline translation, so the byte position in a parse error matches the
  // file.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot open the file";
    return nullptr;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  std::string text = buf.str();
  if (text.size() > kMaxFileBytes) {
    if (error) *error = path + ": the file is too large";
    return nullptr;
  }
  return ReadString(text, path, error);
}

namespace {
// The map is built on the first call, so it exists whenever Load needs it. The std::less<>
// comparator lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache;
  return cache;
}
}  // namespace

// Repeated calls with one name return the same object, so its skeletons share the data until the
// cache is cleared. A failed rig gives null, which SkeletonInstance replaces with its empty rig.
// No lock guards the map, so calls from several threads must not overlap.
std::shared_ptr<const SkeletonData> SkeletonJson::Load(std::string_view rigName) {
  auto& cache = Cache();
  if (auto it = cache.find(rigName); it != cache.end()) return it->second;
  std::shared_ptr<const SkeletonData> data;
  if (!io::Resources::IsValidPath(rigName)) {
    runtime::Log::Error("rig name '", rigName, "' is not a valid asset path");
  } else {
    std::string error;
    // The name "hero" leads to rigs/hero.json in the assets directory.
    std::filesystem::path file = io::Resources::AssetsDir() / "rigs" / (std::string(rigName) + ".json");
    data = ReadFile(file.string(), &error);
    if (!data) runtime::Log::Error(error);
  }
  cache.emplace(std::string(rigName), data);  // failures are remembered too: one error per rig
  return data;
}

// The next Load of a name reads its file again, also after a remembered failure. Data still held
// by a skeleton stays alive through its shared pointer, so old and new data for one rig can exist
// side by side.
void SkeletonJson::ClearCache() {
  Cache().clear();
}

}  // namespace engine::anim
