#pragma once
// The level's head-up display: world label and progress bar with boss markers (or the boss's
// health), the hero's health and experience bars (the wall's health and the timer in defense
// levels), the pause button, the joystick, the fire and rocket buttons, the "go" arrow, the boss
// warning and mission banners, the defense countdown, the cinematic bars and the input blocker.
// Everything is wired into the level controller's fields.

namespace engine::ui {
class RectTransform;
}

namespace game {

class GameManager;

// Builds the HUD canvas and assigns the display fields of gm; returns the canvas root.
engine::ui::RectTransform* BuildHudView(GameManager& gm);

}  // namespace game
