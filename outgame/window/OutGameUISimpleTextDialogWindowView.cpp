/*
 * Builds the message content as a scene object and lets the presenters change its text through the
 * view component. The label starts empty and gets its words from SetText, which does nothing while
 * bodyText is unset.
 */
#include "outgame/window/OutGameUISimpleTextDialogWindowView.h"

#include "app/ui/UiKit.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::OutGame {

void OutGameUISimpleTextDialogWindowView::SetText(const std::string& text) {
    if (Engine::Text* body = bodyText.get()) body->set_text(text);
}

Engine::SceneObject* BuildSimpleTextDialogView(Engine::Scene& scene) {
    Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene, "OutGameUISimpleTextDialogView");
    Ui::Place(*root, Ui::Box({0, 0}, {760, 360}));
    auto* view = root->AddComponent<OutGameUISimpleTextDialogWindowView>();
    view->rect = root->rectTransform();
    // The label is 60 units narrower and 40 lower than the root, which keeps the text off its
    // edges.
    Engine::Text* body = Ui::Label(root, SimpleTextDialogNames::Body, "", Ui::Box({0, 0}, {700, 320}), Ui::Centred(38));
    body->set_color(Engine::Color(0.15f, 0.15f, 0.2f, 1));
    view->bodyText = body;
    return root;
}

}  // namespace Ovani::OutGame
