/*
 * Switches a check box's look by giving its two canvas groups opposite visibility.
 */
#include "outgame/window/OutGameUICheckBoxButtonView.h"

#include "kit/icons/BaseIconView.h"

namespace Ovani::OutGame {

void OutGameUICheckBoxButtonView::SetSelect(bool isSelect) {
    SetGroupVisible(normalCanvasGroup.get(), !isSelect);
    SetGroupVisible(selectCanvasGroup.get(), isSelect);
}

}  // namespace Ovani::OutGame
