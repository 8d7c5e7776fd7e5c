/*
 * Builds the out-game screen in code: one canvas whose layers are created from back to front, with
 * the nodes and canvas groups the manager works on stored in its fields. RegisterOutGameScene is
 * the way in: it registers the table reader, the shell and bar templates and the scene port, then
 * the builder that the scene manager runs under the scene's name. The builder makes only the
 * layers and their empty roots; window shells come from the templates.
 */
#include "outgame/window/OutGameScene.h"

#include <memory>
#include <string>

#include "app/ports/OutGameScene.h"
#include "app/ports/RoomConnection.h"
#include "app/scene/TransitionManager.h"
#include "app/ui/UiKit.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "outgame/window/OutGameCardAttributeTable.h"
#include "outgame/window/OutGameResourceLoader.h"
#include "outgame/window/OutGameTempoAnimationManager.h"
#include "outgame/window/OutGameUIBackgroundManager.h"
#include "outgame/window/OutGameUIBarTemplates.h"
#include "outgame/window/OutGameUIDialogShell.h"
#include "outgame/window/OutGameUIFade.h"
#include "outgame/window/OutGameUIFrameWindow.h"
#include "outgame/window/OutGameUIManager.h"
#include "outgame/window/OutGameUIModalWindow.h"
#include "outgame/window/OutGameUIProductionWindow.h"
#include "outgame/window/OutGameUISimpleTextDialogWindowView.h"

namespace Ovani::OutGame {

namespace {

// The body between header and footer, in canvas units.
constexpr float kHeaderHeight = 140.0f;
constexpr float kFooterHeight = 170.0f;

// The defaults make a layer that is visible and takes touches; callers pass 0 and false for what
// must start hidden and let input through.
Engine::CanvasGroup* Group(Engine::SceneObject* node, float alpha = 1.0f, bool blocks = true) {
    auto* group = node->AddComponent<Engine::CanvasGroup>();
    Ui::SetLayer(group, alpha, blocks);
    return group;
}

// A layer's live root and its canvas group.
Engine::SceneObject* LiveRoot(Engine::SceneObject* parent, const char* name, Engine::Ref<Engine::CanvasGroup>& group) {
    Engine::SceneObject* root = Ui::Node(parent, name);
    // The group goes into the caller's field through the reference while the node is returned, so
    // one call fills both halves of a live layer.
    group = Engine::Ref<Engine::CanvasGroup>(Group(root));
    return root;
}

Engine::Ref<Engine::SceneObject> R(Engine::SceneObject* node) { return Engine::Ref<Engine::SceneObject>(node); }

// Starts the view invisible and letting input through, so a newly built background covers nothing
// until it is switched to. The 0.2 second fade is passed both in the list and as the default clip,
// because ShowAnimation calls Play() without naming a clip. View needs canvasGroup and
// fadeAnimation fields.
template <class View>
View* Faded(Engine::SceneObject* node) {
    auto* view = node->AddComponent<View>();
    view->canvasGroup = Engine::Ref<Engine::CanvasGroup>(Group(node, 0.0f, false));
    auto fade = Ui::Clip("BackgroundFadeIn", 0.2f);
    view->fadeAnimation = Engine::Ref<Engine::Animation>(Ui::ClipPlayer(node, {fade}, fade));
    return view;
}

OutGameUIBackgroundView* BackgroundView(Engine::SceneObject* parent, std::string name, Engine::Color color) {
    return Faded<OutGameUIBackgroundView>(Ui::Picture(parent, std::move(name), Ui::Fill(), color)->sceneObject());
}

// The 3D home scene's picture over the whole background.
OutGameUIHomeBackgroundView* HomeBackgroundView(Engine::SceneObject* parent) {
    Engine::SceneObject* node = Ui::Node(parent, "HomeBackground");
    auto* image = node->AddComponent<Engine::RawImage>();
    auto* view = Faded<OutGameUIHomeBackgroundView>(node);
    view->rawImage = Engine::Ref<Engine::RawImage>(image);
    return view;
}

// The strip's clock at the right and the battery beside it, drawn over the strip's colour.
StatusBarView* BuildStatusBar(Engine::SceneObject* status) {
    auto* bar = status->AddComponent<StatusBarView>();
    bar->rectTransform = status->rectTransform();
    bar->backImage = status->AddComponent<Engine::Image>();
    // The strip does not block raycasts, so touches on it reach the layers beneath.
    bar->canvasGroup = Group(status, 1.0f, false);
    Engine::Text* clock = Ui::Label(status, "TimeText", "", Ui::Box({-170, 0}, {120, 30}).Anchor({1.0f, 0.5f}), Ui::Centred(24));
    clock->set_color(Engine::Color(1, 1, 1, 1));
    bar->timeText = clock;
    // Frame and gauge share this placement; the gauge is created second and covers the frame, so
    // the grey shows where its fill falls short.
    const Ui::Placement battery = Ui::Box({-70, 0}, {60, 22}).Anchor({1.0f, 0.5f});
    Ui::Picture(status, "BatteryFrame", battery, Engine::Color(0.4f, 0.4f, 0.4f, 1))->raycastTarget = false;
    Engine::Image* gauge = Ui::Picture(status, "BatteryGauge", battery);
    gauge->type = Engine::ImageType::Filled;
    gauge->fillMethod = Engine::FillMethod::Horizontal;
    gauge->raycastTarget = false;
    bar->batteryGaugeImage = gauge;
    Engine::Image* charge = Ui::Picture(status, "BatteryCharge", Ui::Box({-30, 0}, {14, 22}).Anchor({1.0f, 0.5f}), Engine::Color(1, 0.9f, 0.2f, 1));
    charge->raycastTarget = false;
    charge->set_enabled(false);
    bar->batteryChargeImage = charge;
    bar->batteryNormalColor = Engine::Color(0.4f, 0.9f, 0.4f, 1);
    bar->batteryMiddleColor = Engine::Color(0.95f, 0.8f, 0.2f, 1);
    bar->batteryLowColor = Engine::Color(0.95f, 0.3f, 0.25f, 1);
    return bar;
}

// The skeleton common to four of the shells: a root placed to fill, the shell component with its
// canvas group, and an empty ViewRoot node. Shell must have canvasGroup and viewRoot; a shell that
// needs more, like the modal with its clips, adds it to the returned component.
template <class Shell>
Shell* ShellRoot(Engine::Scene& scene, const char* name) {
    Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene, name);
    Ui::Place(*root, Ui::Fill());
    auto* shell = root->AddComponent<Shell>();
    shell->canvasGroup = Engine::Ref<Engine::CanvasGroup>(Group(root));
    shell->viewRoot = R(Ui::Node(root, "ViewRoot"));
    return shell;
}

// Registering builds nothing: each entry holds a function that makes a new object tree in the
// scene it is given. The dialog shell and the simple text view have builders of their own instead
// of ShellRoot.
void RegisterShellTemplates(Engine::Templates& templates) {
    templates.Register(ShellTemplates::Frame, [](Engine::Scene& scene) {
        return ShellRoot<OutGameUIFrameWindow>(scene, "OutGameUIFrameWindow")->sceneObject();
    });
    templates.Register(ShellTemplates::Modal, [](Engine::Scene& scene) {
        auto* shell = ShellRoot<OutGameUIModalWindow>(scene, "OutGameUIModalWindow");
        shell->inAnimationClips = {Ui::Clip("ModalIn0", 0.25f), Ui::Clip("ModalIn1", 0.25f)};
        shell->outAnimationClips = {Ui::Clip("ModalOut0", 0.2f)};
        shell->windowAnimation = Engine::Ref<Engine::Animation>(Ui::ClipPlayer(shell->sceneObject()));
        return shell->sceneObject();
    });
    templates.Register(ShellTemplates::Dialog, [](Engine::Scene& scene) { return BuildDialogShell(scene); });
    templates.Register(kSimpleTextDialogViewTemplate, [](Engine::Scene& scene) { return BuildSimpleTextDialogView(scene); });
    templates.Register(ShellTemplates::FullScreen, [](Engine::Scene& scene) {
        return ShellRoot<OutGameUIFullScreenWindow>(scene, "OutGameUIFullScreenWindow")->sceneObject();
    });
    templates.Register(ShellTemplates::Production, [](Engine::Scene& scene) {
        return ShellRoot<OutGameUIProductionWindow>(scene, "OutGameUIProductionWindow")->sceneObject();
    });
}

class OutGameScenePort final : public IOutGameScene {
public:
    // Looks the manager up at each call, so the port can be provided before the scene exists;
    // false means there was no manager to dispose.
    bool DisposeUI() override {
        auto* manager = OutGameUIManager::Instance();
        if (!manager) return false;
        manager->Dispose();
        return true;
    }
};

}  // namespace

void OutGameScene::Awake() {
    if (auto* room = Engine::World::Current().FindOptional<IRoomConnection>()) room->Disconnect();
}

void OutGameScene::ChangeScene() {
    if (auto* transitions = TransitionManager::Instance()) transitions->TransitionOutGameScene();
}

// Later siblings draw over earlier ones, so the order of the nodes created on the canvas decides
// what covers what: backgrounds, safe area, full-screen, dialogs, productions, status bar,
// tutorial, fade. Moving a block changes that stacking. Within an area the stash root comes before
// the live root for the same reason.
OutGameUIManager* BuildOutGameScene(Engine::Scene& scene) {
    Engine::SceneObject* canvas = Ui::ScreenCanvas(scene, "OutGameUI");
    Engine::SceneObject* host = Engine::SceneObject::Create(scene, "OutGameUIManager");
    auto* manager = host->AddComponent<OutGameUIManager>();
    auto* loader = host->AddComponent<OutGameResourceLoader>();
    loader->resourceTableReference = Engine::AssetReference(kOutGameResourceTableKey);
    host->AddComponent<OutGameTempoAnimationManager>();
    manager->canvasScaler = Engine::Ref<Engine::CanvasScaler>(canvas->GetComponent<Engine::CanvasScaler>());

    // Backgrounds first (drawn below everything), then the safe area with its layers.
    Engine::SceneObject* backgrounds = Ui::Node(canvas, "Background");
    auto* bg = host->AddComponent<OutGameUIBackgroundManager>();
    bg->displayRoot = Engine::Ref<Engine::CanvasGroup>(Group(backgrounds));
    bg->homeBackgroundView = Engine::Ref<OutGameUIHomeBackgroundView>(HomeBackgroundView(backgrounds));
    // Colours and names pair up by index, and ShowCommonBackground derives that index from the
    // type: type 3, Gacha, takes entry 2. The two arrays and the loop's count of 6 have to change
    // together.
    const Engine::Color common[] = {{0.85f, 0.80f, 0.70f, 1}, {0.30f, 0.45f, 0.65f, 1}, {0.55f, 0.30f, 0.60f, 1},
                                    {0.35f, 0.55f, 0.35f, 1}, {0.75f, 0.55f, 0.25f, 1}, {0.20f, 0.20f, 0.30f, 1}};
    const char* commonNames[] = {"HomeCommon", "CardCommon", "GachaCommon", "StoryCommon", "ShopCommon", "ResultCommon"};
    for (int i = 0; i < 6; ++i) {
        bg->commonBackgroundViews.emplace_back(BackgroundView(backgrounds, std::string("Background") + commonNames[i], common[i]));
    }
    manager->backgroundManager = Engine::Ref<OutGameUIBackgroundManager>(bg);
    // This node is also the parent handed to AddHome3dScene further down, so it has to be set
    // before that call.
    manager->homeBg3dLocator = R(Ui::Node(backgrounds, "HomeBg3dLocator"));
    manager->gacha3dLocator = R(Ui::Node(canvas, "Gacha3dLocator"));
    manager->homeAdv3dLocator = R(Ui::Node(canvas, "HomeAdv3dLocator"));

    Engine::SceneObject* safeArea = Ui::Node(canvas, "SafeArea");
    manager->safeAreaRectTransform = R(safeArea);
    // Parked shells sit below every live root, invisible.
    manager->modalWindowStashRoot = R(Ui::Node(safeArea, "ModalWindowStashRoot"));
    Engine::SceneObject* body = Ui::Node(safeArea, "Body");
    // Insets the body by the two bars: the bottom edge moves up 170 and the top edge down 140, so
    // a body stretched over a safe area 1000 units high keeps 690 for windows.
    body->rectTransform()->set_offsetMin({0.0f, kFooterHeight});
    body->rectTransform()->set_offsetMax({0.0f, -kHeaderHeight});
    manager->bodyRectTransform = R(body);
    manager->frameWindowRoot = R(LiveRoot(body, "FrameWindowRoot", manager->frameWindowRootCanvasGroup));
    // Created after the frame root, so modals cover frames; header and footer follow the body and
    // lie over both.
    manager->modalWindowRoot = R(LiveRoot(body, "ModalWindowRoot", manager->modalWindowRootCanvasGroup));
    // Anchored to both top corners with the pivot on the top edge, so the header spans the width
    // and hangs down by its height. The footer mirrors this at the bottom.
    Engine::SceneObject* header = Ui::Node(safeArea, "HeaderRoot", Ui::Placement{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kHeaderHeight}});
    manager->headerRoot = R(header);
    manager->headerRootCanvasGroup = Engine::Ref<Engine::CanvasGroup>(Group(header));
    Engine::SceneObject* footer = Ui::Node(safeArea, "FooterRoot", Ui::Placement{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kFooterHeight}});
    manager->footerRoot = R(footer);
    manager->footerRootCanvasGroup = Engine::Ref<Engine::CanvasGroup>(Group(footer));

    // A child of the canvas and not of the safe area, so its windows are free of the safe area's
    // limits and cover the header and footer.
    Engine::SceneObject* fullScreen = Ui::Node(canvas, "FullScreenArea");
    manager->fullScreenRectTransform = R(fullScreen);
    manager->fullScreenWindowStashRoot = R(Ui::Node(fullScreen, "FullScreenWindowStashRoot"));
    manager->fullScreenWindowRoot = R(LiveRoot(fullScreen, "FullScreenWindowRoot", manager->fullScreenWindowRootCanvasGroup));
    Engine::SceneObject* dialogs = Ui::Node(canvas, "DialogArea");
    manager->dialogRectTransform = R(dialogs);
    manager->dialogWindowStashRoot = R(Ui::Node(dialogs, "DialogWindowStashRoot"));
    manager->dialogWindowRoot = R(LiveRoot(dialogs, "DialogWindowRoot", manager->dialogWindowRootCanvasGroup));
    Engine::SceneObject* productions = Ui::Node(canvas, "ProductionArea");
    manager->productionRectTransform = R(productions);
    manager->productionWindowStashRoot = R(Ui::Node(productions, "ProductionWindowStashRoot"));
    manager->productionWindowRoot = R(LiveRoot(productions, "ProductionWindowRoot", manager->productionWindowRootCanvasGroup));

    Engine::SceneObject* status = Ui::Node(canvas, "StatusBar", Ui::Placement{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 32}});
    manager->statusBar = Engine::Ref<StatusBarView>(BuildStatusBar(status));

    Engine::SceneObject* tutorial = Ui::Node(canvas, "OutGameTutorial");
    // The last node on the canvas, so its black can cover the other layers; alpha 0 without
    // blocking raycasts keeps it out of the way until a fade runs.
    Engine::SceneObject* fadeNode = Ui::Picture(canvas, "CommonUIFade", Ui::Fill(), Engine::Color(0, 0, 0, 1))->sceneObject();
    auto* fade = fadeNode->AddComponent<OutGameUIFade>();
    fade->_canvasGroup = Engine::Ref<Engine::CanvasGroup>(Group(fadeNode, 0.0f, false));
    fade->_defaultDuration = 0.3f;
    manager->commonUIFade = Engine::Ref<OutGameUIFade>(fade);
    manager->startFrameType = OutGameUIFrameType::Home;

    // The parts the screens above own: the tutorial overlay and the 3D home scene.
    if (auto* frames = Engine::World::Current().FindOptional<IOutGameFrameFactory>()) {
        // The factory is optional: without one, the tutorial and home scene references stay empty,
        // and the background manager checks homeScene before each use.
        manager->tutorialManager = Engine::Ref<OutGameTutorialOverlay>(frames->AddTutorialOverlay(tutorial));
        bg->homeScene = Engine::Ref<OutGameHome3dScene>(frames->AddHome3dScene(manager->homeBg3dLocator.get()));
    }
    Engine::SceneObject::Create(scene, kOutGameSceneName)->AddComponent<OutGameScene>();
    return manager;
}

// The factories, templates and scene manager are fetched from the world here, so they must have
// been provided before this runs. The layout itself is made only when the scene manager calls the
// registered builder.
void RegisterOutGameScene(Engine::World& world) {
    RegisterOutGameResourceTable(world.Get<Engine::DataAssetFactories>());
    RegisterShellTemplates(world.Get<Engine::Templates>());
    RegisterBarTemplates(world.Get<Engine::Templates>());
    world.Provide<IOutGameScene>(std::make_shared<OutGameScenePort>());
    ProvideCardAttributeTable(world);
    world.Get<Engine::SceneManager>().RegisterScene(kOutGameSceneName, [](Engine::Scene& scene) { BuildOutGameScene(scene); });
}

}  // namespace Ovani::OutGame
