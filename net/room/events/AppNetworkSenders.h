#pragma once
// The sending operations of the room's game events, one per event code: the public face through
// which the battle raises every change of shared state that other clients must follow.
// AppNetworkManager derives from this class, so the battle calls room.WaveTime(t) and the like.
//
// Guards: most senders go out only from the turn player ("[WS] ターンアクティブなプレイヤーのみが
// "Name"を呼び出すべきです", a warning), three only from the room host (the same text with
// ホストプレイヤー, an error), and the creation and removal of objects only from the host or the
// turn player: a client that is neither is refused with the Part's text as the log. A few are
// open to every client (stamps, team-skill taps, the root-top shuffle, the developer
// comparison); EffectCreate warns a client that is not the turn player and sends all the same.
// Where an outcome depends on chance the sender draws the seed (0..2147483646) from the world's
// random source and writes it into the record, so every client repeats the same draw.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "net/ports/BattleIds.h"
#include "net/room/AppNetworkEvents.h"
#include "net/room/GameChannelRecords.h"
#include "net/room/events/EventRecords.h"

namespace Ovani {

class AppNetworkManager;

namespace Network::Ports {
class IFieldObject;
class IBall;
}  // namespace Network::Ports

// Who may send an event, and who must have sent one that arrives.
enum class EventGuard : uint8_t { Turn, Host, HostOrTurn, None };

class AppNetworkEventSenders {
public:
    using Object = Network::Ports::IFieldObject;
    using Ball = Network::Ports::IBall;

    static const NullParameter NULL_PARAMETER;

    // True on the turn player; otherwise the turn warning naming `callerMethodName`.
    bool VerifyMyTurn(std::string_view callerMethodName);
    // True on the host; otherwise the host error naming `callerMethodName`.
    bool VerifyHost(std::string_view callerMethodName);

    // --- objects, waves, turns and phases
    // Either text may be absent (nil), as a peer may send it.
    void DebugCompare(std::optional<std::string> tag, int32_t id, std::optional<std::string> value);
    void CreateObject(const Engine::Guid& guid, int32_t objectId, int32_t objectTypeId, const Engine::Vector3& position,
                      const Engine::Vector3& rotation, const std::optional<std::string>& customParam);
    void CreateChildObject(const Engine::Guid& parentGuid, const Engine::Guid& guid, int32_t objectId, int32_t objectTypeId,
                           const Engine::Vector3& position, const Engine::Vector3& rotation,
                           const std::optional<std::string>& customParam);
    void DestroyObject(const Object* objectBaseController);
    void WaveTime(int32_t time);
    void WaveTurn(int32_t turn);
    void SendStamp(int32_t stampId, int32_t playerId);
    void FinishGame(int32_t score, bool isMissionComplete);
    void GoPlay();
    void WaitWaveResult(const Engine::Vector3& lastBallPosition);
    void WaveResult(int32_t waveClearTimer, int32_t stageClearTimer);
    void CheckNextTurn(const Engine::Vector3& ballLastPosition);
    void IncWaveIndex();
    void Turnover();
    void Continue();
    void ContinueYes();
    void Gameover();
    void TurnAnnounce();
    void WaitNextTurn();
    void ItemGet(const Object* itemBaseController, const Object* objectBaseController);
    void GetSkillItemFinish();
    void GetSkillItemFadeFinish();
    void DecrementDeckHp(int32_t decValue, int32_t attributeID, int32_t damageParam, bool isDamageStack);
    void RecoverDeckHp(int32_t value);
    void ExitItemNextPosition(int32_t nextStatus);

    // --- shots, balls, players, cards and the team skill
    void AddCardChargeValue(int32_t attributeId, int32_t addValue);
    void BallState(const Ball* ball, ObjectState state, bool bAll);
    void ShotSimulated(float ang, float scale, int32_t mode, float pullLengthRate);
    void ExitShot(float shotAngle, float shotPower, int32_t soundId, bool isTimeup);
    void BallDispScale(float dispScale, float delayTime);
    void BallInfo(const Ball& ballController, bool isCritical, float hitStopTime, bool isDispJudge, bool isHitEnemy);
    void BallPosition(const Ball& ballController);
    void TeamSkillPerformance(bool isBegin);
    void TeamSkillJudge(int32_t judge, float cursorPos, int32_t playerIndex);
    void ReturnShotEvent();
    void ReturnShotCutin();
    void ClearBall();
    void AddScore(const Engine::Vector3& position, int32_t playerId, int32_t addScore, int32_t damage, int32_t condition,
                  bool bCritical);
    void EffectCreate(const Object& objectBaseController, int32_t effectId, const Engine::Vector3& position,
                      const Engine::Vector3& rotation, const Engine::Vector3& scale, bool bHitStop, bool bChangeColor,
                      const Engine::Color& changeColor, float delay, int32_t soundID);
    void HitStopTimer(const Object& objectBaseController, float time);
    // `place`, when given: where the swinger stands and where the ball is (the receivers aim from
    // these, not from their own copies).
    void PlayerAttack(const Object& player, bool isFlickReturn, const Ball* ball, float param,
                      const std::optional<SwingPlace>& place = std::nullopt);
    void PlayerStateChange(const Object& player, ObjectState state);
    void PlayerMove(const Engine::Vector3& position, const Engine::Vector3& rotation, bool isMoveContinue);
    void AssistInfo(int32_t num, int32_t maxNum);
    void BallReturn(const Engine::Vector3& ballBackPosition);
    void SSInfo(bool isGO, int32_t cardIndex, bool fromUIButton);
    void SpecialShotPerformance(SpecialShotPhase specialShotPhase);
    void PlayerMoveJoyStick(const Engine::Vector2& direction);
    // Where the turn player's character stands (to all users: the sender takes the rounded
    // position too, so every client holds the same bits).
    void PlayerMovePosition(const Object& player, const Engine::Vector3& position);
    // The stage kind's next timed step, with where it stands, to every client and this one.
    void StageKindStep(const Object& enemy, int32_t step);
    // An enemy's turn attacks put off by `increase` enemy turns, on every client and this one.
    void EnemyTimeIncrease(const Object& enemy, int32_t increase);
    void InitShotAll();
    void DecTransfixCounter(const Ball& ball);
    void ClearTransfixCounter(const Ball& ball);
    // The ball's special move ended early or ran out (to all users, the sender included).
    void SpecialMoveEnd(const Ball& ball);
    void ShotStopSimulated();
    void SendTouchInfomation(const Engine::Vector3& touchPosition);
    void MissJudgeDamage(const Ball& ball);
    void FloorCountdown(BGSignatureID bGSignatureID, bool isBegin);

    // --- enemies, bosses and obstacles
    void ReappearChild(const Engine::Guid& guid, float groundHeight);
    void SetMoveParam(const Object& objectController, int32_t moveIndex);
    void CharacterStateChange(const Object& characterBaseController, ObjectState state, int32_t damage, bool bCritical,
                              const std::optional<Engine::Vector3>& addForce, int32_t attackAttributeId, bool afterRemove);
    void EnemyDamage(const Object& characterBaseController, int32_t damage, bool bCritical, const Engine::Vector3& addForce,
                     int32_t attackAttributeId, bool isAddBulletCount, int32_t damageEffectType, bool isChangeDamage,
                     bool isChangeDead, const std::optional<EnemyHitInfomation>& enemyHitInfomation);
    void EnemyDamageRenda(const Object& characterBaseController, int32_t randaNum, float randaInterval, float randaLaunchSpeed,
                          const std::vector<std::optional<EnemyDamageParameter>>& parameters,
                          const std::optional<EnemyHitInfomation>& enemyHitInfomation);
    void RandaDamage(const Object& character, int32_t damage, bool isCritical, bool isKill,
                     const std::optional<EnemyHitInfomation>& enemyHitInfomation);
    void CharacterDisappear(const Object& characterBaseController, bool afterRemove);
    void SendDispGuardUI(const DispGuardUIParameter& param);
    void SendEnemyGhostHitLight(const Object& enemy);
    void EnemyAppearFinish();
    // Writes a fresh seed into `param` before it goes out.
    void EnemyTurnAction(ActuateSkillParam& param);
    void ReviveEnemyGroup(int32_t enemyGroupIndex, bool isOnlyLoopGroups);
    void EliminationEnemyGroup(const EnemyEliminationParam& eliminationParam);
    // Writes a fresh seed into `eliminationMultiParam` before it goes out.
    void EliminationMultiEnemyGroup(EnemyEliminationMultiParam& eliminationMultiParam);
    void SpiderBossAttack(const EnemySpiderBossAttackParam& attackParam);
    void UndergroundBossSink(const EnemyUndergroundBossSinkParam& sinkParam);
    void RootTopLoopEnemyGroup();
    void RootTopShuffleEnemyGroup();
    void OnBeginBossAppear();
    void SendSealedSkillItem(const SealedSkillItemParameter& param);
    void SyncEnemyPositionGroup(const SyncEnemyPositionGroupParameter& param);
    void SetEnemyActiveSkillTriggerSign();
    void SendGolemHandRotateParameter(const EnemyGolemRotationParameter& param);
    void SendEnemyRaijinThunder(const EnemyRaijinThunderParam& param);
    void SendXmasTreeGaugeValueParameter(const EnemyXmasTreeGaugeParam& param);
    void StashObstacle(const Object& obstacleObject);
    void RestoreObstacle();
    void ObstacleTrigger(const Ball& ballController, const Object* obstacleObjectController, int32_t obstacleId, bool isResist,
                         const Engine::Vector3& position, int32_t triggerType, const std::optional<std::string>& param,
                         ChannelMessageReceiverGroup receiverGroup);

    // The seed of a draw that every client must repeat: [0, 2147483647) from the world's source.
    int32_t DrawSharedSeed();

protected:
    AppNetworkEventSenders() = default;
    ~AppNetworkEventSenders() = default;

private:
    AppNetworkManager& self();
    template <class T>
    void Send(AppNetworkEventCode code, const T& content, ChannelMessageReceiverGroup receivers);
    // Send from the turn player only (the turn warning naming `name` elsewhere).
    template <class T>
    void TurnSend(std::string_view name, AppNetworkEventCode code, const T& content, ChannelMessageReceiverGroup receivers);
};

// The guard of each code of the catalogue (for the receiver's check too); None for codes that
// are not game events of the catalogue.
EventGuard GuardOf(AppNetworkEventCode code);

// Registers the catalogue's handlers, one per code, in the room's transport registry.
void RegisterEventCatalogue(AppNetworkManager& room);

}  // namespace Ovani
