#include "engine/anim/Skeleton.h"

#include <algorithm>

namespace engine::anim {

using runtime::Affine2;

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  const auto& bd = data_->bones();
  const auto& sd = data_->slots();
  setup_.bones.resize(bd.size());
  for (size_t i = 0; i < bd.size(); ++i)
    setup_.bones[i] = {bd[i].x, bd[i].y, bd[i].rotation, bd[i].scaleX, bd[i].scaleY};
  setup_.slots.resize(sd.size());
  for (size_t i = 0; i < sd.size(); ++i) setup_.slots[i] = {sd[i].color, sd[i].attachmentName};
  pose_ = setup_;  // before bones and slots take pointers into it
  bones_.reserve(bd.size());
  for (size_t i = 0; i < bd.size(); ++i) bones_.emplace_back(bd[i], &pose_.bones[i]);
  slots_.reserve(sd.size());
  for (size_t i = 0; i < sd.size(); ++i) slots_.emplace_back(sd[i], &pose_.slots[i], this);
  skin_ = data_->defaultSkin();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
  int i = data_->FindBone(name);
  return i < 0 ? nullptr : &bones_[i];
}

Slot* Skeleton::FindSlot(std::string_view name) {
  int i = data_->FindSlot(name);
  return i < 0 ? nullptr : &slots_[i];
}

void Skeleton::SetToSetupPose() {
  // Copy element-wise: bones and slots point into pose_'s storage.
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}
void Skeleton::SetBonesToSetupPose() {
  std::copy(setup_.bones.begin(), setup_.bones.end(), pose_.bones.begin());
}
void Skeleton::SetSlotsToSetupPose() {
  std::copy(setup_.slots.begin(), setup_.slots.end(), pose_.slots.begin());
}

void Skeleton::ResetAnimatedToSetup() {
  SetBonesToSetupPose();
  const auto& sd = data_->slots();
  for (size_t i = 0; i < sd.size(); ++i)
    if (sd[i].animated) pose_.slots[i] = setup_.slots[i];
}

void Skeleton::UpdateWorldTransform() {
  for (const BoneOverride& o : overrides_) {
    BoneLocal& l = pose_.bones[o.bone];
    if (o.rotate) l.rotation = o.rotation;
    if (o.translate) {
      l.x = o.position.x;
      l.y = o.position.y;
    }
  }
  const Affine2 root{scaleX, 0, 0, scaleY, x, y};
  for (size_t i = 0; i < bones_.size(); ++i) {
    const BoneLocal& l = pose_.bones[i];
    Affine2 local = Affine2::TRS({l.x, l.y}, l.rotation, {l.scaleX, l.scaleY});
    int p = bones_[i].parent();
    bones_[i].SetWorld((p < 0 ? root : bones_[p].world()) * local);
  }
}

bool Skeleton::SetSkin(std::string_view name) {
  const Skin* s = data_->FindSkin(name);
  if (!s) return false;
  skin_ = s;
  ++skinVersion_;
  return true;
}

void Skeleton::SetSkin(const Skin& skin) {
  if (&skin != &ownSkin_) ownSkin_ = skin;
  skin_ = &ownSkin_;
  ++skinVersion_;
}

const Attachment* Skeleton::GetAttachment(int slotIndex, int nameId) const {
  if (nameId < 0) return nullptr;
  if (skin_) {
    if (const Attachment* a = skin_->GetAttachment(slotIndex, nameId)) return a;
  }
  const Skin* def = data_->defaultSkin();
  return def && def != skin_ ? def->GetAttachment(slotIndex, nameId) : nullptr;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
  Slot* slot = FindSlot(slotName);
  if (!slot) return false;
  if (attachmentName.empty()) {
    slot->SetAttachmentName(-1);
    return true;
  }
  int id = data_->AttachmentNameId(attachmentName);
  if (id < 0) return false;
  bool known = false;
  for (const auto& s : data_->skins()) known = known || s->GetAttachment(slot->index(), id) != nullptr;
  if (!known) return false;
  slot->SetAttachmentName(id);
  return true;
}

Skeleton::BoneOverride* Skeleton::OverrideFor(int bone) {
  for (BoneOverride& o : overrides_)
    if (o.bone == bone) return &o;
  overrides_.push_back({bone});
  return &overrides_.back();
}

bool Skeleton::SetBoneOverride(std::string_view boneName, float rotation) {
  int b = data_->FindBone(boneName);
  if (b < 0) return false;
  BoneOverride* o = OverrideFor(b);
  o->rotate = true;
  o->rotation = rotation;
  return true;
}

bool Skeleton::SetBoneOverridePosition(std::string_view boneName, runtime::Vec2 localPosition) {
  int b = data_->FindBone(boneName);
  if (b < 0) return false;
  BoneOverride* o = OverrideFor(b);
  o->translate = true;
  o->position = localPosition;
  return true;
}

void Skeleton::ClearBoneOverride(std::string_view boneName) {
  int b = data_->FindBone(boneName);
  auto it =
      std::find_if(overrides_.begin(), overrides_.end(), [b](const BoneOverride& o) { return o.bone == b; });
  if (it == overrides_.end()) return;
  pose_.bones[b] = setup_.bones[b];
  overrides_.erase(it);
}

void Skeleton::ClearBoneOverrides() {
  for (const BoneOverride& o : overrides_) pose_.bones[o.bone] = setup_.bones[o.bone];
  overrides_.clear();
}

void Skeleton::SetGaugeFill(float fill) {
  for (Slot& s : slots_) s.SetGaugeFill(fill);
}

void Skeleton::CollectDrawItems(std::vector<SkeletonDrawItem>& out) const {
  for (const Slot& slot : slots_) {
    const Attachment* att = slot.attachment();
    if (!att) continue;
    runtime::Color c = color * slot.color();
    if (c.a <= 0) continue;
    out.push_back(
        {att, slot.index(), bones_[slot.bone()].world() * att->LocalTransform(), c, slot.gaugeFill()});
  }
}

}  // namespace engine::anim
