#pragma once
// What the room needs of a running battle, given by the battle layer through the world
// (World::Provide); none of them is there outside a battle. The room reads the turn, pauses and
// leaves the battle, hands a lost member's turns to the host and shows the host's name on those
// cards; the room's events drive the battle director, its shot and wave controllers, and read
// the quest data of the battle.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "net/api/game/GameRequests.h"
#include "net/ports/BattleIds.h"
#include "net/room/RoomEventRecords.h"

namespace Engine {
class Enumerator;
class Coroutine;
}  // namespace Engine

namespace Ovani::Network::Ports {

class IItem;
class IFieldObject;

// The director's performance events, to which every field object subscribes while it lives,
// and the aiming events of the shot input, which the shot controller raises through them.
struct BattleHooks {
    Engine::Event<void()> OnShotService;
    Engine::Event<void()> OnStartTeamSkill;
    Engine::Event<void(float)> OnUpdateTeamSkill;
    Engine::Event<void()> OnFinishTeamSkill;
    Engine::Event<void()> OnStartBulletTime;
    Engine::Event<void(float)> OnUpdateBulletTime;
    Engine::Event<void()> OnFinishBulletTime;
    Engine::Event<void()> OnStartBallReturn;
    Engine::Event<void(float)> OnUpdateBallReturn;
    Engine::Event<void()> OnFinishBallReturn;
    Engine::Event<void()> OnBeginDragEvent;
    Engine::Event<void(float, float)> OnDragEvent;
    Engine::Event<void(float, float, bool)> OnEndDragEvent;
};

// The battle director (GameManager): whose turn it is, pausing, leaving the battle, and what the
// room's events set and run in it.
class IBattleDirector {
public:
    virtual ~IBattleDirector() = default;
    // The order slot (0..3) that has the turn.
    virtual int playerTurnIndex() const = 0;
    // Pauses the whole battle.
    virtual void PauseAll() = 0;
    // Marks the battle as being left; IsExit answers true from then on.
    virtual void Exit() = 0;
    virtual bool IsExit() const = 0;
    // The wave's clear condition has been met this turn (the ball's play is ending).
    virtual bool IsWaveCleared() const { return false; }

    // --- fields the events read and write
    virtual void set_waveClearTimer(int32_t time) = 0;
    // The pauses that enemies time: the wave-clear pause (a weak enemy's death performance) and
    // the death event of the last wave's boss.
    virtual void set_WaitWaveResultTime(float time) = 0;
    virtual void set_WaitFinishTime(float time) = 0;
    virtual void set_remainingTurn(int32_t turn) = 0;
    virtual void set_score(int32_t score) = 0;
    virtual void set_isMissionComplete(bool complete) = 0;
    virtual void set_isPlay(bool isPlay) = 0;
    virtual void set_shotPower(float power) = 0;
    virtual void set_ShotAngle(float angle) = 0;
    // The wave clock runs outside play as well while set (a meteor is falling).
    virtual void set_IsTimeCount(bool /*count*/) {}
    // The battle is in its Play state (the ball in play, its buttons live).
    virtual bool IsPlayState() const { return false; }
    // The state the battle flow is in now.
    virtual GameStateID CurrentGameState() const { return GameStateID{}; }
    // The state a resumed battle was saved in (none when it was not resumed).
    virtual GameStateID ResumedGameState() const { return GameStateID{}; }
    // Frame the field's targets again at the next frame of play (a ball was made in play).
    virtual void set_IsUpdateCameraTarget(bool /*update*/) {}
    virtual bool isTutorialPlay() const = 0;
    // Enemies and items may be brought on now (the scene's switch; on unless a designer turns it
    // off to see a stage bare).
    virtual bool IsAppearEnemyAndItem() const { return true; }
    // How long an enemy put to sleep sleeps before it appears again, seconds.
    virtual float EnemySleepTime() const { return 1.0f; }
    virtual bool isFinalWave() const = 0;
    // The turns played in the battle so far, and the wave's index from 0.
    virtual int32_t turnsPlayed() const { return 0; }
    virtual int32_t waveIndex() const { return 0; }
    // The team attack in force: its attribute and attack power (the union vorch bullet takes them).
    virtual int32_t unionVorchAttribute() const { return 0; }
    virtual int32_t unionVorchAttackPower() const { return 0; }
    virtual bool isAfterReturnShot() const = 0;
    virtual bool isAfterUnionVorch() const = 0;
    virtual bool IsSpecialMoveActivated() const = 0;
    virtual int32_t DeckHpMax() const = 0;
    // Invokes OnTurnEndEvent when it is set.
    virtual void InvokeOnTurnEndEvent() = 0;

    // --- phases and turns
    virtual void WaitBossDead() = 0;
    virtual void WaitWaveResult(const Engine::Vector3& lastBallPosition) = 0;
    virtual void WaveResult(int32_t waveClearTimer, int32_t stageClearTimer) = 0;
    virtual void CheckNextTurn(const Engine::Vector3& lastPosition) = 0;
    virtual void Turnover() = 0;
    virtual void Continue() = 0;
    virtual void ContinueYes(bool isResume) = 0;
    virtual void Gameover() = 0;
    virtual void TurnAnnounce() = 0;
    virtual void WaitNextTurn() = 0;
    virtual void PlayWait() = 0;
    virtual void ExitItemNextPosition(GameStateID nextState) = 0;
    virtual void TutorialNextStep() = 0;

    // --- items, deck HP and score
    virtual void BeginGetSkillItem(IItem* item) = 0;
    // A skill panel's pick-up performance runs (the next panel waits for it).
    virtual bool isGetSkillItem() const { return false; }
    // Bosses that strike during play may: the battle is in play and no skill panel is being taken.
    virtual bool IsAbleToActiveAttack() const { return false; }
    virtual void EndGetSkillItem() = 0;
    virtual void GetSkillItemFadeFinish() = 0;
    virtual void StackDecreaseDeckHp(int32_t playerDamage, AttributeID sourceAttributeID) = 0;
    virtual int32_t DecDeckHp(int32_t decValue, AttributeID attributeID, int32_t damageParam) = 0;
    virtual int32_t AddDeckHp(int32_t addValue, AttributeID attributeId) = 0;
    virtual void AddScore(int32_t addValue) = 0;

    // --- shots, balls and the team skill
    virtual void RecvAddChargeValue(AttributeID attributeID, int32_t addValue) = 0;
    // A special ball's move is over: the cards' special-move gauges show empty and the current
    // card's special-shot mark goes off.
    virtual void RecvSpecialMoveEnd() {}
    virtual void ShotDragEvent(float angle) = 0;
    virtual void CreateBallGenerate() = 0;
    virtual void ResetIsBulletAndIsAfterTeamSkill() = 0;
    virtual void DisappearResistGimmick() = 0;
    virtual void CancelSpecialShot(bool isShotTimeup) = 0;
    virtual void SetupShot(bool isSpecialShot) = 0;
    virtual void HideFloorPullInfo() = 0;
    virtual void HideTurnInfo() = 0;
    virtual void UnionVorchPerformance(bool isBegin) = 0;
    virtual void ResetUnionVorchParameter() = 0;
    virtual void SetupUnionVorchParameter(int32_t num, int32_t maxNum) = 0;
    virtual void ReturnShotEvent() = 0;
    virtual void ReturnShotCutin() = 0;
    virtual void ClearBall() = 0;
    virtual void BallReturn(const Engine::Vector3& startPosition) = 0;
    virtual void SpecialShotPerformance(SpecialShotPhase phase) = 0;

    // --- enemies
    virtual void SetCompleteEnemyPrank(PrankList prank) = 0;
    virtual void SetEnemyActiveSkillTriggerSign() = 0;
    virtual void PlayBossBattleBGM() = 0;

    // --- what the field objects ask of the director
    virtual bool IsMyTurn() const = 0;
    virtual bool IsHost() const = 0;
    // A ball is in play.
    virtual bool isPlay() const = 0;
    // Ball lives only show, they do not drain.
    virtual bool isPlayLifeStop() const = 0;
    virtual int32_t remainingTurn() const = 0;
    // The battle card whose turn it is (0..3).
    virtual int32_t cardIndex() const = 0;
    virtual SpecialShotPhase specialShotPhase() const = 0;
    // The current ball's life ran out (isAlready: it had run out before).
    virtual void BuzzerBeater(bool isAlready) = 0;
    // The deck damage of a counted back-line miss.
    virtual void MissJudgeDamage() = 0;
    // The combo: an enemy hit adds to it with its damage; its rate (per mille) scales the damage.
    virtual void AddComboCount(uint32_t count, uint32_t damage) = 0;
    virtual uint32_t GetComboAttackRate() const = 0;
    // The combo count of the current turn (the abilities' more-combo trigger reads it).
    virtual uint32_t comboCount() const { return 0; }
    // The formation's last enemy is gone: the wave is cleared and the ball's play ends.
    virtual void WaveClear() = 0;
    // Whether the anti-skill wave breaks this obstacle (a resistant ball touched it).
    virtual bool CollisionBreakObstacle(IFieldObject* obstacle) = 0;
    // Resumes what PauseAll paused, the balls excepted.
    virtual void UnPauseAll() = 0;
    virtual BattleHooks& hooks() = 0;
    // Timed routines run by the director, so they end with the battle.
    virtual std::shared_ptr<Engine::Coroutine> StartTimer(std::shared_ptr<Engine::Enumerator> routine) = 0;
    virtual void StopTimer(const std::shared_ptr<Engine::Enumerator>& routine) = 0;
};

// The battle's shot controller (GameManager.gameShotController).
class IGameShotController {
public:
    virtual ~IGameShotController() = default;
    virtual bool isSpecialShot() const = 0;
    virtual void set_pullLengthRate(float rate) = 0;
    // Draws the aim guide for the angle and shot type.
    virtual void Simulated(float angle, BallSkillShotType mode) = 0;
    virtual void StopSimulated() = 0;
    virtual void CalcCameraFOV(float rate) = 0;
    virtual void SpecialShot(uint32_t ballSkillTableID, int32_t cardIndex, bool fromUIButton, bool isGo, bool isTimeup) = 0;
    // The ball skill the turn's balls are made with (the normal ball, 1, until a special shot).
    virtual int32_t CurrentBallSkillID() const { return 1; }
};

// The battle's wave controller (GameManager.gameWaveController).
class IGameWaveController {
public:
    virtual ~IGameWaveController() = default;
    virtual void IncWaveIndex() = 0;
    virtual void UpdateCurrentWave() = 0;
    // The formation has met the wave's clear condition: the turn player asks for the next wave.
    virtual void RequestNextWave() {}
};

// How the quest's supply items are drawn (its field item setting): percentages, the union
// soul's growing with the turns and waves and capped per battle.
struct SupplyItemRates {
    uint32_t unionSoulNum = 0, unionSoulRate = 0, unionSoulAdjustRate = 0;
    uint32_t shotEnergyRate = 0, recoverHpRate = 0, recoverHpSmallRate = 0, recoverHpMediumRate = 0;
};

// The quest data of the running battle (InGameDataManager).
class IQuestData {
public:
    virtual ~IQuestData() = default;
    // The number of battle cards (inGameCardArray).
    virtual int32_t InGameCardCount() const = 0;
    // The master card id of the battle card at `cardIndex`; 0 for a card that is not there.
    virtual uint32_t CardIdOfCard(int32_t /*cardIndex*/) const { return 0; }
    // The ball skill id of the special move of the battle card at `cardIndex`, or none.
    virtual std::optional<uint32_t> SpecialMoveIdOfCard(int32_t cardIndex) const = 0;
    // The ball time (life units) and attribute of the battle card at `cardIndex`, or none.
    virtual std::optional<int32_t> BallTimeOfCard(int32_t cardIndex) const = 0;
    virtual AttributeID AttributeOfCard(int32_t cardIndex) const = 0;
    // The critical chances (0 to 1) of the battle card at `cardIndex`: its own, and its special
    // move's; none for a card that is not there.
    virtual float CriticalRateOfCard(int32_t /*cardIndex*/) const { return 0.0f; }
    virtual float SpecialMoveCriticalRateOfCard(int32_t /*cardIndex*/) const { return 0.0f; }
    // The attack of the battle card at `cardIndex` (its balls' attack power), or none.
    virtual std::optional<int32_t> AttackOfCard(int32_t /*cardIndex*/) const { return std::nullopt; }
    virtual uint32_t QuestId() const = 0;
    virtual bool IsTutorial() const = 0;
    // The quest's first wave, and how many waves it has.
    virtual uint32_t GameStartWaveId() const = 0;
    virtual int32_t MaxQuestWave() const = 0;
    // The quest's wave ids by wave index, as the battle walks them: the first wave, then each
    // next along the routes. Shorter than MaxQuestWave where a route is missing; empty when the
    // waves are not known (only the wave count can then be checked).
    virtual std::vector<uint32_t> QuestWaveIds() const = 0;
    // The supply-item rates of the quest's field, or none when the quest names no setting.
    virtual std::optional<SupplyItemRates> FieldSupplyItemRates() const { return std::nullopt; }
    // The attribute, power, id and time (milliseconds) of the special-move effect a ball-skill
    // table id names (the first effect of a battle card's move), or none.
    struct SpecialMoveEffectValues {
        AttributeID attribute = AttributeID::None;
        int32_t power = 0;
        uint32_t id = 0;
        int32_t timeMs = 0;
        // The skill's own numbers: Param1..Param7, the visual's resource id and size, and the
        // ball skill the effect names.
        std::array<int32_t, 7> param{};
        int32_t resourceId = 0;
        int32_t sizeX = 0;
        int32_t behaviorType = 0;
        // The critical rate of the move's strikes, in thousandths as the record holds it.
        int32_t criticalRate = 0;
        // The effect type (SkillEffectTypeID: 0 none, 1 active, 2 buff active, 3 buff passive):
        // whether the ball's life and its skill time run down.
        int32_t effectType = 0;
    };
    virtual std::optional<SpecialMoveEffectValues> SpecialMoveEffectOf(uint32_t /*ballSkillTableID*/) const {
        return std::nullopt;
    }
    // The player skill effects of the battle card at `cardIndex`, in the card's order: each
    // effect's id and its behaviour (the player skill it runs). Empty for a card not there.
    struct PlayerSkillEffectOfCard {
        uint32_t id = 0;
        int32_t behaviorType = 0;
    };
    // Written into `out` (cleared first), so that a caller asking at every skill keeps one list's room.
    virtual void PlayerSkillEffectsOfCard(int32_t /*cardIndex*/, std::vector<PlayerSkillEffectOfCard>& out) const { out.clear(); }
    std::vector<PlayerSkillEffectOfCard> PlayerSkillEffectsOfCard(int32_t cardIndex) const {
        std::vector<PlayerSkillEffectOfCard> out;
        PlayerSkillEffectsOfCard(cardIndex, out);
        return out;
    }
};

// The in-game player order of the battle: four slots, one member may hold several. The room
// rewrites a lost member's slots to the host.
class IBattleOrder {
public:
    virtual ~IBattleOrder() = default;
    virtual std::vector<Ovani::Api::Game::PlayerInfo>& OrderList() = 0;
    // The battle's player id of a member (its first slot), or -1.
    virtual int PlayerIdOf(const std::string& userId) const = 0;
};

// The battle screen's card panels.
class IBattleScreen {
public:
    virtual ~IBattleScreen() = default;
    // Shows a player name on the card panel of order slot `slot` (0..3).
    virtual void SetPlayerName(int slot, const std::string& name) = 0;
};

}  // namespace Ovani::Network::Ports
