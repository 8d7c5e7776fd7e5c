/*
 * Builds the buttons in layers: Made creates the node and its canvas group, Labelled adds a text
 * child to that, and the public functions pick the button type. CommonButton stops at the first
 * layer, while TabButton goes through both and then stores its colour ids.
 */
#include "outgame/window/OutGameUIWidgetKit.h"

#include "engine/scene/SceneObject.h"

namespace Ovani::OutGame::Widgets {

namespace {

template <class B>
B* Made(Engine::SceneObject* parent, std::string name, std::string label, const Ui::Placement& placement,
        const Ui::TextStyle& labelStyle) {
    B* button = Ui::Button<B>(parent, std::move(name), std::move(label), placement, labelStyle);
    Engine::SceneObject* node = button->sceneObject();
    auto* group = node->GetComponent<Engine::CanvasGroup>();
    // A group already on the node is reused, and one is added only when there is none, so
    // canvasGroup is set either way without adding a second.
    button->canvasGroup = group ? group : node->AddComponent<Engine::CanvasGroup>();
    return button;
}

template <class B>
B* Labelled(Engine::SceneObject* parent, std::string name, std::string label, const Ui::Placement& placement,
            const Ui::TextStyle& labelStyle) {
    // The label is held back from Made and given to the child below; passing it to both would put
    // two texts on the button.
    B* button = Made<B>(parent, std::move(name), "", placement, labelStyle);
    button->text = Ui::Label(button->sceneObject(), "Label", std::move(label), Ui::Fill(), labelStyle);
    return button;
}

}  // namespace

OutGameUICommonButton* CommonButton(Engine::SceneObject* parent, std::string name, std::string label,
                                    const Ui::Placement& placement, const Ui::TextStyle& labelStyle) {
    return Made<OutGameUICommonButton>(parent, std::move(name), std::move(label), placement, labelStyle);
}

OutGameUITextButton* TextButton(Engine::SceneObject* parent, std::string name, std::string label,
                                const Ui::Placement& placement, const Ui::TextStyle& labelStyle) {
    return Labelled<OutGameUITextButton>(parent, std::move(name), std::move(label), placement, labelStyle);
}

OutGameUITabButton* TabButton(Engine::SceneObject* parent, std::string name, std::string label,
                              const Ui::Placement& placement, int32_t normalFontColorId, int32_t selectedFontColorId,
                              const Ui::TextStyle& labelStyle) {
    auto* tab = Labelled<OutGameUITabButton>(parent, std::move(name), std::move(label), placement, labelStyle);
    // The ids are only stored here; no colour is applied while building.
    tab->filterNormalFontColorId = normalFontColorId;
    tab->filterSelectedFontColorId = selectedFontColorId;
    return tab;
}

}  // namespace Ovani::OutGame::Widgets
