#pragma once
// Builders of the out-game's common widgets for the screen kit (app/ui/UiKit.h): each makes the
// node as the editor's template would, wired to its parts. A button's node is its hit area and
// carries its canvas group; a text button's label is the centred "Label" child.
//
//     auto* ok = Widgets::TextButton(footer, Names::OkButton, "OK", Ui::Box({200, 0}, {360, 110}));
//     auto* tab = Widgets::TabButton(bar, Names::CardTab, "カード", Ui::Box({-215, 0}, {200, 120}), 1, 2);
#include <cstdint>
#include <string>

#include "app/ui/UiKit.h"
#include "outgame/window/OutGameUICommonButton.h"

namespace Ovani::OutGame::Widgets {

// A common button; a non-empty label is a plain centred text over it.
OutGameUICommonButton* CommonButton(Engine::SceneObject* parent, std::string name, std::string label,
                                    const Ui::Placement& placement, const Ui::TextStyle& labelStyle = Ui::Centred());
OutGameUITextButton* TextButton(Engine::SceneObject* parent, std::string name, std::string label,
                                const Ui::Placement& placement, const Ui::TextStyle& labelStyle = Ui::Centred());
OutGameUITabButton* TabButton(Engine::SceneObject* parent, std::string name, std::string label,
                              const Ui::Placement& placement, int32_t normalFontColorId, int32_t selectedFontColorId,
                              const Ui::TextStyle& labelStyle = Ui::Centred());

}  // namespace Ovani::OutGame::Widgets
