#include "game/ui/PopupText.h"

namespace game {

void PopupText::Awake() {}
void PopupText::OnDisable() {}
void PopupText::ShowDmg(float /*dmg*/, bool /*isPlayer*/) {}
void PopupText::ShowHpRestore(float /*hpRestore*/) {}
void PopupText::ShowGoldCollected(float /*gold*/) {}
const std::string& PopupText::text() const {
  return buffer_;
}
void PopupText::SetFontSize(float /*size*/) {}
void PopupText::Float(float /*rise*/, float /*moveTime*/, float /*fadeTime*/) {}
engine::runtime::Routine PopupText::IEDisable() {
  co_return;
}

}  // namespace game
