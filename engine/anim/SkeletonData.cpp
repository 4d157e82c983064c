/*
 * Stores a rig's parts and finds them by name. The Add methods number bones, slots and attachment
 * names from 0 in order of arrival and keep the name maps in step with the lists. The Find methods
 * read them back, with -1 or null for an unknown name.
 */
#include "engine/anim/SkeletonData.h"

#include "engine/runtime/Log.h"

namespace engine::anim {

namespace {
template <class Map>
auto FindIn(const Map& map, std::string_view name) -> decltype(map.begin()) {
  // Rig lookups are rare (set-up time, name-based API), so a temporary key is fine.
  return map.find(std::string(name));
}
}  // namespace

int SkeletonData::FindBone(std::string_view name) const {
  auto it = FindIn(boneIndex_, name);
  return it == boneIndex_.end() ? -1 : it->second;
}

int SkeletonData::FindSlot(std::string_view name) const {
  auto it = FindIn(slotIndex_, name);
  return it == slotIndex_.end() ? -1 : it->second;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
  // Skins have no name map; of two with the same name, the first is found.
  for (const auto& s : skins_)
    if (s->name() == name) return s.get();
  return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  auto it = FindIn(animationIndex_, name);
  return it == animationIndex_.end() ? nullptr : it->second;
}

const EventData* SkeletonData::FindEvent(std::string_view name) const {
  auto it = FindIn(eventIndex_, name);
  return it == eventIndex_.end() ? nullptr : it->second;
}

int SkeletonData::AttachmentNameId(std::string_view name) const {
  auto it = FindIn(attachmentIds_, name);
  return it == attachmentIds_.end() ? -1 : it->second;
}

const std::string& SkeletonData::AttachmentName(int id) const {
  // Static, so the reference returned for -1 or an id out of range stays valid.
  static const std::string none;
  return id >= 0 && id < static_cast<int>(attachmentNames_.size()) ? attachmentNames_[id] : none;
}

void SkeletonData::ReportMissingAnimation(std::string_view name) const {
  // insert reports false for a name already in the set, so each missing name is logged once per
  // rig.
  if (!reportedMissing_.insert(std::string(name)).second) return;
  runtime::Log::Warning("rig '", name_, "' has no animation named '", name, "'");
}

int SkeletonData::AddBone(BoneData bone) {
  bone.index = static_cast<int>(bones_.size());
  // Must read the name before the move below. If a name repeats, the later bone takes over the
  // lookup and the earlier one is reachable by index only.
  boneIndex_[bone.name] = bone.index;
  bones_.push_back(std::move(bone));
  return bones_.back().index;
}

int SkeletonData::AddSlot(SlotData slot) {
  slot.index = static_cast<int>(slots_.size());
  slotIndex_[slot.name] = slot.index;
  slots_.push_back(std::move(slot));
  return slots_.back().index;
}

int SkeletonData::InternAttachmentName(std::string_view name) {
  auto it = FindIn(attachmentIds_, name);
  // A known name keeps its id: adding a, b, a gives 0, 1, 0.
  if (it != attachmentIds_.end()) return it->second;
  int id = static_cast<int>(attachmentNames_.size());
  attachmentNames_.emplace_back(name);
  attachmentIds_.emplace(std::string(name), id);
  return id;
}

const Attachment* SkeletonData::AddAttachment(Attachment attachment) {
  attachments_.push_back(std::move(attachment));
  return &attachments_.back();
}

Skin* SkeletonData::AddSkin(std::string name) {
  // Each skin is its own allocation, so pointers to it survive the growth of skins_.
  skins_.push_back(std::make_unique<Skin>(std::move(name)));
  Skin* s = skins_.back().get();
  if (s->name() == "default") defaultSkin_ = s;
  return s;
}

Animation* SkeletonData::AddAnimation(std::string name, float duration) {
  // Copies the name, which is still needed as the map key below.
  animations_.push_back(std::make_unique<Animation>(name, duration));
  Animation* a = animations_.back().get();
  animationIndex_[std::move(name)] = a;
  return a;
}

const EventData* SkeletonData::AddEvent(EventData event) {
  events_.push_back(std::move(event));
  const EventData* e = &events_.back();
  eventIndex_[e->name] = e;
  return e;
}

}  // namespace engine::anim
