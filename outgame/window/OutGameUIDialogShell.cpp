/*
 * Builds the dialog window's shell in code: a dimmed background, a frame with header, content root
 * and footer, and three button templates. The parts are stored in the shell's fields as they are
 * made, so the window works through those references. The title starts empty and the footer row
 * without buttons.
 */
#include "outgame/window/OutGameUIDialogShell.h"

#include "app/ui/UiKit.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Layout.h"
#include "outgame/window/OutGameUIDialogWindow.h"
#include "outgame/window/OutGameUIWidgetKit.h"

namespace Ovani::OutGame {

namespace {

namespace L = DialogShellLayout;
namespace Names = DialogShellNames;

// Starts visible and blocking. The root, the background and the frame each get one, so the dim and
// the frame can fade apart while the root's group governs both.
Engine::CanvasGroup* Group(Engine::SceneObject* node) {
    auto* group = node->AddComponent<Engine::CanvasGroup>();
    Ui::SetLayer(group, 1.0f, true);
    return group;
}

// A band across the frame's top or bottom edge.
Ui::Placement Band(float edge, float height) {
    // Anchors and pivot share the same edge, so the band grows inwards: edge 1 hangs down from the
    // top, edge 0 rises from the bottom. The anchors span the full width, so a width of 0 means
    // exactly as wide as the frame.
    Ui::Placement p;
    p.anchorMin = {0.0f, edge};
    p.anchorMax = {1.0f, edge};
    p.pivot = {0.5f, edge};
    p.size = {0.0f, height};
    return p;
}

OutGameUITextButton* Template(Engine::SceneObject* holder, const char* name, Engine::Color face) {
    const Engine::Vector2 size{340, 110};
    auto* button = Widgets::TextButton(holder, name, "", Ui::Box({0, 0}, size), Ui::Centred(40));
    if (auto* image = button->sceneObject()->GetComponent<Engine::Image>()) image->set_color(face);
    // The footer's row lays its buttons out at this size.
    auto* element = button->sceneObject()->AddComponent<Engine::LayoutElement>();
    element->set_preferredWidth(size.x);
    element->set_preferredHeight(size.y);
    return button;
}

}  // namespace

Engine::SceneObject* BuildDialogShell(Engine::Scene& scene) {
    Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene, "OutGameUIDialogWindow");
    Ui::Place(*root, Ui::Fill());
    auto* shell = root->AddComponent<OutGameUIDialogWindow>();
    shell->canvasGroup = Group(root);

    Engine::SceneObject* dim = Ui::Picture(root, "BackGround", Ui::Fill(), Engine::Color(0, 0, 0, 0.5f))->sceneObject();
    shell->backGroundCanvasGroup = Group(dim);

    Engine::SceneObject* frame = Ui::Picture(root, Names::Frame, Ui::Box({0, 0}, {600, 400}), Engine::Color(0.97f, 0.96f, 0.92f, 1))
                                     ->sceneObject();
    shell->dialogBaseRect = frame->rectTransform();
    shell->baseCanvasGroup = Group(frame);
    shell->viewHorizontalMargin = L::HorizontalMargin;
    auto show = Ui::Clip("DialogIn", L::ShowSeconds);
    auto hide = Ui::Clip("DialogOut", L::HideSeconds);
    shell->windowAnimation = Ui::ClipPlayer(frame, {show, hide});
    // The names are read from the clips themselves, so renaming a clip above cannot leave the
    // shell asking for one its player lacks.
    shell->ShowAnimationName = show->name();
    shell->HideAnimationName = hide->name();

    Engine::SceneObject* header = Ui::Picture(frame, "Header", Band(1.0f, L::HeaderHeight), Engine::Color(0.25f, 0.45f, 0.8f, 1))
                                      ->sceneObject();
    shell->headerRect = header->rectTransform();
    shell->titleText = Ui::Label(header, Names::Title, "", Ui::Fill(), Ui::Centred(44));

    Engine::SceneObject* footer = Ui::Node(frame, Names::Footer, Band(0.0f, L::FooterHeight));
    shell->footerRect = footer->rectTransform();
    auto* row = footer->AddComponent<Engine::HorizontalLayoutGroup>();
    row->set_childAlignment(Engine::TextAnchor::MiddleCenter);
    row->set_spacing(40.0f);
    // The row only positions the buttons and keeps their own size: two of them take 340 + 40 + 340
    // = 720, centred.
    row->set_childControlWidth(false);
    row->set_childControlHeight(false);
    row->set_childForceExpandWidth(false);
    row->set_childForceExpandHeight(false);

    // The content sits between the header and the footer.
    Engine::SceneObject* viewRoot = Ui::Node(frame, Names::ViewRoot, Ui::Box({0, (L::FooterHeight - L::HeaderHeight) / 2.0f}, {0, 0}));
    // The offset is the middle of the space between the bands. With a footer of 140 and a header
    // of 100, say, it is 20 above the frame's centre, whatever the frame's height.
    shell->viewRootRect = viewRoot->rectTransform();
    shell->viewRoot = viewRoot;

    Engine::SceneObject* templates = Ui::Node(root, "ButtonTemplates");
    shell->positiveButtonOriginal = Template(templates, Names::PositiveButton, Engine::Color(0.95f, 0.55f, 0.2f, 1));
    shell->negativeButtonOriginal = Template(templates, Names::NegativeButton, Engine::Color(0.55f, 0.55f, 0.6f, 1));
    shell->commonButtonOriginal = Template(templates, Names::CommonButton, Engine::Color(0.3f, 0.5f, 0.85f, 1));
    // Switching off the holder hides all three templates at once, while the shell's references to
    // them stay usable.
    templates->SetActive(false);
    return root;
}

}  // namespace Ovani::OutGame
