#pragma once
// A skeleton in the interface: drawn by its canvas in tree order, at its RectTransform's pivot,
// with the tree's opacity and clipping. `scale` canvas units make one skeleton unit. Animates in
// Update like SkeletonAnimation.

#include <memory>
#include <string>

#include "engine/anim/SkeletonInstance.h"
#include "engine/runtime/Component.h"
#include "engine/ui/UIDrawable.h"

namespace engine::anim {

class SkeletonGraphic : public runtime::Component, public ui::UIDrawable {
 public:
  std::string skeletonDataAsset;
  std::string initialSkinName;
  std::string animationName;
  bool loop = true;
  float timeScale = 1;
  float defaultMix = 0;
  bool unscaledTime = false;
  float scale = 100;
  runtime::Color color = runtime::Color::White();

  template <class V>
  void Visit(V& v) {
    v("skeletonDataAsset", skeletonDataAsset);
    v("initialSkinName", initialSkinName);
    v("animationName", animationName);
    v("loop", loop);
    v("timeScale", timeScale);
    v("defaultMix", defaultMix);
    v("unscaledTime", unscaledTime);
    v("scale", scale);
    v("color", color);
  }

  bool Initialize();
  bool Initialize(std::shared_ptr<const SkeletonData> data);
  bool valid() const { return instance_.valid(); }
  Skeleton& skeleton() { return instance_.skeleton(); }
  AnimationState& animationState() { return instance_.state(); }
  SkeletonInstance& instance() { return instance_; }

  void Awake() override;
  void Update() override;
  void Draw(ui::ScreenDrawContext& ctx) override;

 private:
  SkeletonInstance instance_;
};

}  // namespace engine::anim
