#pragma once
// One row of an endless icon list: locators where the row's icons sit, the row's visibility and
// the rectangle whose height is the row's. Item and charm rows are handed scene objects; card
// rows keep their pooled card icons and show as many as they are given update actions for.
#include <functional>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/Canvas.h"
#include "kit/icons/card/CardIconView.h"

namespace Ovani::OutGame {

class OutGameUIIconListNodeView : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Transform>> iconLocators;
    Engine::Ref<Engine::CanvasGroup> nodeRoot;
    Engine::Ref<Engine::RectTransform> holderContentsRectTransform;

    const std::vector<Engine::Ref<Engine::Transform>>& IconLocators() const { return iconLocators; }
    Engine::RectTransform* HolderContentsRect() const { return holderContentsRectTransform.get(); }
    Engine::Vector2 GetSize() const;
    const std::vector<Engine::Ref<CardIconView>>& cardIcons() const { return cardIcons_; }

    // Alpha and touch blocking, always written.
    void SetVisible(bool isVisible);
    // Parks what the locators hold under stashRoot, shows the row and puts icon i under locator i.
    void Initialize(const std::vector<Engine::SceneObject*>& setCardIcons, Engine::Transform* stashRoot);
    // Shows the row; a new list of icons is placed on the locators (the same one again is not
    // moved); icon i is shown and updated by updateActions[i], the rest hidden and cleared.
    void InitializeHolderCard(const std::vector<Engine::Ref<CardIconView>>& setCardIcons,
                              const std::vector<std::function<void()>>& updateActions);

    OVANI_REFS(OutGameUIIconListNodeView, iconLocators, nodeRoot, holderContentsRectTransform)

private:
    std::vector<Engine::Ref<CardIconView>> cardIcons_;
};

}  // namespace Ovani::OutGame
