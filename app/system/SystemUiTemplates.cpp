#include "app/system/SystemUiTemplates.h"

#include <memory>

#include "app/system/backkey/BackKeyActionManager.h"
#include "app/system/dialog/SystemDialogController.h"
#include "app/system/dialog/SystemDialogManager.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "app/ui/UICommonButton.h"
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

void Stretch(Engine::SceneObject* o) {
    Engine::RectTransform* rt = o->rectTransform();
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({1, 1});
    rt->set_sizeDelta({0, 0});
    rt->set_anchoredPosition({0, 0});
}

Engine::SceneObject* Box(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 pos,
                         Engine::Vector2 size) {
    Engine::SceneObject* o = parent->CreateChild(name);
    o->rectTransform()->set_anchoredPosition(pos);
    o->rectTransform()->set_sizeDelta(size);
    return o;
}

Engine::Text* Label(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 pos, Engine::Vector2 size,
                    const std::string& text, int fontSize) {
    auto* t = Box(parent, name, pos, size)->AddComponent<Engine::Text>();
    t->set_text(text);
    t->fontSize = fontSize;
    t->alignment = Engine::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

UICommonButton* MakeButton(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 pos,
                           const std::string& label) {
    Engine::SceneObject* node = Box(parent, name, pos, {320, 110});
    auto* image = node->AddComponent<Engine::Image>();
    image->set_sprite(Engine::MakeSprite("system_button", {320, 110}, Engine::Color(0.25f, 0.55f, 0.9f, 1)));
    Label(node, "Label", {0, 0}, {320, 110}, label, 36);
    auto* button = node->AddComponent<UICommonButton>();
    button->raycastDetector = Engine::Ref<Engine::Graphic>(image);
    return button;
}

std::shared_ptr<Engine::AnimationClip> Clip(const std::string& name, float length) {
    return std::make_shared<Engine::AnimationClip>(name, length, false);
}

// The frame both dialogs share; OK alone sits in the middle, with Cancel it moves right.
template <class Dialog>
Dialog* BuildDialog(Engine::Scene& scene, const std::string& name, bool withCancel) {
    Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene, name);
    Stretch(root);
    auto* group = root->AddComponent<Engine::CanvasGroup>();
    auto* dim = root->AddComponent<Engine::Image>();
    dim->set_color(Engine::Color(0, 0, 0, 0.5f));
    Engine::SceneObject* contents = root->CreateChild("Contents");
    Stretch(contents);
    auto* animation = contents->AddComponent<Engine::Animation>();
    animation->playAutomatically = false;
    animation->AddClip(Clip("In", SystemUiTemplates::DialogInLength), "In");
    animation->AddClip(Clip("Out", SystemUiTemplates::DialogOutLength), "Out");
    Engine::SceneObject* frame = Box(contents, "Frame", {0, 0}, {860, 560});
    frame->AddComponent<Engine::Image>()->set_sprite(
        Engine::MakeSprite("system_dialog_frame", {860, 560}, Engine::Color(0.95f, 0.95f, 0.95f, 1)));

    auto* dialog = root->AddComponent<Dialog>();
    dialog->canvasGroup = Engine::Ref(group);
    dialog->contentsAnimation = Engine::Ref(animation);
    dialog->titleText = Engine::Ref(Label(frame, "Title", {0, 200}, {800, 80}, "", 44));
    dialog->messageText = Engine::Ref(Label(frame, "Message", {0, 40}, {800, 220}, "", 36));
    dialog->okButton = Engine::Ref(MakeButton(frame, "OkButton", {withCancel ? 190.0f : 0.0f, -190}, "OK"));
    if constexpr (std::is_same_v<Dialog, SystemTwoButtonDialogController>) {
        dialog->cancelButton = Engine::Ref(MakeButton(frame, "CancelButton", {-190, -190}, "キャンセル"));
    }
    return dialog;
}

Engine::SceneObject* FullScreenCanvas(Engine::Scene& scene, const std::string& name, int sortingOrder) {
    Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene, name);
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    root->AddComponent<Engine::CanvasScaler>();
    return root;
}

Framework::UI::RaycastDetector* Guard(Engine::SceneObject* parent) {
    Engine::SceneObject* node = parent->CreateChild("ScreenGuard");
    Stretch(node);
    auto* guard = node->AddComponent<Framework::UI::RaycastDetector>();
    guard->set_color(Engine::Color(0, 0, 0, 0));
    guard->set_enabled(false);
    return guard;
}

Engine::SceneObject* BuildBackKeyRoot(Engine::Scene& scene) {
    Engine::SceneObject* root = FullScreenCanvas(scene, "BackKeyRoot", 900);
    auto* backKeyRoot = root->AddComponent<Ovani::BackKeyRoot>();
    backKeyRoot->canvasScaler = Engine::Ref(root->GetComponent<Engine::CanvasScaler>());
    backKeyRoot->screenGuard = Engine::Ref(Guard(root));

    auto place = [&](const char* name, const char* title, const char* message) {
        SystemTwoButtonDialogController* dialog = BuildDialog<SystemTwoButtonDialogController>(scene, name, true);
        dialog->sceneObject()->SetParent(root, false);
        dialog->SetText(title, message);
        return Engine::Ref(dialog);
    };
    backKeyRoot->returnTitleDialog = place("ReturnTitleDialog", "確認", "タイトルに戻りますか？");
    backKeyRoot->applicationCloseDialog = place("ApplicationCloseDialog", "確認", "アプリを終了しますか？");

    Engine::SceneObject* balloon = Box(root, "Balloon", {0, -700}, {700, 120});
    auto* balloonGroup = balloon->AddComponent<Engine::CanvasGroup>();
    balloonGroup->set_blocksRaycasts(false);
    balloon->AddComponent<Engine::Image>()->raycastTarget = false;
    Label(balloon, "Text", {0, 0}, {700, 120}, "今は戻ることができません", 32);
    auto* balloonAnimation = balloon->AddComponent<Engine::Animation>();
    balloonAnimation->playAutomatically = false;
    auto clip = Clip("Balloon", SystemUiTemplates::BalloonLength);
    balloonAnimation->clip = clip;
    balloonAnimation->AddClip(clip, "Balloon");
    backKeyRoot->balloonCanvasGroup = Engine::Ref(balloonGroup);
    backKeyRoot->balloonAnimation = Engine::Ref(balloonAnimation);
    return root;
}

}  // namespace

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
    Engine::SceneManager::ActivationScope scope(scene.manager());
    Engine::SceneObject* root = FullScreenCanvas(scene, "SystemDialogManager", 1000);
    Framework::UI::RaycastDetector* guard = Guard(root);
    Engine::SceneObject* uiRoot = root->CreateChild("UIRoot");
    Stretch(uiRoot);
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
    auto* instances = root->AddComponent<AssetSystem::AssetInstanceController>(std::vector<AssetSystem::InstanceParameter>{
        AssetSystem::InstanceParameter(BackKeyActionManager::RootTag, root, Engine::AssetReference(BackKeyRootKey))});
    auto* manager = root->AddComponent<BackKeyActionManager>();
    manager->assetInstanceCtrl = Engine::Ref(instances);
    Engine::DontDestroyOnLoad(root);
    return manager;
}

void SystemUiTemplates::LinkLoadingWindows(LoadingWindowManager& loading) {
    loading.backKey.addInvalid = [] {
        if (BackKeyActionManager* backKey = BackKeyActionManager::Instance()) backKey->AddInvalid();
    };
    loading.backKey.removeInvalid = [] {
        if (BackKeyActionManager* backKey = BackKeyActionManager::Instance()) backKey->RemoveInvalid();
    };
}

}  // namespace Ovani
