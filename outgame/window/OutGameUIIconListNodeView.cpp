/*
 * Fills one list row by moving icons that already exist under its locators, without creating or
 * destroying them. Either the icons are handed over at each call and the old ones go to a stash,
 * or the row remembers its card icons and refreshes them in place.
 */
#include "outgame/window/OutGameUIIconListNodeView.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::OutGame {

Engine::Vector2 OutGameUIIconListNodeView::GetSize() const {
    // Without a bound rectangle the row's size is zero.
    const Engine::RectTransform* rt = holderContentsRectTransform.get();
    return rt ? rt->rect().size() : Engine::Vector2{0.0f, 0.0f};
}

void OutGameUIIconListNodeView::SetVisible(bool isVisible) {
    if (Engine::CanvasGroup* group = nodeRoot.get()) {
        group->set_alpha(isVisible ? 1.0f : 0.0f);
        group->set_blocksRaycasts(isVisible);
    }
}

void OutGameUIIconListNodeView::Initialize(const std::vector<Engine::SceneObject*>& setCardIcons,
                                           Engine::Transform* stashRoot) {
    // Child 0 is taken until none is left, because each move shortens the child list. Stashing
    // comes before placing, so an icon handed in again ends on its new locator.
    for (const auto& locator : iconLocators) {
        Engine::Transform* at = locator.get();
        if (!at) continue;
        while (at->childCount() > 0) at->GetChild(0)->SetParent(stashRoot, false);
    }
    SetVisible(true);
    for (size_t i = 0; i < iconLocators.size() && i < setCardIcons.size(); ++i) {
        if (setCardIcons[i] && iconLocators[i]) setCardIcons[i]->transform()->SetParent(iconLocators[i].get(), false);
    }
}

void OutGameUIIconListNodeView::InitializeHolderCard(const std::vector<Engine::Ref<CardIconView>>& setCardIcons,
                                                     const std::vector<std::function<void()>>& updateActions) {
    SetVisible(true);
    if (setCardIcons != cardIcons_) {
        cardIcons_ = setCardIcons;
        for (size_t i = 0; i < iconLocators.size() && i < cardIcons_.size(); ++i) {
            if (cardIcons_[i] && iconLocators[i]) cardIcons_[i]->transform()->SetParent(iconLocators[i].get(), false);
        }
    }
    // With five icons and three actions, icons 0 to 2 are shown and updated, and 3 and 4 are
    // hidden and lose their card. An empty action still shows its icon.
    for (size_t i = 0; i < cardIcons_.size(); ++i) {
        CardIconView* icon = cardIcons_[i].get();
        if (!icon) continue;
        if (i < updateActions.size()) {
            icon->SetVisible(true);
            if (updateActions[i]) updateActions[i]();
        } else {
            icon->SetVisible(false);
            icon->SetInfiniteScrollClientUserCard(nullptr);
        }
    }
}

}  // namespace Ovani::OutGame
