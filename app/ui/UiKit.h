#pragma once
// The screen kit: what every screen builder makes its objects with, as the scene editor would
// lay them out. A screen is a tree of named nodes, each placed in its parent (filling it, or a
// box about a point of it) and given the components it needs; the names scripted players and
// tests find controls by are the screen's own `Names` constants. A builder reads top-down:
//
//     Engine::SceneObject* root = Ui::ScreenCanvas(scene, "TitleUI");
//     Engine::SceneObject* main = Ui::Node(root, "TitleMainView");
//     auto* menu = Ui::Button<TitleUICommonButton>(main, Names::MenuButton, "MENU", Ui::Box({430, 860}, {320, 110}));
//     Ui::Label(main, Names::VersionText, "", Ui::Box({0, -880}, {900, 60}));
//
// Dialogs on the title's dialog base are built with app/ui/dialog/DialogKit.h.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/ui/PointerTriggerButton.h"
#include "engine/anim/Animation.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Ovani::Ui {

// Where a node sits in its parent's rectangle: its anchors, pivot, offset from the anchors and
// size beyond them (the rect transform's own terms). The default fills the parent.
struct Placement {
    Engine::Vector2 anchorMin{0.0f, 0.0f};
    Engine::Vector2 anchorMax{1.0f, 1.0f};
    Engine::Vector2 pivot{0.5f, 0.5f};
    Engine::Vector2 position{0.0f, 0.0f};
    Engine::Vector2 size{0.0f, 0.0f};

    // The same placement turning about another point of itself.
    Placement Pivot(Engine::Vector2 value) const;
    // The same placement with both anchors at this point of the parent (0..1 on each axis).
    Placement Anchor(Engine::Vector2 point) const;
};

// The parent's whole rectangle.
inline Placement Fill() { return {}; }
// A box of `size` whose pivot lies `position` from the parent's centre.
Placement Box(Engine::Vector2 position, Engine::Vector2 size);

void Place(Engine::SceneObject& node, const Placement& placement);
// A child node `name` of parent, placed.
Engine::SceneObject* Node(Engine::SceneObject* parent, std::string name, const Placement& placement = Fill());
// A root of the scene's UI with its canvas (drawn at sortingOrder among the root canvases) and
// its canvas scaler.
Engine::SceneObject* ScreenCanvas(Engine::Scene& scene, std::string name, int sortingOrder = 0);

struct TextStyle {
    int fontSize = 32;
    Engine::TextAnchor alignment = Engine::TextAnchor::UpperLeft;
};
inline constexpr TextStyle Centred(int fontSize = 32) { return {fontSize, Engine::TextAnchor::MiddleCenter}; }

// A text node; labels never take touches.
Engine::Text* Label(Engine::SceneObject* parent, std::string name, std::string text, const Placement& placement = Fill(),
                    const TextStyle& style = {});
// An image node; a transparent one is a hit area or a dimmer.
Engine::Image* Picture(Engine::SceneObject* parent, std::string name, const Placement& placement = Fill(),
                       Engine::Color color = Engine::Color(1, 1, 1, 1));

// A canvas-group layer: its alpha, and whether it takes touches (and input focus) at all.
void SetLayer(Engine::CanvasGroup* group, float alpha, bool blocks);

// A clip of this length (seconds); clips only time the waits of the screens headless.
std::shared_ptr<Engine::AnimationClip> Clip(std::string name, float seconds, bool loop = false);
// A clip player that starts nothing by itself, holding the clips under their own names; the
// default clip (Play()) is `defaultClip` when given.
Engine::Animation* ClipPlayer(Engine::SceneObject* node, const std::vector<std::shared_ptr<Engine::AnimationClip>>& clips = {},
                              std::shared_ptr<Engine::AnimationClip> defaultClip = nullptr);

// ----- buttons -----

// An animator controller with the buttons' trigger parameters "Normal", "Disabled",
// "Highlighted", "Highlighted_Out" and "Pressed".
std::shared_ptr<Engine::RuntimeAnimatorController> MakeButtonAnimatorController();
// Gives the hit area's node an animator (unless it has one) and wires the button to both.
void WireAnimatedButton(PointerTriggerButton& button, Engine::Image& hitArea);

// A button node `name`: its image is the hit area; an animated button (a PointerTriggerButton)
// gets the buttons' animator, an engine button its target graphic. A non-empty label is a
// centred "Label" text over the whole button.
template <class B>
B* Button(Engine::SceneObject* parent, std::string name, std::string label, const Placement& placement,
          const TextStyle& labelStyle = Centred()) {
    Engine::Image* hit = Picture(parent, std::move(name), placement);
    Engine::SceneObject* node = hit->sceneObject();
    auto* button = node->template AddComponent<B>();
    if constexpr (std::is_base_of_v<PointerTriggerButton, B>) {
        WireAnimatedButton(*button, *hit);
    } else {
        static_assert(std::is_base_of_v<Engine::Selectable, B>, "a button is a PointerTriggerButton or a Selectable");
        button->targetGraphic = Engine::Ref<Engine::Graphic>(hit);
    }
    if (!label.empty()) Label(node, "Label", std::move(label), Fill(), labelStyle);
    return button;
}

}  // namespace Ovani::Ui
