#pragma once
// Everything a rig file declares, shared (read-only) by all skeletons made from it: bones in
// parent-first order, slots in draw order, skins, animations and event declarations.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Attachment.h"
#include "engine/anim/BoneData.h"
#include "engine/anim/EventData.h"
#include "engine/anim/Skin.h"
#include "engine/anim/SlotData.h"

namespace engine::anim {

class SkeletonData {
 public:
  const std::string& name() const { return name_; }
  const std::string& source() const { return source_; }  // the file it was read from

  const std::vector<BoneData>& bones() const { return bones_; }
  const std::vector<SlotData>& slots() const { return slots_; }
  const std::vector<std::unique_ptr<Skin>>& skins() const { return skins_; }
  const std::vector<std::unique_ptr<Animation>>& animations() const { return animations_; }

  int FindBone(std::string_view name) const;  // index or -1
  int FindSlot(std::string_view name) const;  // index or -1
  const Skin* FindSkin(std::string_view name) const;
  const Skin* defaultSkin() const { return defaultSkin_; }  // the skin named "default", if any
  const Animation* FindAnimation(std::string_view name) const;
  const EventData* FindEvent(std::string_view name) const;
  // Interned attachment names: -1 when no skin of the rig uses the name.
  int AttachmentNameId(std::string_view name) const;
  const std::string& AttachmentName(int id) const;

  // A missing animation is reported once per name per rig, not once per frame.
  void ReportMissingAnimation(std::string_view name) const;

  // Building (the loader and tests). Bones must be added parents first.
  int AddBone(BoneData bone);
  int AddSlot(SlotData slot);
  int InternAttachmentName(std::string_view name);
  void MarkSlotAnimated(int slot) { slots_.at(slot).animated = true; }
  const Attachment* AddAttachment(Attachment attachment);
  Skin* AddSkin(std::string name);
  Animation* AddAnimation(std::string name, float duration);
  const EventData* AddEvent(EventData event);
  void SetName(std::string name) { name_ = std::move(name); }
  void SetSource(std::string source) { source_ = std::move(source); }

 private:
  std::string name_, source_;
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::unordered_map<std::string, int> boneIndex_, slotIndex_, attachmentIds_;
  std::vector<std::string> attachmentNames_;
  std::deque<Attachment> attachments_;
  std::vector<std::unique_ptr<Skin>> skins_;
  const Skin* defaultSkin_ = nullptr;
  std::vector<std::unique_ptr<Animation>> animations_;
  std::unordered_map<std::string, const Animation*> animationIndex_;
  std::deque<EventData> events_;
  std::unordered_map<std::string, const EventData*> eventIndex_;
  mutable std::unordered_set<std::string> reportedMissing_;
};

}  // namespace engine::anim
