#pragma once
// The out-game's screens until each is built: one stand-in window kind per window family, and
// each stand-in screen one line of a table (its name, family, content template, title and
// buttons). A later screen replaces its line with the real presenter. Every hook a stand-in runs
// is recorded, so tests and the main job can see what the framework asked of it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "outgame/ports/OutGameUIPorts.h"
#include "outgame/window/OutGameResourceID.h"

namespace Engine {
class SceneObject;
class Templates;
}  // namespace Engine

namespace Ovani {
class DeckIconView;
}

namespace Ovani::OutGame {

class OutGameUIBaseWindowPresenter;
class OutGameUIFrameWindowPresenter;

// The card the tutorial gacha's stand-in draws (a card of the sample master data).
inline constexpr uint32_t kTutorialGachaCardId = 1001;

// The names scripted players and tests find the stand-ins' controls by.
namespace StandInNames {
inline constexpr const char* ModeSelectQuestPrefix = "ModeSelectQuest_";  // + the quest's id
inline constexpr const char* StartCheckStartButton = "StartCheckStartButton";
inline constexpr const char* StartCheckDeck = "StartCheckDeck";  // the deck icons' row
inline constexpr const char* StoryResultPanel = "StoryResultPanel";
inline constexpr const char* StoryResultOkButton = "StoryResultOkButton";
inline constexpr const char* TutorialGachaDrawButton = "TutorialGachaDrawButton";
inline constexpr const char* TutorialStartHint = "TutorialStartHint";
inline constexpr const char* TutorialFinishButton = "TutorialFinishButton";
// The menu dialog's six entries and its close button.
inline constexpr const char* MenuProfileButton = "MenuProfileButton";
inline constexpr const char* MenuFriendButton = "MenuFriendButton";
inline constexpr const char* MenuItemListButton = "MenuItemListButton";
inline constexpr const char* MenuMaterialItemListButton = "MenuMaterialItemListButton";
inline constexpr const char* MenuOptionButton = "MenuOptionButton";
inline constexpr const char* MenuOtherMenuButton = "MenuOtherMenuButton";
inline constexpr const char* MenuCloseButton = "MenuCloseButton";
inline constexpr const char* RecoveryStaminaCloseButton = "RecoveryStaminaCloseButton";
inline constexpr const char* NewsCloseButton = "NewsCloseButton";
inline constexpr const char* BoxOverCloseButton = "BoxOverCloseButton";
inline constexpr const char* FriendFoundCloseButton = "FriendFoundCloseButton";
inline constexpr const char* ResultOkButton = "ResultOkButton";
inline constexpr const char* ReceivedRewardCloseButton = "ReceivedRewardCloseButton";
// A production's dismissal (the login bonuses'): it ends the production's PlayAnimation.
inline constexpr const char* ProductionCloseButton = "ProductionCloseButton";
// The warm-up stage's round release: its panel, shown while the release plays, and the tap that
// ends it.
inline constexpr const char* RoundReleasePanel = "RoundReleasePanel";
inline constexpr const char* RoundReleaseCloseButton = "RoundReleaseCloseButton";
}  // namespace StandInNames

// What the stand-ins did in this world.
struct OutGameStandInState {
    std::vector<std::string> calls;  // "Home.OnWillShowFrame", "ModeSelect.OnShowModal", ...
    uint32_t selectedQuestId = 0;    // the quest row tapped on the mode select
    int gameStarts = 0;              // game starts that went into the battle scenes
    std::string startedGameId;       // the last started game's id
    std::string startFailure;        // why the last start did not go into the battle ("" when it did)
    int storyResultsTaken = 0;       // results the story frame took
    // The selected deck's icons the start check shows, held until its next showing.
    std::vector<Engine::Ref<DeckIconView>> startCheckDeckIcons;
};
OutGameStandInState& StandInState();

enum class StandInFamily { Frame, Modal, FullScreen, Dialog, Production };

// What a line does beyond showing its content: the screens opened from the menu hide the
// header's menu and profile buttons while they are up; the menu dialog takes its six entries'
// actions; the stamina recovery dialog is rebuilt before each opening; the room lobby holds the
// room lock, shows no footer and leaves the room when it closes; the event warm-up stage plays a
// round release over itself when told to.
enum class StandInRole { Plain, HidesHeaderButtons, Menu, StaminaRecovery, RoomLobby, WarmUpStage };

class StandInWindow;
struct StandInButton {
    const char* name;
    const char* label;
    std::function<void(StandInWindow&)> onClick;
};

struct StandInScreen {
    const char* name;
    StandInFamily family;
    OutGameResourceID content;
    const char* title;
    std::vector<StandInButton> buttons;
    // When set, the buttons sit on a panel of this name, hidden until onWillShow shows it.
    const char* panel;
    // Fills the content from data before each show (rows, result panels); may be empty.
    std::function<void(StandInWindow&)> onWillShow;
    StandInRole role = StandInRole::Plain;
};

// The table.
const std::vector<StandInScreen>& StandInScreens();
const StandInScreen* FindStandInScreen(std::string_view name);
// The content templates' address of a line ("outgame/standin/Home").
std::string StandInTemplateAddress(const StandInScreen& line);

// A stand-in's content and its way back to its presenter.
class StandInWindow {
public:
    virtual ~StandInWindow() = default;
    virtual const StandInScreen& line() const = 0;
    // The content view's node (rows and panels go under it).
    virtual Engine::SceneObject* content() const = 0;
    // Closes the window (modal and the stacked families; frames stay).
    virtual void Close() = 0;
    // The window's child screen of that name, kept for the next opening and disposed with it.
    virtual std::shared_ptr<OutGameUIBaseWindowPresenter>& Child(const std::string& name) = 0;
    // An action the window's opener gave it under that name (the menu's entries); may be empty.
    virtual std::function<void()>& Action(const std::string& name) = 0;
};

// A stand-in presenter of the line's family (null for an unknown name).
std::shared_ptr<OutGameUIBaseWindowPresenter> CreateStandInScreen(std::string_view name);
std::shared_ptr<OutGameUIFrameWindowPresenter> CreateStandInFrame(std::string_view name);

// Registers every line's content template.
void RegisterStandInTemplates(Engine::Templates& templates);

// Today's game start, as the start check's button runs it: the game start request with the
// account and the selected deck, the game's id saved, then the move into the battle scenes. A
// failure is kept in StandInState().startFailure.
void StartQuestFromStandIn(uint32_t questId);

}  // namespace Ovani::OutGame
