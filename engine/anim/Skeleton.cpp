/*
 * Turns local bone values and a root placement into world transforms, as late as possible and only
 * where something changed. A waiting pose runs first, then the bone overrides, then composing.
 * PoseTracker's two pending flags hold what is still owed, and its generation tells ComposeWorld
 * whether the pose may have been written. After construction, writes to pose_ here follow a Touch,
 * so waiting work is finished with the old values. Bones and slots hold pointers into pose_, whose
 * vectors must therefore keep their size.
 */
#include "engine/anim/Skeleton.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine::anim {

using runtime::Affine2;

void PoseTracker::RunPose() const {
  // Cleared before the call: a poser that writes through pose() reaches EnsurePose again and would
  // otherwise start itself without end.
  posePending_ = false;
  // The pose first: composing waits for it (and the overrides after it).
  const bool world = worldPending_;
  // With this flag still up, the Touch in ApplyOverrides would compose before the overrides are
  // in.
  worldPending_ = false;
  poser_(poserContext_, *owner_);
  owner_->ApplyOverrides();
  worldPending_ = world;
}

void PoseTracker::ComposePending() const {
  worldPending_ = false;
  owner_->ComposeWorld(owner_->pendingRoot_);
}

namespace {
uint64_t NextSkeletonSerial() {
  static std::atomic<uint64_t> next{1};  // rigs may be built on worker threads
  // Relaxed order is enough, as only uniqueness matters and no other data is published through the
  // counter.
  return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)), serial_(NextSkeletonSerial()) {
  const auto& bd = data_->bones();
  const auto& sd = data_->slots();
  setup_.bones.resize(bd.size());
  for (size_t i = 0; i < bd.size(); ++i)
    setup_.bones[i] = {bd[i].x, bd[i].y, bd[i].rotation, bd[i].scaleX, bd[i].scaleY};
  setup_.slots.resize(sd.size());
  for (size_t i = 0; i < sd.size(); ++i) setup_.slots[i] = {sd[i].color, sd[i].attachmentName};
  pose_ = setup_;  // before bones and slots take pointers into it
  bones_.reserve(bd.size());
  for (size_t i = 0; i < bd.size(); ++i) bones_.emplace_back(bd[i], &pose_.bones[i], &tracker_);
  slots_.reserve(sd.size());
  for (size_t i = 0; i < sd.size(); ++i) slots_.emplace_back(sd[i], &pose_.slots[i], this, &tracker_);
  skin_ = data_->defaultSkin();
  composed_.resize(bd.size());
  // composedValid_ is still false, so this composes each bone and fills the cache.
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
  tracker_.Touch();
  std::copy(setup_.bones.begin(), setup_.bones.end(), pose_.bones.begin());
}
void Skeleton::SetSlotsToSetupPose() {
  tracker_.Touch();
  std::copy(setup_.slots.begin(), setup_.slots.end(), pose_.slots.begin());
}

void Skeleton::ResetAnimatedToSetup() {
  // The Touch in here also covers the slot writes below.
  SetBonesToSetupPose();
  const auto& sd = data_->slots();
  for (size_t i = 0; i < sd.size(); ++i)
    if (sd[i].animated) pose_.slots[i] = setup_.slots[i];
}

void Skeleton::ApplyOverrides() {
  if (overrides_.empty()) return;
  // Bumps the generation even if the values come out the same, so with overrides in force
  // ComposeWorld can't leave early and relies on its per-bone comparison.
  tracker_.Touch();
  for (const BoneOverride& o : overrides_) {
    BoneLocal& l = pose_.bones[o.bone];
    if (o.rotate) l.rotation = o.rotation;
    if (o.translate) {
      l.x = o.position.x;
      l.y = o.position.y;
    }
  }
}

void Skeleton::UpdateWorldTransform() {
  tracker_.EnsurePose();
  // Composing now supersedes a composing that waits: nothing read it, or it would not wait.
  tracker_.worldPending_ = false;
  ApplyOverrides();
  const float root[4] = {scaleX, scaleY, x, y};
  ComposeWorld(root);
}

// Walks the bones in index order, so a parent must come before its children: its world_ and moved
// flag are read as already settled in this pass. Work is saved at three levels: the whole pass, a
// single bone, and the sine and cosine of a bone.
void Skeleton::ComposeWorld(const float rootNow[4]) {
  // Compared as bits: equal bits give equal results, where == would pair -0 with 0.
  const bool rootMoved = !composedValid_ || std::memcmp(rootNow, composedRoot_, 4 * sizeof(float)) != 0;
  if (!rootMoved && composedGeneration_ == tracker_.generation()) return;  // nothing written since
  std::memcpy(composedRoot_, rootNow, 4 * sizeof(float));
  composedGeneration_ = tracker_.generation();
  const Affine2 root{rootNow[0], 0, 0, rootNow[1], rootNow[2], rootNow[3]};
  for (size_t i = 0; i < bones_.size(); ++i) {
    const BoneLocal& l = pose_.bones[i];
    Composed& c = composed_[i];
    const int p = bones_[i].parent();
    const bool localChanged = !composedValid_ || std::memcmp(&l, &c.local, sizeof l) != 0;
    // In a chain 0-1-2 where only bone 1 was written, 0 is skipped, 1 rebuilds its matrix, and 2
    // keeps its matrix but is multiplied again because composed_[1].moved is set.
    c.moved = localChanged || (p < 0 ? rootMoved : composed_[p].moved);
    if (!c.moved) continue;
    if (localChanged) {
      if (!composedValid_ ||
          std::bit_cast<uint32_t>(l.rotation) != std::bit_cast<uint32_t>(c.local.rotation)) {
        // At 90 degrees with scales 2 and 1, the matrix below comes to about {0, 2, -1, 0, x, y}.
        const float r = l.rotation * runtime::kDeg2Rad;
        c.cos = std::cos(r);
        c.sin = std::sin(r);
      }
      // As Affine2::TRS composes it.
      c.matrix = {c.cos * l.scaleX, c.sin * l.scaleX, -c.sin * l.scaleY, c.cos * l.scaleY, l.x, l.y};
      c.local = l;
    }
    bones_[i].SetWorld((p < 0 ? root : bones_[p].world_) * c.matrix);
  }
  // Set last: until then the loop must treat each bone as changed, because the cached values mean
  // nothing yet.
  composedValid_ = true;
}

bool Skeleton::SetSkin(std::string_view name) {
  const Skin* s = data_->FindSkin(name);
  if (!s) return false;
  skin_ = s;
  ++skinVersion_;
  return true;
}

void Skeleton::SetSkin(const Skin& skin) {
  // A caller may pass back the skin that skin() returned; copying it onto itself is skipped.
  if (&skin != &ownSkin_) ownSkin_ = skin;
  skin_ = &ownSkin_;
  // skin_ can keep the same address with new contents, so the pointer alone wouldn't show the
  // change.
  ++skinVersion_;
}

// The current skin wins and the rig's default skin fills its gaps. When the two are the same, it
// isn't searched twice.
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
  // All the rig's skins count, not just the current one, so a name can be set before the skin that
  // has it.
  for (const auto& s : data_->skins()) known = known || s->GetAttachment(slot->index(), id) != nullptr;
  if (!known) return false;
  slot->SetAttachmentName(id);
  return true;
}

// A bone has one entry, shared by its rotation and position overrides. The pointer goes into
// overrides_, so it holds only until that vector next changes.
Skeleton::BoneOverride* Skeleton::OverrideFor(int bone) {
  for (BoneOverride& o : overrides_)
    if (o.bone == bone) return &o;
  overrides_.push_back({bone});
  return &overrides_.back();
}

bool Skeleton::SetBoneOverride(std::string_view boneName, float rotation) {
  tracker_.EnsurePose();  // a waiting pose takes the overrides of its time
  int b = data_->FindBone(boneName);
  if (b < 0) return false;
  BoneOverride* o = OverrideFor(b);
  o->rotate = true;
  o->rotation = rotation;
  return true;
}

bool Skeleton::SetBoneOverridePosition(std::string_view boneName, runtime::Vec2 localPosition) {
  tracker_.EnsurePose();
  int b = data_->FindBone(boneName);
  if (b < 0) return false;
  BoneOverride* o = OverrideFor(b);
  o->translate = true;
  o->position = localPosition;
  return true;
}

void Skeleton::ClearBoneOverride(std::string_view boneName) {
  tracker_.EnsurePose();
  int b = data_->FindBone(boneName);
  auto it =
      std::find_if(overrides_.begin(), overrides_.end(), [b](const BoneOverride& o) { return o.bone == b; });
  // An unknown bone name also ends here: b is then -1, which no entry carries.
  if (it == overrides_.end()) return;
  tracker_.Touch();
  // The whole local transform returns to setup, including values the override never touched.
  pose_.bones[b] = setup_.bones[b];
  overrides_.erase(it);
}

void Skeleton::ClearBoneOverrides() {
  tracker_.EnsurePose();
  if (!overrides_.empty()) tracker_.Touch();
  for (const BoneOverride& o : overrides_) pose_.bones[o.bone] = setup_.bones[o.bone];
  overrides_.clear();
}

void Skeleton::SetGaugeFill(float fill) {
  if (slots_.empty()) return;
  // Made valid once: every slot then keeps it as it is.
  slots_.front().SetGaugeFill(fill);
  fill = slots_.front().gaugeFill();
  for (Slot& s : slots_) s.gaugeFill_ = fill;
}

void Skeleton::CollectDrawItems(std::vector<SkeletonDrawItem>& out) const {
  for (const Slot& slot : slots_) {
    const Attachment* att = slot.attachment();
    if (!att) continue;
    // Alphas multiply: 0.5 on the skeleton and 0.5 on the slot draw at 0.25. A product of zero or
    // less drops the slot.
    runtime::Color c = color * slot.color();
    if (c.a <= 0) continue;
    out.push_back(
        {att, slot.index(), bones_[slot.bone()].world() * att->LocalTransform(), c, slot.gaugeFill()});
  }
}

}  // namespace engine::anim
