#pragma once
// The opening cut scene of the very first run. GameManager instantiates it instead of showing
// the hero; it zooms the camera in behind cinematic bars, plays its one skeletal animation and
// answers that animation's events with sounds ("Catch", "Shot", "Scare"). At "Idle" the bars
// go, the HUD comes back, the camera zooms out and the tutorial is shown; when the animation
// ends the real hero takes the place of the one drawn in the scene and the cut scene removes
// itself. A skip button on its own canvas jumps straight to the "Idle" hand-over.

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"
#include "engine/tween/TweenHandle.h"

namespace engine::anim {
class SkeletonAnimation;
class TrackEntry;
struct Event;
}  // namespace engine::anim
namespace engine::render {
class Camera;
}
namespace engine::runtime {
class GameObject;
}
namespace engine::ui {
class Button;
class Canvas;
}  // namespace engine::ui

namespace game {

class CutSceneController : public engine::runtime::Component {
 public:
  // The animation the scene plays once, and the rig events it answers.
  static constexpr const char* kAnimation = "CutScene/CutScene";
  // Canvas order of the skip button: over the HUD's input blocker, under the panels.
  static constexpr int kCanvasOrder = 45;
  static constexpr float kZoomOutSeconds = 1.0f;

  engine::anim::SkeletonAnimation* skeletonAnim = nullptr;
  std::string audioCatch;
  std::string audioShot;
  std::string audioYellowCatch;
  std::string scared;
  engine::runtime::GameObject* tutorial = nullptr;
  float cameraZoomInSize = 3.2f;
  float cameraZoomOutSize = 5;
  engine::render::Camera* m_camera = nullptr;

  template <class V>
  void Visit(V& v) {
    v("skeletonAnim", skeletonAnim);
    v("audioCatch", audioCatch);
    v("audioShot", audioShot);
    v("audioYellowCatch", audioYellowCatch);
    v("scared", scared);
    v("tutorial", tutorial);
    v("cameraZoomInSize", cameraZoomInSize);
  }

  void Start() override;
  void OnDestroy() override;

  // The animation's events.
  void HandleEvent(engine::anim::TrackEntry& entry, const engine::anim::Event& e);
  // End of the animation: the hero is shown and followed, the scene removes itself.
  void EndTutorial();
  // The skip button: the scene jumps to its hand-over, skipping what lies between.
  void Skip();

  // Whether the hand-over ("Idle") has happened, and the skip button (null once gone).
  bool handedOver() const { return handedOver_; }
  engine::ui::Button* skipButton() const { return skipButton_; }

 private:
  void HandOver();
  void ShowTutorial();
  void PlaySound(const std::string& clip);
  void BuildSkipButton();
  void SetBlocker(bool on);

  bool started_ = false;
  bool handedOver_ = false;
  bool tutorialShown_ = false;
  bool ended_ = false;
  float idleTime_ = -1;  // animation time of the "Idle" event, for the skip
  int listener_ = -1;
  int completeListener_ = -1;
  engine::tween::TweenHandle zoom_;
  engine::ui::Canvas* canvas_ = nullptr;
  engine::ui::Button* skipButton_ = nullptr;
};

}  // namespace game
