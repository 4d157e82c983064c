#pragma once
// A named set of attachments: slot -> attachment name -> attachment. Skins combine: adding one
// skin to another copies its entries, and on a conflict (same slot and name) the skin added
// later wins. The attachments themselves belong to the SkeletonData.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/anim/Attachment.h"

namespace engine::anim {

class Skin {
 public:
  explicit Skin(std::string name = "custom") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  size_t size() const { return entries_.size(); }

  // nameId is the rig's interned attachment name (SkeletonData::AttachmentNameId).
  void SetAttachment(int slotIndex, int nameId, const Attachment* attachment);
  const Attachment* GetAttachment(int slotIndex, int nameId) const;
  void RemoveAttachment(int slotIndex, int nameId);
  // Copies every entry of `other` into this skin, replacing entries with the same key.
  void AddSkin(const Skin& other);
  void Clear() { entries_.clear(); }

  template <class F>
  void ForEach(F&& fn) const {  // fn(slotIndex, nameId, const Attachment&)
    for (const auto& [key, att] : entries_)
      fn(static_cast<int>(key >> 32), static_cast<int>(key & 0xffffffffu), *att);
  }

 private:
  static uint64_t Key(int slotIndex, int nameId) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(slotIndex)) << 32) | static_cast<uint32_t>(nameId);
  }
  std::string name_;
  std::unordered_map<uint64_t, const Attachment*> entries_;
};

}  // namespace engine::anim
