#pragma once
// The built-in player of --autoplay. It lives on an object that survives scene loads and, every
// frame, looks at what a player would see (the hero, the live enemies, the shots in flight, the
// pickups, the gates and checkpoints, the open panels) and plays through the same input a person
// uses: the stick's axes and the fire button of the virtual input (under its own source), and
// taps on the panels' buttons at their place on the screen. It never calls game logic.
//
// On a panel it answers as a player would: takes the revive offer, waits for the win panel's
// count-up and claims the multiplier on its best slot, then moves on to the result screen. Once
// the win or lose panel has opened and credited (the level counter advanced, the wallet saved),
// it ends the run with the result "win" or "lose". A level that cannot be loaded is left through
// its panel's home button and ends the run with "quit".
//
// Deterministic for a seed: it counts frames, never the wall clock, and draws no random numbers.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/Component.h"
#include "game/app/AutoplayNavigator.h"

namespace engine::ui {
class Button;
class CanvasGroup;
}  // namespace engine::ui

namespace game {

class BoxiBoxController;
class GameManager;
class PlayerController;

class AutoplayBot : public engine::runtime::Component {
 public:
  // The pointer id of the bot's taps, apart from fingers and the mouse.
  static constexpr int kPointerId = 7001;
  // Frames a player takes to react to a panel that has just opened.
  static constexpr int kReactFrames = 20;
  // Frames between two taps on the same panel, when the first had no visible effect.
  static constexpr int kRetapFrames = 45;
  // Frames the result stays on screen before the run ends.
  static constexpr int kLingerFrames = 30;

  // Creates the bot's object, kept across scene loads.
  static AutoplayBot* Install();

  void Update() override;
  void OnDisable() override;

  // What the bot is doing, for reports and tests: "waiting", "playing", "revive", "ability",
  // "tutorial", "win", "lose", "fault" or "done".
  const std::string& stage() const { return stage_; }
  int revivesTaken() const { return revives_; }
  int abilitiesTaken() const { return abilities_; }
  int tapsMade() const { return taps_; }
  // The run's summary for the report: what the bot did, and where the play stood when it ended
  // (the chapter, the enemies left and seen, the hero), so a run that timed out says why.
  void Report(nlohmann::ordered_json& out) const;

 private:
  void Play(GameManager& gm, PlayerController& hero);
  void Gather(GameManager& gm, PlayerController& hero, AutoplayNavigator::Situation& s);
  // A melee boss's strike winding up over the hero: its row is a hazard to step off.
  void AddStrikeHazard(const BoxiBoxController& boss, const PlayerController& hero);
  void HandleRevive(GameManager& gm);
  void HandleWin(GameManager& gm);
  void HandleLose(GameManager& gm);
  void HandleFault(GameManager& gm);
  // The ability reels: waits for them to stop, reads the three names and takes the best.
  void HandleAbility(GameManager& gm, const PlayerController* hero);
  void HandleRocketTutorial(GameManager& gm);
  // Fires the skill rocket when it is ready and worth it: a crowd or a tough body in its line.
  bool WantsRocket(const GameManager& gm, const PlayerController& hero) const;
  void Finish(const std::string& result, GameManager& gm);
  // Taps the named active button under `root`, when nothing covers it; true when tapped.
  bool Tap(engine::runtime::GameObject& root, const char* name);
  bool Tap(engine::ui::Button& button);
  // Taps at most once per kRetapFrames on one panel.
  bool TapWhenDue(engine::runtime::GameObject& root, const char* name);
  void ReleaseControls();
  void SetStage(const char* stage);
  static bool Shown(const engine::ui::CanvasGroup* group);
  static bool ControlsUsable(const GameManager& gm);

  AutoplayNavigator navigator_;
  std::string stage_ = "waiting";
  std::string pendingResult_;
  int frame_ = 0;
  int stageFrames_ = 0;  // frames since the stage began
  int lastTapFrame_ = -1000000;
  int resultFrames_ = 0;  // frames the result screen has been on
  int revives_ = 0;
  int abilities_ = 0;
  int taps_ = 0;
  bool holding_ = false;  // the bot's stick or fire button is off rest
  bool claimed_ = false;
  bool tappedInStage_ = false;
  // The last picture played, for the report.
  AutoplayNavigator::Vec2 lastHero_;
  float lastHealth_ = 0;
  int lastChapter_ = -1;
  int lastEnemiesLeft_ = 0;

  // Reused each frame, so steady play allocates nothing.
  std::vector<AutoplayNavigator::Enemy> enemies_;
  std::vector<AutoplayNavigator::Shot> shots_;
  std::vector<AutoplayNavigator::Hazard> hazards_;
  std::vector<AutoplayNavigator::Blocker> blockers_;
  std::vector<AutoplayNavigator::Vec2> pickups_;
  std::vector<AutoplayNavigator::Vec2> boxes_;
  std::vector<AutoplayNavigator::Vec2> heroShots_;
  std::vector<engine::ui::Button*> buttons_;
};

}  // namespace game
