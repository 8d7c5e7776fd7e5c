#pragma once
// A check box: a common button its owner wires, and a selected and an unselected look.
#include "outgame/window/OutGameUICommonButton.h"

namespace Ovani::OutGame {

class OutGameUICheckBoxButtonView : public Engine::Component {
public:
    Engine::Ref<OutGameUICommonButton> button;
    Engine::Ref<Engine::CanvasGroup> normalCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> selectCanvasGroup;

    OutGameUICommonButton* Button() const { return button.get(); }
    // The selected look visible and the unselected one hidden, or the reverse.
    void SetSelect(bool isSelect);

    OVANI_REFS(OutGameUICheckBoxButtonView, button, normalCanvasGroup, selectCanvasGroup)
};

class OutGameUICheckBoxTextButtonView : public OutGameUICheckBoxButtonView {
public:
    Engine::Ref<Engine::Text> titleText;

    Engine::Text* TitleText() const { return titleText.get(); }
    OVANI_REFS(OutGameUICheckBoxTextButtonView, titleText)
};

}  // namespace Ovani::OutGame
