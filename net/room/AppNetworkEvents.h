#pragma once
// The game events of a room: their codes, the registry that maps a code to its one handler, and
// the handler bases. A handler decodes its payload (either LZ4 form) and runs; its own failures,
// decoding included, are dropped without a log, so one bad event never stops the ones behind it.
//
// AppNetworkRaiseEvent<T>::OnRaiseEventBytes decodes through the default resolver: a .cpp that
// defines a handler includes net/room/AppNetworkRaiseEvent.h (the catalogue's few files do).
#include <cstdint>
#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace Ovani {

class RoomLog;

enum class AppNetworkEventCode : uint16_t {
    Invalid = 0,
    CombinedEvents = 1,
    StartWaitingState = 2,
    DebugCompare = 3,
    CreateObject = 1000,
    CreateChildObject, ReappearChild, WaveTime, WaveTurn, Stamp, DestroyObject, AddCardChargeValue, FinishGame, GoPlay,
    WaitWaveResult,  // 1010
    WaveResult, BallState, CheckNextTurn, ShotSimulated, ExitShot, BallDispScale, IncWaveIndex, BallInfo, BallPosition,
    SetMoveParam,  // 1020
    TeamSkillPerformance, TeamSkillJudge, ReturnShotEvent, ReturnShotCutin, ObstacleTrigger, ClearBall, AddScore, EffectCreate,
    HitStopTime,
    PlayerAttack,  // 1030
    PlayerStateChange, CharacterStateChange, EnemyDamage, EnemyDamageRenda, CharacterDisappear, PlayerMove, ItemGet, AssistInfo,
    BallReturn,
    SSInfo,  // 1040
    SpecialShotPerformance, Turnover, EnemyAppearFinish, Continue, ContinueYes, Gameover, TurnAnnounce, WaitNextTurn,
    PlayerMoveJoyStick,
    EnemyTurnAction,  // 1050
    GetSkillItemFinish, GetSkillItemFadeFinish, StashObstacle, RestoreObstacle, InitShotAll, BallDecTransfixCounter,
    ShotStopSimulated, ReviveEnemyGroup, EliminationEnemyGroup,
    EliminationMultiEnemyGroup,  // 1060
    SpiderBossAttack, UndergroundBossSink, RootTopLoopEnemyGroup, RootTopShuffleEnemyGroup, SendTouchInfomation, MissJudgeDamage,
    OnBeginBossApper, DecrementDeckHp, RecoverDeckHp,
    ExitItemNextPosition,  // 1070
    DispGuardUI, SealedSkillItem, SyncEnemyPositionGroup, SetEnemyActiveSkillTriggerSign, EnemyGhostHitLight, EnemyGolemRotationParam,
    EnemyRaijinThunder, EnemyXmasTreeGauge, FloorCountdown,
    RandaDamage,  // 1080
    // Ours, after the catalogue's own codes: a ball's piercing ends on every client at once (the
    // catalogue's one decrement would leave the other clients piercing on).
    BallClearTransfixCounter,  // 1081
    // Where the turn player's character stands at each change of its stick and as its run ends:
    // the copies run between their own arrivals of the stick's events and snap to it.
    PlayerMovePosition,  // 1082
    // A special ball's move is over, on every client at once: its time ends, the cards'
    // special-move gauges show empty and the card's special-shot mark goes (the turn player's
    // client alone sees most of the ends: the hand-over, the strikes).
    BallSpecialMoveEnd,  // 1083
    // A stage kind's timed step (a boss's face turn, a pillar's crumble), decided by the turn
    // player's copy, which alone counts its time to the room's order of events.
    StageKindStep,  // 1084
    // An enemy's turn attacks put off by a time-increase ball's touch: the turn player's copy,
    // whose ball alone hits, decides it; every client pushes that enemy's countdowns alike.
    EnemyTimeIncrease,  // 1085
};
static_assert(static_cast<int>(AppNetworkEventCode::RandaDamage) == 1080);
static_assert(static_cast<int>(AppNetworkEventCode::BallClearTransfixCounter) == 1081);
static_assert(static_cast<int>(AppNetworkEventCode::PlayerMovePosition) == 1082);
static_assert(static_cast<int>(AppNetworkEventCode::BallSpecialMoveEnd) == 1083);
static_assert(static_cast<int>(AppNetworkEventCode::StageKindStep) == 1084);
static_assert(static_cast<int>(AppNetworkEventCode::EnemyTimeIncrease) == 1085);

// The code's enum name, or its number when it has none.
std::string EventCodeName(AppNetworkEventCode code);

class AppNetworkRaiseEventBase {
public:
    virtual ~AppNetworkRaiseEventBase() = default;
    // A received payload, exactly as it came (plain or LZ4-wrapped MessagePack).
    virtual void OnRaiseEventBytes(AppNetworkEventCode eventCode, std::span<const uint8_t> bytes, const std::string& senderId) = 0;
    // A local run: the sender's own content object, not a decoded copy.
    virtual void OnRaiseEventObject(AppNetworkEventCode eventCode, const void* content, std::type_index type,
                                    const std::string& senderId) = 0;
    // Whether the sender may send (and run) this content of its own: the receivers' checks of the
    // payload, so that what they would refuse is refused here too, with a line, and never sent.
    virtual bool MaySend(AppNetworkEventCode eventCode, const void* content, std::type_index type) {
        (void)eventCode, (void)content, (void)type;
        return true;
    }
};

// The base of every catalogue handler: T is the payload type.
template <class T>
class AppNetworkRaiseEvent : public AppNetworkRaiseEventBase {
public:
    void OnRaiseEventBytes(AppNetworkEventCode eventCode, std::span<const uint8_t> bytes, const std::string& senderId) override;
    void OnRaiseEventObject(AppNetworkEventCode eventCode, const void* content, std::type_index type,
                            const std::string& senderId) override {
        if (type != std::type_index(typeid(T)) || !content) return;  // content of another type: dropped
        try {
            OnRaiseEvent(eventCode, *static_cast<const T*>(content), senderId);
        } catch (...) {
        }
    }
    virtual void OnRaiseEvent(AppNetworkEventCode eventCode, const T& content, const std::string& senderId) {
        (void)eventCode, (void)content, (void)senderId;
    }
};

// The registry of a room's handlers: one per code, from whoever registers it.
class AppNetworkEventExecutor {
public:
    // False (and the first handler kept) when the code already has one.
    bool Add(AppNetworkEventCode eventCode, std::shared_ptr<AppNetworkRaiseEventBase> handler);
    // Withdraws the code's handler (tests that register their own).
    void Remove(AppNetworkEventCode eventCode);
    bool Has(AppNetworkEventCode eventCode) const { return Find(eventCode) != nullptr; }
    // Where the lines of unregistered codes go (rate-limited); without it every one is written.
    void SetLog(RoomLog* log) { log_ = log; }
    // An unregistered code logs "[WS] 未登録のEvent eventCode: {0}" and does nothing else.
    void ExecuteBytes(AppNetworkEventCode eventCode, std::span<const uint8_t> bytes, const std::string& senderId) const;
    void ExecuteObject(AppNetworkEventCode eventCode, const void* content, std::type_index type, const std::string& senderId) const;
    // The code's handler's MaySend; true for a code without one (its run logs that).
    bool MaySend(AppNetworkEventCode eventCode, const void* content, std::type_index type) const;

private:
    void Unregistered(AppNetworkEventCode eventCode) const;
    // The code's handler, or null.
    const std::shared_ptr<AppNetworkRaiseEventBase>* Find(AppNetworkEventCode eventCode) const;
    // The codes lie in two short runs, from 0 and from 1000, and every event a battle sends asks
    // for its handler twice: those codes' handlers are also kept by slot.
    static constexpr int kDirectRun = 128;
    static int DirectSlot(int code) {
        if (code >= 0 && code < kDirectRun) return code;
        if (code >= 1000 && code < 1000 + kDirectRun) return kDirectRun + (code - 1000);
        return -1;
    }
    std::map<int, std::shared_ptr<AppNetworkRaiseEventBase>> handlers_;
    std::array<std::shared_ptr<AppNetworkRaiseEventBase>, 2 * kDirectRun> direct_;
    RoomLog* log_ = nullptr;
};

}  // namespace Ovani
