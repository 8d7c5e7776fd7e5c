/*
 * Builds the title screens' buttons and gives a bare dialog node the parts that its controller
 * works with. SetUpTitleDialog creates the nodes first, then hands the references to the dialog,
 * and calls Initialize last, because Initialize reads them.
 */
#include "app/ui/dialog/TitleWidgetFactory.h"

#include "app/ui/ButtonFactory.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

TitleUICommonButton* CreateTitleButton(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 pos,
                                       Engine::Vector2 size) {
    return CreateAnimatedButton<TitleUICommonButton>(parent, name, pos, size);
}

void SetUpTitleDialog(TitleBaseDialogController& dialog, Engine::Color guardColor, float inSeconds, float outSeconds) {
    Engine::SceneObject* root = dialog.sceneObject();
    auto* group = root->GetComponent<Engine::CanvasGroup>();
    // A canvas group already on the node is kept, with its settings.
    if (!group) group = root->AddComponent<Engine::CanvasGroup>();
    Engine::SceneObject* guardNode = root->CreateChild("TouchGuard");
    // Anchors at 0 and 1 with no size delta stretch the guard over the whole root, whatever its
    // size.
    guardNode->rectTransform()->set_anchorMin({0, 0});
    guardNode->rectTransform()->set_anchorMax({1, 1});
    guardNode->rectTransform()->set_sizeDelta({0, 0});
    auto* guard = guardNode->AddComponent<Engine::Image>();
    guard->set_color(guardColor);
    Engine::SceneObject* contents = root->CreateChild("Contents");
    contents->rectTransform()->set_anchorMin({0, 0});
    contents->rectTransform()->set_anchorMax({1, 1});
    contents->rectTransform()->set_sizeDelta({0, 0});
    auto* anim = contents->AddComponent<Engine::Animation>();
    anim->playAutomatically = false;
    anim->AddClip(std::make_shared<Engine::AnimationClip>(dialog.inAnimationName, inSeconds), dialog.inAnimationName);
    anim->AddClip(std::make_shared<Engine::AnimationClip>(dialog.outAnimationName, outSeconds), dialog.outAnimationName);
    dialog.canvasGroup = group;
    dialog.touchGuard = guard;
    dialog.contentsAnimation = anim;
    // Initialize takes the shown guard colour from the image, so the colour and the three
    // references must be set by now.
    dialog.Initialize();
}

}  // namespace Ovani
