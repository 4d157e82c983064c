#include "engine/anim/SkeletonInstance.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonJson.h"
#include "engine/runtime/Log.h"

namespace engine::anim {

namespace {
std::shared_ptr<const SkeletonData> EmptyRig() {
  static const std::shared_ptr<const SkeletonData> empty = [] {
    auto d = std::make_shared<SkeletonData>();
    d->SetName("<none>");
    BoneData root;
    root.name = "root";
    d->AddBone(root);
    return d;
  }();
  return empty;
}

float Reach(const SkeletonData& data) {
  float reach = 0;
  for (const auto& skin : data.skins()) {
    skin->ForEach([&](int, int, const Attachment& a) {
      float r = std::hypot(a.width, a.height) * 0.5f + a.outlineWidth + a.strokeWidth;
      for (const runtime::Vec2& p : a.points) r = std::max(r, p.Length() + a.strokeWidth);
      float scale = std::max(std::fabs(a.scaleX), std::fabs(a.scaleY));
      reach = std::max(reach, std::hypot(a.x, a.y) + r * scale);
    });
  }
  return reach;
}
}  // namespace

SkeletonInstance::SkeletonInstance() {
  Initialize(nullptr);
}

bool SkeletonInstance::Initialize(std::shared_ptr<const SkeletonData> data) {
  valid_ = data != nullptr;
  if (!data) data = EmptyRig();
  reach_ = Reach(*data);
  skeleton_ = std::make_unique<Skeleton>(data);
  state_ = std::make_unique<AnimationState>(data);
  posedVersion_ = ~0u;
  return valid_;
}

bool SkeletonInstance::Initialize(std::string_view rigName, std::string_view skin, std::string_view animation,
                                  bool loop) {
  bool ok = Initialize(rigName.empty() ? nullptr : SkeletonJson::Load(rigName));
  if (!skin.empty() && !skeleton_->SetSkin(skin))
    runtime::Log::Warning("rig '", skeleton_->data().name(), "' has no skin named '", skin, "'");
  if (!animation.empty()) state_->SetAnimation(0, animation, loop);
  Pose();
  return ok;
}

void SkeletonInstance::UpdateAndPose(float deltaTime) {
  state_->Update(deltaTime);
  Pose();
}

void SkeletonInstance::Pose() {
  if (listeners_.empty()) {
    // Nothing runs between here and the deferrals below that could read what still waits from
    // the last pose: it need never be written. The new pose is written when first read
    // (game code reads muzzles and hit points; drawing reads everything).
    skeleton_->DropPending();
    state_->DeferApply(*skeleton_);
    skeleton_->DeferWorldTransform();
    posedVersion_ = state_->version();
    return;
  }
  state_->Apply(*skeleton_);
  // By index: a listener may add others (they run from the next pose) or remove any (marked,
  // dropped after the loop).
  posing_ = true;
  for (size_t i = 0, n = listeners_.size(); i < n; ++i)
    if (listeners_[i].id != 0) listeners_[i].fn(*skeleton_);
  posing_ = false;
  std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
  skeleton_->DeferWorldTransform();
  posedVersion_ = state_->version();
}

void SkeletonInstance::PoseIfChanged() {
  if (state_->version() != posedVersion_) Pose();
}

int SkeletonInstance::AddUpdateLocalListener(UpdateLocal fn) {
  listeners_.push_back({nextListener_, std::move(fn)});
  return nextListener_++;
}

void SkeletonInstance::RemoveUpdateLocalListener(int id) {
  for (Listener& l : listeners_)
    if (l.id == id) l.id = 0;
  if (!posing_) std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
}

}  // namespace engine::anim
