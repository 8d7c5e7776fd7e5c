#pragma once
// What the window framework needs of the screen folders above it: the frames, the screens
// opened by name (the menu dialog's entries and the stamina recovery's rebuild among them), the
// tutorial overlay, the home talk scene, the 3D home scene and the stage's tempo animations. The higher folders provide each
// to the world; until a screen is built its stand-in does (outgame/standin).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/Task.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "outgame/ports/OutGameUITypes.h"

namespace Engine {
class SceneObject;
class Sprite;
class Texture;
}  // namespace Engine

namespace Ovani::OutGame {

class OutGameUIFrameWindowPresenter;
class OutGameUIBaseWindowPresenter;

// The header bar as the manager drives it (outgame/window's OutGameUIHeaderPresenter).
class IOutGameHeaderPresenter {
public:
    virtual ~IOutGameHeaderPresenter() = default;
    // Loads the bar's view under root.
    virtual Engine::Task<void> LoadView(Engine::SceneObject* root) = 0;
    virtual void AddLock(OutGameUIHeaderFooterLockFlag flag) = 0;
    virtual void RemoveLock(OutGameUIHeaderFooterLockFlag flag) = 0;
    virtual void SetMenuButtonActive(bool active) = 0;
    virtual void SetProfileButtonActive(bool active) = 0;
    virtual void SetInteractiveHeader(bool interactive) = 0;
    virtual void Dispose() = 0;
};

// The footer bar as the manager drives it (outgame/window's OutGameUIFooterPresenter).
class IOutGameFooterPresenter {
public:
    virtual ~IOutGameFooterPresenter() = default;
    virtual Engine::Task<void> LoadView(Engine::SceneObject* root) = 0;
    virtual void SetBackButtonAction(std::function<void()> action) = 0;
    virtual void SetSpecialButtonAction(std::function<void()> action) = 0;
    virtual void SetBackButtonActive(bool active) = 0;
    virtual void ChangeSelectFrame(OutGameUIFrameType frame) = 0;
    virtual void AddLock(OutGameUIHeaderFooterLockFlag flag) = 0;
    virtual void RemoveLock(OutGameUIHeaderFooterLockFlag flag) = 0;
    virtual void SetIntaractiveFooter(bool interactive) = 0;
    virtual void SetSpecialBoxButtonState(SpecialBoxState state, float pointRatio) = 0;
    virtual void SetSpecialBoxButtonSprite(const std::shared_ptr<Engine::Sprite>& sprite) = 0;
};

// The out-game tutorial's overlay; the tutorial folder derives its component from it.
class OutGameTutorialOverlay : public Engine::Component {
public:
    virtual void Initialize() = 0;
    virtual void Hide() = 0;
    virtual void ShowTutorialStart() = 0;
    virtual void ShowTutorialFinish() = 0;
};

// The home frame's 3D scene behind the home background; the home folder derives from it.
class OutGameHome3dScene : public Engine::Component {
public:
    virtual Engine::Task<void> Initialize() = 0;
    // Renders into the texture given (none: one of its own).
    virtual void Show(bool isNight, std::shared_ptr<Engine::RenderTexture> texture) = 0;
    // Whether the last Show found a scene to show (none loaded: the home has no 3D background).
    virtual bool IsShowingScene() const { return true; }
    virtual void Hide() = 0;
    virtual void Dispose() = 0;
};

// The frame factory: a presenter per footer tab (the tutorial gacha frame in the gacha slot
// before sign-up), and the scene parts the screens own.
class IOutGameFrameFactory {
public:
    virtual ~IOutGameFrameFactory() = default;
    virtual std::shared_ptr<OutGameUIFrameWindowPresenter> CreateFrame(OutGameUIFrameType type, bool signedUp) = 0;
    // Adds the tutorial overlay's component to its node.
    virtual OutGameTutorialOverlay* AddTutorialOverlay(Engine::SceneObject* node) = 0;
    // Adds the 3D home scene's component under the home locator.
    virtual OutGameHome3dScene* AddHome3dScene(Engine::SceneObject* locator) = 0;
};

// Screens of higher folders, opened by name (null for an unknown name).
class IOutGameScreenFactory {
public:
    virtual ~IOutGameScreenFactory() = default;
    virtual std::shared_ptr<OutGameUIBaseWindowPresenter> CreateScreen(std::string_view name) = 0;
};

// The names the header and the room screens open their windows by (IOutGameScreenFactory).
namespace OutGameScreenNames {
inline constexpr const char* MenuDialog = "MenuDialog";
inline constexpr const char* Profile = "Profile";
inline constexpr const char* Friend = "Friend";
inline constexpr const char* ItemList = "ItemList";
inline constexpr const char* MaterialList = "MaterialList";
inline constexpr const char* Option = "Option";
inline constexpr const char* OtherMenu = "OtherMenu";
inline constexpr const char* RecoveryStamina = "RecoveryStamina";
inline constexpr const char* RoomLobby = "RoomLobby";
}  // namespace OutGameScreenNames

// The menu dialog's six entries, as the header gives them their actions once the dialog has
// loaded (the menu folder's dialog implements it beside its presenter base).
class IOutGameMenuDialog {
public:
    virtual ~IOutGameMenuDialog() = default;
    virtual void SetProfileAction(std::function<void()> action) = 0;
    virtual void SetFriendAction(std::function<void()> action) = 0;
    virtual void SetItemListAction(std::function<void()> action) = 0;
    virtual void SetMaterialItemListAction(std::function<void()> action) = 0;
    virtual void SetOptionAction(std::function<void()> action) = 0;
    virtual void SetOtherMenuAction(std::function<void()> action) = 0;
};

// The stamina recovery dialog: rebuilt from the user data before every opening.
class IOutGameStaminaRecoveryDialog {
public:
    virtual ~IOutGameStaminaRecoveryDialog() = default;
    virtual void Initialize() = 0;
};

// The home talk scenes: the home frame places them and preloads its scenes once per out-game
// scene, and plays one per tap on its view.
class IOutGameHomeAdventure {
public:
    virtual ~IOutGameHomeAdventure() = default;
    // Where the talk frames (root) and the 3D buddy (locator) are shown.
    virtual void Init(Engine::SceneObject* root, Engine::SceneObject* locator) = 0;
    // Loads the settings of these talk scenes; ids already loaded are skipped, and a scene that
    // fails to load is left out without failing the rest.
    virtual Engine::Task<void> LoadResource(std::vector<uint32_t> adventureIds) = 0;
    virtual bool IsPlay() const = 0;
    // Plays a loaded talk scene; an id that was not loaded plays nothing.
    virtual void Play(uint32_t adventureId, bool isNight) = 0;
    virtual void Stop() = 0;
    virtual void Destory() = 0;
};

// A screen of a higher folder that takes its opening's arguments before it shows (the present
// box's Initialize(), the stage select's Initialize(questGroupId), the news dialog's
// Initialize(type) or Initialize(url, title)): the arguments as decimal or plain text, awaited
// before the show.
class IOutGameScreenInitialize {
public:
    virtual ~IOutGameScreenInitialize() = default;
    virtual Engine::Task<void> Initialize(std::vector<std::string> args) = 0;
};

// A production that plays once shown and completes when the player has dismissed it (the
// login bonus productions, the post-battle productions).
class IOutGameProductionAnimation {
public:
    virtual ~IOutGameProductionAnimation() = default;
    virtual Engine::Task<void> PlayAnimation() = 0;
};

// The event warm-up stage window. The post-battle chain tells it whether the cleared round
// released the next one; the release then plays over it, completing when the player has
// dismissed it.
class IOutGameWarmUpStage {
public:
    virtual ~IOutGameWarmUpStage() = default;
    virtual bool IsRoundRelease() const = 0;
    virtual void SetIsRoundRelease(bool value) = 0;
    virtual Engine::Task<void> PlayRoundReleaseAnimation() = 0;
};

// The stage's tempo-synced animations, which follow the music's beat.
class IStageTempoAnimation {
public:
    virtual ~IStageTempoAnimation() = default;
    virtual void RemoveTempoCallBack() = 0;
    virtual void SetupTempoCallBack() = 0;
    // flag: 1 (Base); bpm: the started music's tempo.
    virtual void SetFlags(int flag, float bpm) = 0;
};

}  // namespace Ovani::OutGame
