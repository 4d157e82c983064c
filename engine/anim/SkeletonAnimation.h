#pragma once
// A skeleton in the world: owns the rig's Skeleton and AnimationState, advances and poses them
// in Update, and draws through the render pass at its object's transform with its sorting layer
// and order. Facing is the skeleton's scaleX sign (skeleton().scaleX), not the transform.
//
// Animations set after Update (by an Animator's behaviours, which run after every Update) are
// posed before drawing, so a new state shows in the frame it was chosen.

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/SkeletonInstance.h"
#include "engine/render/Drawable.h"

namespace engine::anim {

class SkeletonAnimation : public render::Drawable {
 public:
  // Designer fields, applied on Awake.
  std::string skeletonDataAsset;  // rig name: <assets>/rigs/<name>.json
  std::string initialSkinName;    // "" keeps the rig's default skin
  std::string animationName;      // started on track 0 on Awake; "" for none
  bool loop = true;
  float timeScale = 1;
  float defaultMix = 0;  // seconds of cross-fade between any two animations
  bool unscaledTime = false;
  bool visible = true;  // hidden skeletons keep animating (their events still fire)
  runtime::Color color = runtime::Color::White();  // tint of the whole figure, over the skeleton's

  template <class V>
  void Visit(V& v) {
    v("sortingLayer", sortingLayer);
    v("sortingOrder", sortingOrder);
    v("skeletonDataAsset", skeletonDataAsset);
    v("initialSkinName", initialSkinName);
    v("animationName", animationName);
    v("loop", loop);
    v("timeScale", timeScale);
    v("defaultMix", defaultMix);
    v("unscaledTime", unscaledTime);
    v("visible", visible);
    v("color", color);
  }

  // Builds from the designer fields (Awake does this), or from code with a loaded rig.
  bool Initialize();
  bool Initialize(std::shared_ptr<const SkeletonData> data);
  bool valid() const { return instance_.valid(); }

  Skeleton& skeleton() { return instance_.skeleton(); }
  AnimationState& animationState() { return instance_.state(); }
  SkeletonInstance& instance() { return instance_; }
  // After the animation writes the local pose, before world transforms (bone overrides that
  // follow a target). Returns an id for RemoveUpdateLocalListener.
  int AddUpdateLocalListener(SkeletonInstance::UpdateLocal fn) {
    return instance_.AddUpdateLocalListener(std::move(fn));
  }
  void RemoveUpdateLocalListener(int id) { instance_.RemoveUpdateLocalListener(id); }

  // Skeleton space (bones' world()) to the game world and back, through the object's transform.
  runtime::Vec2 SkeletonToWorld(runtime::Vec2 p) const;
  runtime::Vec2 WorldToSkeleton(runtime::Vec2 p) const;
  // The named bone's position in the game world; the object's position when there is no such bone.
  runtime::Vec2 BoneWorldPosition(std::string_view bone);

  // Colour laid over the figure's silhouette while a hit flash is on (alpha 0: none).
  void SetFlash(runtime::Color c) { flash_ = c; }
  runtime::Color flash() const { return flash_; }

  void Awake() override;
  void Update() override;
  bool GetBounds(runtime::Rect& out) const override;
  void Draw(render::DrawContext& ctx) override;

 private:
  SkeletonInstance instance_;
  runtime::Color flash_ = runtime::Color::Clear();
};

}  // namespace engine::anim
