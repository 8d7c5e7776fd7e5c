/*
 * Builds screen nodes from a parent, a name and a Placement. Node is the common step: it creates
 * the child and has Place copy the placement to its rect transform, and Label and Picture add
 * their component on top. The other functions set up canvases, layer state, animation clips and
 * the animator wiring that the Button template uses.
 */
#include "app/ui/UiKit.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Ui {

// Changes a copy, so calls can be chained on a temporary, as in Box(position, size).Pivot(value).
Placement Placement::Pivot(Engine::Vector2 value) const {
    Placement p = *this;
    p.pivot = value;
    return p;
}

// With both anchors on one point, size is the node's own size; with anchors spread over the
// parent, it is added to the parent's. A width of 320 in a Box is 320 units wide, while a width of
// -40 on Fill() makes the node 40 narrower than its parent.
Placement Placement::Anchor(Engine::Vector2 point) const {
    Placement p = *this;
    p.anchorMin = point;
    p.anchorMax = point;
    return p;
}

Placement Box(Engine::Vector2 position, Engine::Vector2 size) {
    Placement p;
    p.anchorMin = {0.5f, 0.5f};
    p.anchorMax = {0.5f, 0.5f};
    p.position = position;
    p.size = size;
    return p;
}

void Place(Engine::SceneObject& node, const Placement& placement) {
    Engine::RectTransform* rect = node.rectTransform();
    // A node without a rect transform has nothing to place and is left as it is.
    if (!rect) return;
    rect->set_anchorMin(placement.anchorMin);
    rect->set_anchorMax(placement.anchorMax);
    rect->set_pivot(placement.pivot);
    rect->set_sizeDelta(placement.size);
    rect->set_anchoredPosition(placement.position);
}

Engine::SceneObject* Node(Engine::SceneObject* parent, std::string name, const Placement& placement) {
    Engine::SceneObject* node = parent->CreateChild(std::move(name));
    Place(*node, placement);
    return node;
}

Engine::SceneObject* ScreenCanvas(Engine::Scene& scene, std::string name, int sortingOrder) {
    Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene, std::move(name));
    root->AddComponent<Engine::Canvas>()->sortingOrder = sortingOrder;
    root->AddComponent<Engine::CanvasScaler>();
    return root;
}

Engine::Text* Label(Engine::SceneObject* parent, std::string name, std::string text, const Placement& placement,
                    const TextStyle& style) {
    auto* label = Node(parent, std::move(name), placement)->AddComponent<Engine::Text>();
    label->set_text(std::move(text));
    label->fontSize = style.fontSize;
    label->alignment = style.alignment;
    // A button's label covers the whole button, so as a raycast target it would take the touches
    // meant for the hit area beneath it.
    label->raycastTarget = false;
    return label;
}

Engine::Image* Picture(Engine::SceneObject* parent, std::string name, const Placement& placement, Engine::Color color) {
    auto* image = Node(parent, std::move(name), placement)->AddComponent<Engine::Image>();
    image->set_color(color);
    return image;
}

// A null group is ignored. Neither value is derived from the other, so a caller that hides a layer
// with alpha 0 must also pass false for blocks to let touches through.
void SetLayer(Engine::CanvasGroup* group, float alpha, bool blocks) {
    if (!group) return;
    group->set_alpha(alpha);
    group->set_blocksRaycasts(blocks);
    group->set_interactable(blocks);
}

std::shared_ptr<Engine::AnimationClip> Clip(std::string name, float seconds, bool loop) {
    return std::make_shared<Engine::AnimationClip>(std::move(name), seconds, loop);
}

Engine::Animation* ClipPlayer(Engine::SceneObject* node, const std::vector<std::shared_ptr<Engine::AnimationClip>>& clips,
                              std::shared_ptr<Engine::AnimationClip> defaultClip) {
    auto* animation = node->AddComponent<Engine::Animation>();
    animation->playAutomatically = false;
    // The default clip is also added under its own name, so it can be played by name without being
    // listed in clips.
    if (defaultClip) {
        animation->clip = defaultClip;
        animation->AddClip(defaultClip, defaultClip->name());
    }
    for (const auto& clip : clips) animation->AddClip(clip, clip->name());
    return animation;
}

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
    // Only a newly added animator is given a controller. One that is already there keeps its own,
    // which must then have the trigger names the buttons set.
    if (!animator) {
        animator = node->AddComponent<Engine::Animator>();
        animator->set_runtimeAnimatorController(MakeButtonAnimatorController());
    }
    button.animator = animator;
    button.raycastDetector = &hitArea;
}

}  // namespace Ovani::Ui
