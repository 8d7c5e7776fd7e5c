#pragma once
// Builds the animated buttons as the scene editor lays them out: a node named for the scripted
// player to tap, its image as the hit area, an animator with the buttons' triggers, and the
// pointer triggers on the node itself.
#include <memory>
#include <string>

#include "app/ui/PointerTriggerButton.h"
#include "app/ui/UICommonButton.h"
#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

// An animator controller with the trigger parameters "Normal", "Disabled", "Highlighted",
// "Highlighted_Out" and "Pressed".
std::shared_ptr<Engine::RuntimeAnimatorController> MakeButtonAnimatorController();

// Gives an image node an animator and wires the button to it (the image is the hit area).
void WireAnimatedButton(PointerTriggerButton& button, Engine::Image& hitArea);

// Adds a node `name` under parent at pos (anchored in the middle), of the given size, with an
// image as its hit area; the caller adds the button component and wires it.
Engine::Image* CreateButtonNode(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 pos,
                                Engine::Vector2 size);

// A button node of type B (a PointerTriggerButton) built by CreateButtonNode and wired.
template <class B>
B* CreateAnimatedButton(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 pos,
                        Engine::Vector2 size) {
    Engine::Image* hit = CreateButtonNode(parent, name, pos, size);
    auto* button = hit->sceneObject()->template AddComponent<B>();
    WireAnimatedButton(*button, *hit);
    return button;
}

UICommonButton* CreateCommonButton(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 pos,
                                   Engine::Vector2 size);

}  // namespace Ovani
