/*
 * Constructor and destructor form a scope guard: the first blocks the back key and records whether
 * five canvas groups take touches, the second compares and writes back.
 */
#include "outgame/window/OutGameUIOperation.h"

#include "app/system/backkey/BackKeyActionManager.h"
#include "outgame/window/OutGameUIManager.h"

namespace Ovani::OutGame {

OutGameUIOperation::OutGameUIOperation(OutGameUIManager& manager) {
    if (auto* backKey = BackKeyActionManager::Instance()) backKey->AddInvalid();
    const Engine::Ref<Engine::CanvasGroup> groups[5] = {manager.frameWindowRootCanvasGroup, manager.modalWindowRootCanvasGroup,
                                                        manager.fullScreenWindowRootCanvasGroup, manager.headerRootCanvasGroup,
                                                        manager.footerRootCanvasGroup};
    // A missing group is saved as false and skipped when the touches are restored.
    for (int i = 0; i < 5; ++i) saved_[i] = {groups[i], groups[i] ? groups[i]->blocksRaycasts() : false};
}

OutGameUIOperation::~OutGameUIOperation() {
    if (!done_) {
        for (const Saved& s : saved_) {
            if (s.group && s.group->blocksRaycasts() != s.blocks) s.group->set_blocksRaycasts(s.blocks);
        }
    }
    // Outside the done_ check, so success and failure both lift the block.
    if (auto* backKey = BackKeyActionManager::Instance()) backKey->RemoveInvalid();
}

}  // namespace Ovani::OutGame
