#pragma once
// Builds the dialogs of the title, new-user and comic screens on the title's dialog base, as the
// scene editor lays them out: a full-screen node with the dialog's canvas group, a dimming
// "TouchGuard" behind everything, and a "Contents" child that holds the dialog's parts and plays
// its "DialogIn"/"DialogOut" clips.
//
//     auto [menu, body] = Ui::Dialog<TitleDialog>(stash, Names::MenuDialog);
//     Ui::Button<TitleUICommonButton>(body, Names::MenuClose, "閉じる", Ui::Box({0, -450}, {320, 110}));
#include <string>

#include "app/ui/UiKit.h"
#include "app/ui/dialog/TitleBaseDialogController.h"

namespace Ovani::Ui {

struct DialogLook {
    Engine::Color guard = Engine::Color(0, 0, 0, 0.6f);
    // Without clips the dialog shows and hides within the call.
    bool clips = true;
    float inSeconds = 0.2f;
    float outSeconds = 0.2f;
};

// Fills the dialog's node as above and initialises the dialog (hidden); returns "Contents".
Engine::SceneObject* SetUpDialog(TitleBaseDialogController& dialog, const DialogLook& look = {});

template <class D>
struct BuiltDialog {
    D* dialog;
    Engine::SceneObject* contents;
};

// A dialog node `name` filling the parent, with the dialog component D on it.
template <class D>
BuiltDialog<D> Dialog(Engine::SceneObject* parent, std::string name, const DialogLook& look = {}) {
    auto* dialog = Node(parent, std::move(name))->template AddComponent<D>();
    Engine::SceneObject* contents = SetUpDialog(*dialog, look);
    return {dialog, contents};
}

}  // namespace Ovani::Ui
