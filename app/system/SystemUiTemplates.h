#pragma once
// The look of the always-present system UI, as builders: the two system dialog templates, the
// back-key root (balloon, two confirmations, screen guard), and the persistent objects of the
// dialog and back-key services that the root scene sets up. Names are stable, so a
// scripted player finds "OkButton", "CancelButton", "Title" and "Message".
#include <string>

namespace Engine {
class Scene;
class SceneObject;
class Templates;
}  // namespace Engine

namespace Ovani {

class SystemDialogManager;
class BackKeyActionManager;
class LoadingWindowManager;

struct SystemUiTemplates {
    // Template addresses (the catalogue's template entries name them).
    static constexpr const char* OneButtonDialog = "system/dialog_onebutton";
    static constexpr const char* TwoButtonDialog = "system/dialog_twobutton";
    static constexpr const char* BackKeyRoot = "system/backkey_root";
    // The runtime key of the back-key root asset.
    static constexpr const char* BackKeyRootKey = "6f1d0c4e9a3b4d5e8c7f2a1b0e9d8c7b";

    // Lengths of the clips, in seconds.
    static constexpr float DialogInLength = 0.2f;
    static constexpr float DialogOutLength = 0.15f;
    static constexpr float BalloonLength = 1.5f;

    static void Register(Engine::Templates& templates);

    // The services' persistent objects, each a root of the scene kept across single-mode loads.
    static SystemDialogManager* CreateSystemDialogManager(Engine::Scene& scene);
    static BackKeyActionManager* CreateBackKeyActionManager(Engine::Scene& scene);
    // The spinner's back-key disable goes to the back-key service.
    static void LinkLoadingWindows(LoadingWindowManager& loading);
};

}  // namespace Ovani
