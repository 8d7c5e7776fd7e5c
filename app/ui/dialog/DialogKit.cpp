/*
 * Fills a dialog's node with a canvas group, a touch guard and a contents node, reusing a group
 * that is already there. The parts are assigned to the dialog before Initialize runs.
 */
#include "app/ui/dialog/DialogKit.h"

#include "engine/scene/SceneObject.h"

namespace Ovani::Ui {

Engine::SceneObject* SetUpDialog(TitleBaseDialogController& dialog, const DialogLook& look) {
    Engine::SceneObject* root = dialog.sceneObject();
    auto* group = root->GetComponent<Engine::CanvasGroup>();
    if (!group) group = root->AddComponent<Engine::CanvasGroup>();
    // Created before "Contents", so as the earlier sibling it is drawn behind the dialog's parts.
    Engine::Image* guard = Picture(root, "TouchGuard", Fill(), look.guard);
    Engine::SceneObject* contents = Node(root, "Contents");
    dialog.canvasGroup = group;
    dialog.touchGuard = guard;
    if (look.clips) {
        dialog.contentsAnimation = ClipPlayer(contents, {Clip(dialog.inAnimationName, look.inSeconds),
                                                         Clip(dialog.outAnimationName, look.outSeconds)});
    }
    dialog.Initialize();
    return contents;
}

}  // namespace Ovani::Ui
