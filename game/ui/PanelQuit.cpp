#include "game/ui/PanelQuit.h"

namespace game {

void PanelQuit::ShowPanelQuit() {}
void PanelQuit::ClickCancel() {}
void PanelQuit::ClickExit() {}

}  // namespace game
