#pragma once
// Builds the play scene's ability and booster panels (the three ability reels with their
// buttons, the booster offer), the rocket button's cooldown face and the rocket tutorial over
// the HUD's rocket button, and the tester's ability panel, and wires them into the level
// controller. Buttons are named so the autoplay bot can find them: "BtnAbility0".."BtnAbility2",
// "BtnClaimAll", "BtnRocketTutorial".

namespace game {

class GameManager;

void BuildAbilityPanelsView(GameManager& gm);

}  // namespace game
