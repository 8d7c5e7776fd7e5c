/*
 * Builds the system overlays in code: the one- and two-button dialogs, the back-key screen and the
 * two managers that stay alive across scene loads. Register stores builder functions under keys,
 * and each call of one creates a new object tree in the scene it is given. The Create functions
 * build their manager at once and fill in its references before returning it. LinkLoadingWindows
 * connects the loading windows to the back-key manager through callbacks, so neither needs to hold
 * the other.
 */
#include "app/system/SystemUiTemplates.h"

#include <memory>

#include "app/system/backkey/BackKeyActionManager.h"
#include "app/system/dialog/SystemDialogController.h"
#include "app/system/dialog/SystemDialogManager.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "app/ui/UICommonButton.h"
#include "app/ui/UiKit.h"
#include "assets/assetsystem/AssetInstanceController.h"
#include "engine/anim/Animation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Ovani {

namespace {

using Ui::Box;
using Ui::Fill;

UICommonButton* MakeButton(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 pos,
                           const std::string& label) {
    auto* button = Ui::Button<UICommonButton>(parent, name, label, Box(pos, {320, 110}), Ui::Centred(36));
    // The image is used without a null check, so the object made by Ui::Button has to carry an
    // Image.
    button->sceneObject()->GetComponent<Engine::Image>()->set_sprite(
        Engine::MakeSprite("system_button", {320, 110}, Engine::Color(0.25f, 0.55f, 0.9f, 1)));
    return button;
}

Engine::Text* Label(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 pos, Engine::Vector2 size,
                    const std::string& text, int fontSize) {
    return Ui::Label(parent, name, text, Box(pos, size), Ui::Centred(fontSize));
}

// The frame both dialogs share; OK alone sits in the middle, with Cancel it moves right.
template <class Dialog>
Dialog* BuildDialog(Engine::Scene& scene, const std::string& name, bool withCancel) {
    // The dimming image and the canvas group sit on the root while the clips play on Contents, so
    // the group spans the whole dialog and the dimming is not on the animated object.
    Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene, name);
    Ui::Place(*root, Fill());
    auto* group = root->AddComponent<Engine::CanvasGroup>();
    auto* dim = root->AddComponent<Engine::Image>();
    dim->set_color(Engine::Color(0, 0, 0, 0.5f));
    Engine::SceneObject* contents = Ui::Node(root, "Contents");
    auto* animation = Ui::ClipPlayer(contents, {Ui::Clip("In", SystemUiTemplates::DialogInLength),
                                                Ui::Clip("Out", SystemUiTemplates::DialogOutLength)});
    Engine::Image* frameImage = Ui::Picture(contents, "Frame", Box({0, 0}, {860, 560}));
    frameImage->set_sprite(Engine::MakeSprite("system_dialog_frame", {860, 560}, Engine::Color(0.95f, 0.95f, 0.95f, 1)));
    Engine::SceneObject* frame = frameImage->sceneObject();

    auto* dialog = root->AddComponent<Dialog>();
    dialog->canvasGroup = Engine::Ref(group);
    dialog->contentsAnimation = Engine::Ref(animation);
    // Title and message start empty; whoever creates the dialog supplies the words, as the
    // back-key screen does with SetText.
    dialog->titleText = Engine::Ref(Label(frame, "Title", {0, 200}, {800, 80}, "", 44));
    dialog->messageText = Engine::Ref(Label(frame, "Message", {0, 40}, {800, 220}, "", 36));
    // With centres at 190 and -190 and a width of 320, the two buttons leave a gap of 60 and end
    // at 350, inside the frame's half width of 430.
    dialog->okButton = Engine::Ref(MakeButton(frame, "OkButton", {withCancel ? 190.0f : 0.0f, -190}, "OK"));
    // The dialog type decides whether Cancel exists, while withCancel only shifts OK, so callers
    // must keep the two in step. The discarded branch also lets the one-button controller do
    // without a cancelButton member.
    if constexpr (std::is_same_v<Dialog, SystemTwoButtonDialogController>) {
        dialog->cancelButton = Engine::Ref(MakeButton(frame, "CancelButton", {-190, -190}, "キャンセル"));
    }
    return dialog;
}

// Makes a fully transparent detector that starts disabled; the component given the reference has
// to enable it when input is to be caught.
Framework::UI::RaycastDetector* Guard(Engine::SceneObject* parent) {
    auto* guard = Ui::Node(parent, "ScreenGuard")->AddComponent<Framework::UI::RaycastDetector>();
    guard->set_color(Engine::Color(0, 0, 0, 0));
    guard->set_enabled(false);
    return guard;
}

Engine::SceneObject* BuildBackKeyRoot(Engine::Scene& scene) {
    Engine::SceneObject* root = Ui::ScreenCanvas(scene, "BackKeyRoot", 900);
    auto* backKeyRoot = root->AddComponent<Ovani::BackKeyRoot>();
    backKeyRoot->canvasScaler = Engine::Ref(root->GetComponent<Engine::CanvasScaler>());
    backKeyRoot->screenGuard = Engine::Ref(Guard(root));

    auto place = [&](const char* name, const char* title, const char* message) {
        // BuildDialog creates an object of its own in the scene, so the dialog is moved under this
        // canvas afterwards. Both questions are built with the screen and their wording is set
        // once, here.
        SystemTwoButtonDialogController* dialog = BuildDialog<SystemTwoButtonDialogController>(scene, name, true);
        dialog->sceneObject()->SetParent(root, false);
        dialog->SetText(title, message);
        return Engine::Ref(dialog);
    };
    backKeyRoot->returnTitleDialog = place("ReturnTitleDialog", "確認", "タイトルに戻りますか？");
    backKeyRoot->applicationCloseDialog = place("ApplicationCloseDialog", "確認", "アプリを終了しますか？");

    Engine::SceneObject* balloon = Ui::Node(root, "Balloon", Box({0, -700}, {700, 120}));
    auto* balloonGroup = balloon->AddComponent<Engine::CanvasGroup>();
    // The balloon is only a notice: neither its group nor its image takes part in raycasts, so
    // touches reach whatever lies behind it.
    balloonGroup->set_blocksRaycasts(false);
    balloon->AddComponent<Engine::Image>()->raycastTarget = false;
    Label(balloon, "Text", {0, 0}, {700, 120}, "今は戻ることができません", 32);
    // The clip is passed as a separate argument and the list stays empty, unlike the dialogs,
    // whose In and Out clips are both in the list.
    auto* balloonAnimation = Ui::ClipPlayer(balloon, {}, Ui::Clip("Balloon", SystemUiTemplates::BalloonLength));
    backKeyRoot->balloonCanvasGroup = Engine::Ref(balloonGroup);
    backKeyRoot->balloonAnimation = Engine::Ref(balloonAnimation);
    return root;
}

}  // namespace

// The builders capture nothing and get their scene as an argument, so they can be stored and
// called later without depending on local data.
void SystemUiTemplates::Register(Engine::Templates& templates) {
    templates.Register(OneButtonDialog, [](Engine::Scene& scene) {
        return BuildDialog<SystemOneButtonDialogController>(scene, "SystemOneButtonDialog", false)->sceneObject();
    });
    templates.Register(TwoButtonDialog, [](Engine::Scene& scene) {
        return BuildDialog<SystemTwoButtonDialogController>(scene, "SystemTwoButtonDialog", true)->sceneObject();
    });
    templates.Register(BackKeyRoot, [](Engine::Scene& scene) { return BuildBackKeyRoot(scene); });
}

SystemDialogManager* SystemUiTemplates::CreateSystemDialogManager(Engine::Scene& scene) {
    // The scope is opened before the first object is made and lasts until the function returns, so
    // it covers the field assignments as well as AddComponent.
    Engine::SceneManager::ActivationScope scope(scene.manager());
    Engine::SceneObject* root = Ui::ScreenCanvas(scene, "SystemDialogManager", 1000);
    Framework::UI::RaycastDetector* guard = Guard(root);
    // Holds the dialogs apart from the guard, which is created first and stays a sibling of this
    // node, not a parent.
    Engine::SceneObject* uiRoot = Ui::Node(root, "UIRoot");
    auto* manager = root->AddComponent<SystemDialogManager>();
    manager->uiRoot = Engine::Ref(uiRoot);
    manager->canvasScaler = Engine::Ref(root->GetComponent<Engine::CanvasScaler>());
    manager->screenGuard = Engine::Ref(guard);
    Engine::DontDestroyOnLoad(root);
    return manager;
}

BackKeyActionManager* SystemUiTemplates::CreateBackKeyActionManager(Engine::Scene& scene) {
    Engine::SceneManager::ActivationScope scope(scene.manager());
    Engine::SceneObject* root = scene.CreateObject("BackKeyActionManager");
    // Only describes the back-key screen by tag, parent and asset key; its tree is not built in
    // this function. The manager has to look it up under the same RootTag, and can do so only once
    // the list has its instance.
    auto* instances = root->AddComponent<AssetSystem::AssetInstanceController>(std::vector<AssetSystem::InstanceParameter>{
        AssetSystem::InstanceParameter(BackKeyActionManager::RootTag, root, Engine::AssetReference(BackKeyRootKey))});
    auto* manager = root->AddComponent<BackKeyActionManager>();
    // Both components share one object, so the list lives as long as the manager that refers to
    // it.
    manager->assetInstanceCtrl = Engine::Ref(instances);
    Engine::DontDestroyOnLoad(root);
    return manager;
}

void SystemUiTemplates::LinkLoadingWindows(LoadingWindowManager& loading) {
    // The manager is looked up at each call rather than captured, so the link may be made before
    // the manager exists and survives its destruction. While there is none, the call does nothing.
    loading.backKey.addInvalid = [] {
        if (BackKeyActionManager* backKey = BackKeyActionManager::Instance()) backKey->AddInvalid();
    };
    loading.backKey.removeInvalid = [] {
        if (BackKeyActionManager* backKey = BackKeyActionManager::Instance()) backKey->RemoveInvalid();
    };
}

}  // namespace Ovani
