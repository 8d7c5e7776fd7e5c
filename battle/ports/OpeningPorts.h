#pragma once
// What the opening of a battle asks of the quest data, the battle screen, the players and the
// cameras beyond what the room carries. Each is found through the world; a world without one
// opens with nothing shown and nothing held.
#include <cstdint>
#include <string>
#include <vector>

namespace Ovani::BattlePorts {

// The support items a player may take into a battle. The two reward items act on the result
// only; the battle applies the other four at its opening.
enum class SupportItemEffectID : uint32_t {
    Invalid = 0, ResultRewardBonusUp = 1, ResultRewardCoinUp = 2, SafetyBarrier = 3, InitialBallCountUp = 4,
    JustHitRangeUp = 5, InitialSpecialShotGaugeUp = 6,
};

struct HeldSupportItem {
    SupportItemEffectID effect = SupportItemEffectID::Invalid;
    uint32_t parameter = 0;
};

class IOpeningQuestData {
public:
    virtual ~IOpeningQuestData() = default;
    // The deck HP the battle starts with.
    virtual int32_t InitialDeckHp() const = 0;
    // What a counted back-line miss costs the deck (the quest's back-wall damage setting).
    virtual int32_t BackWallDamage() const = 0;
    virtual std::vector<HeldSupportItem> HeldSupportItems() const = 0;
    // The quest has a dialogue before its first wave.
    virtual bool HasOpeningTalk() const = 0;
};

class IOpeningScreen {
public:
    virtual ~IOpeningScreen() = default;
    // The card of the turn on the battle screen.
    virtual void CreateInGameCard(int32_t cardIndex) = 0;
    // The transition that covers the stage-start event and opens on the field.
    virtual void StartReadyToStartTransition() = 0;
    virtual void SetVisibleStampListButton(bool visible) = 0;
    virtual void OpenSupportItemWindow(const std::vector<SupportItemEffectID>& items) = 0;
    virtual bool IsPlayingSupportItemWindow() = 0;
    virtual void StartOpeningTalk() = 0;
    virtual bool IsOpeningTalkFinished() = 0;
};

// The order panel before a room's service shot: whose turn, with which card, and how many turns
// until this client's player is on (0 on its own turn).
class ITurnAnnounceScreen {
public:
    virtual ~ITurnAnnounceScreen() = default;
    virtual void ShowTurnOrderPanel(const std::string& userName, int32_t cardIndex, int32_t turnsUntilMine) = 0;
    virtual bool IsShowingTurnOrderPanel() = 0;
};

class IOpeningPlayers {
public:
    virtual ~IOpeningPlayers() = default;
    virtual void CreatePlayers(const std::vector<int32_t>& characterIds) = 0;
    virtual void SetCurrentPlayer(int32_t playerIndex) = 0;
    // Weapons out, and each player readied for the turn player's start (held while paused).
    virtual void InitGameStart(int32_t turnPlayerIndex, bool isPause) = 0;
    // The break cut's set-up of the players for the next turn: the judge guide passes to the turn
    // player, every character shows its close-up model, and the change scene plays (the leaving
    // character speaks; `isContinue`: the battle goes on after a continue). With one character
    // it plays its one-player change event at its home spot.
    virtual void UpdatePlayers(int32_t turnPlayerIndex, bool isContinue) = 0;
    virtual void HideOtherPlayers() = 0;
    virtual void MoveMyPlayerToDefaultPosition() = 0;
    virtual void PlayMyPlayerAppear() = 0;
    // The own character stands in its wait pose (a battle of one character, after its change).
    virtual void PlayMyPlayerWait() = 0;
    // The own character stands in its Wait state (its appearance is over).
    virtual bool IsMyPlayerWaiting() const = 0;
    // The judge guide in its widened form.
    virtual void SetJustHitRangeSupport(bool on) = 0;
    // The end of a battle: the own character's death at a defeat; the players hidden under the
    // boss's death and shown again for the finish; the result event of the turn's character.
    virtual void PlayMyPlayerDead() {}
    virtual void SetVisiblePlayers(bool visible) { (void)visible; }
    virtual void ResultEvent(int32_t turnPlayerIndex) { (void)turnPlayerIndex; }
};

// The stage's event characters at the end of a won battle: hidden, or playing their result event.
class IEventCharacters {
public:
    virtual ~IEventCharacters() = default;
    virtual void SetVisibleEventCharacters(bool visible) = 0;
    virtual void PlayResultEvent() = 0;
};

class IOpeningCameras {
public:
    virtual ~IOpeningCameras() = default;
    virtual void SetEnableAllCameras(bool enabled) = 0;
    virtual void SetCameraUpdates(bool enabled) = 0;
};

}  // namespace Ovani::BattlePorts
