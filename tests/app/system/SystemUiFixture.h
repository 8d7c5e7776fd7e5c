#pragma once
// The asset test world with the system UI catalogue of tests/fixtures/system, the system UI
// templates registered, a 1080 x 1920 screen, an asset manager that is up, and helpers that set
// up the dialog, back-key and transition services as the root scene does.
#include <string>
#include <vector>

#include "../../assets/AssetFixture.h"
#include "app/scene/TransitionManager.h"
#include "app/system/SystemUiTemplates.h"
#include "app/system/backkey/BackKeyActionManager.h"
#include "app/system/dialog/SystemDialogController.h"
#include "app/system/dialog/SystemDialogManager.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiDriver.h"

namespace system_ui_test {

class SystemUiTest : public asset_test::AssetTest {
protected:
    SystemUiTest() : ui(world_) {
        package().SetPackagedCatalogue(std::filesystem::path(OVANI_FIXTURES_DIR) / "system/packaged/catalog.json");
        Ovani::SystemUiTemplates::Register(Engine::Templates::Current());
        world_.Get<Engine::ScreenState>().SetResolution(1080, 1920);
    }

    Engine::Scene& scene() { return world_.Get<Engine::SceneManager>().GetActiveScene(); }

    Ovani::BackKeyActionManager& StartBackKey() {
        backKey = Ovani::SystemUiTemplates::CreateBackKeyActionManager(scene());
        EXPECT_TRUE(StepUntil([&] { return backKey->IsInitialized(); }));
        return *backKey;
    }
    Ovani::SystemDialogManager& StartDialogs() {
        dialogs = Ovani::SystemUiTemplates::CreateSystemDialogManager(scene());
        dialogs->playSE = [this](Ovani::SoundID id) { sounds.push_back(id); };
        EXPECT_TRUE(StepUntil([&] { return dialogs->IsInitialized(); }));
        return *dialogs;
    }
    // Asset manager, back key and dialogs, ready.
    void StartAll() {
        StartManager();
        StartBackKey();
        StartDialogs();
    }

    // Steps until the dialog has finished opening (it catches touches).
    bool UntilOpen(Ovani::SystemOneButtonDialogController* d) {
        return StepUntil([d] { return d->canvasGroup->blocksRaycasts(); });
    }
    // Steps until the dialog has finished closing.
    bool UntilClosed(Ovani::SystemOneButtonDialogController* d) {
        return StepUntil([d] { return !d->IsShow() && d->canvasGroup->alpha() == 0.0f; });
    }
    bool BalloonPlaying() const { return backKey->backKeyRoot()->BalloonAnimation()->isPlaying(); }
    bool GuardOn(Framework::UI::RaycastDetector* guard) const { return guard && guard->enabled(); }

    Engine::UiDriver ui;
    Ovani::BackKeyActionManager* backKey = nullptr;
    Ovani::SystemDialogManager* dialogs = nullptr;
    std::vector<Ovani::SoundID> sounds;
};

}  // namespace system_ui_test
