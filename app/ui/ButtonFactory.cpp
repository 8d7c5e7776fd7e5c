/*
 * Builds animated button nodes in two steps: a child node with an image is made and sized first,
 * then a button component is pointed at that image and at an animator on the same node.
 * CreateCommonButton runs both steps through the CreateAnimatedButton template; the steps can also
 * be called separately.
 */
#include "app/ui/ButtonFactory.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace Ovani {

std::shared_ptr<Engine::RuntimeAnimatorController> MakeButtonAnimatorController() {
    auto controller = std::make_shared<Engine::RuntimeAnimatorController>();
    for (const char* name : {"Normal", "Disabled", "Highlighted", "Highlighted_Out", "Pressed"})
        controller->parameters.push_back(
            Engine::AnimatorControllerParameter::Make(name, Engine::AnimatorControllerParameterType::Trigger));
    return controller;
}

void WireAnimatedButton(PointerTriggerButton& button, Engine::Image& hitArea) {
    Engine::SceneObject* node = hitArea.sceneObject();
    auto* animator = node->GetComponent<Engine::Animator>();
    // An animator found on the node stays as it is, controller included; the controller with the
    // five triggers is built only for an animator added here, a new one for each.
    if (!animator) {
        animator = node->AddComponent<Engine::Animator>();
        animator->runtimeAnimatorController = MakeButtonAnimatorController();
    }
    button.animator = animator;
    button.raycastDetector = &hitArea;
}

Engine::Image* CreateButtonNode(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 pos,
                                Engine::Vector2 size) {
    Engine::SceneObject* node = parent->CreateChild(name);
    node->rectTransform()->set_anchoredPosition(pos);
    node->rectTransform()->set_sizeDelta(size);
    return node->AddComponent<Engine::Image>();
}

UICommonButton* CreateCommonButton(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 pos,
                                   Engine::Vector2 size) {
    return CreateAnimatedButton<UICommonButton>(parent, name, pos, size);
}

}  // namespace Ovani
