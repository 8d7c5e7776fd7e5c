// The sending operations of the event catalogue: guard, record, receivers.
#include "net/room/events/AppNetworkSenders.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/KeptLinks.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/math/Random.h"
#include "net/ports/FieldObjectPorts.h"
#include "net/room/AppNetworkSend.h"

namespace Ovani {

using Engine::Debug;
using Code = AppNetworkEventCode;
using Receivers = ChannelMessageReceiverGroup;
namespace Ports = Network::Ports;

// The payload of the events that carry no data. The senders generated by OVANI_NULL_SENDER,
// OnBeginBossAppear and ReturnShotEvent share this one constant object, so none of them has to
// build a record of its own.
const NullParameter AppNetworkEventSenders::NULL_PARAMETER{};

// The right each event code requires of its sender, as a table. The senders below do not consult
// it: each makes its own Verify call, so a change of guard has to be made both here and in the
// sender. ContinueYes, for example, is Host here and is generated with VerifyHost further down.
EventGuard GuardOf(AppNetworkEventCode code) {
    switch (code) {
        case Code::DebugCompare:
        case Code::Stamp:
        case Code::TeamSkillJudge:
        case Code::EffectCreate:
        case Code::StartWaitingState:
        case Code::CombinedEvents:
        // These codes need no right. DebugCompare, Stamp and TeamSkillJudge are sent below without
        // any check, and EffectCreate goes out whatever its check answers.
        case Code::Invalid: return EventGuard::None;
        case Code::WaveTurn:
        case Code::ContinueYes:
        case Code::Gameover: return EventGuard::Host;
        case Code::CreateObject:
        case Code::CreateChildObject:
        case Code::ReappearChild:
        case Code::DestroyObject: return EventGuard::HostOrTurn;
        // A code without a case of its own falls to the turn player, so a newly added event is
        // turn-guarded until it is listed above. No compiler warning about an unhandled enumerator
        // will point it out, because the default covers it.
        default: return EventGuard::Turn;
    }
}

// The downcast is valid because this object is the base part of an AppNetworkManager; an
// AppNetworkEventSenders standing alone would make it undefined behaviour. For the same reason
// nothing here may be called from this class's constructor or destructor, when the derived object
// does not exist.
AppNetworkManager& AppNetworkEventSenders::self() { return static_cast<AppNetworkManager&>(*this); }

// The one way out for every sender in this file: it hands code, record and receivers to the
// manager's binary send. It checks no right, so the caller must have done that first. The template
// is defined in this source file, so its instantiations come from the calls made here.
template <class T>
void AppNetworkEventSenders::Send(AppNetworkEventCode code, const T& content, ChannelMessageReceiverGroup receivers) {
    self().SendGameEventBinary(code, content, receivers);
}

// Guard and send in one step, for senders whose content needs little or no preparation. The
// content is an argument and is therefore evaluated before the turn is checked, so building it
// must have no side effect. Senders that draw a seed or read the world call VerifyMyTurn
// themselves first.
template <class T>
void AppNetworkEventSenders::TurnSend(std::string_view name, AppNetworkEventCode code, const T& content,
                                      ChannelMessageReceiverGroup receivers) {
    // A refused call ends here with the warning that VerifyMyTurn logged; nothing is queued for a
    // later turn.
    if (VerifyMyTurn(name)) Send(code, content, receivers);
}

// Answers whether this client holds the turn and logs a warning with the caller's name if not. It
// stops nothing by itself: the caller must return on false, and EffectCreate deliberately does
// not.
bool AppNetworkEventSenders::VerifyMyTurn(std::string_view callerMethodName) {
    if (self().IsMyTurn()) return true;
    Debug::LogWarning(fmt::format("[WS] ターンアクティブなプレイヤーのみが\"{}\"を呼び出すべきです", callerMethodName));
    return false;
}

// The counterpart of VerifyMyTurn for events that belong to the host. A refusal is logged as an
// error here, not as a warning, and holding the turn does not help a client that is not the host.
bool AppNetworkEventSenders::VerifyHost(std::string_view callerMethodName) {
    if (self().IsHost()) return true;
    Debug::LogError(fmt::format("[WS] ホストプレイヤーのみが\"{}\"を呼び出すべきです", callerMethodName));
    return false;
}

namespace {

// A creation's payload kept from one creation to the next (one per thread), so that the text of
// its parameter keeps its storage instead of being copied into new storage for every object made.
template <class P>
struct KeptCreation {
    P payload;
    std::string spare;  // the text's storage while a creation without a parameter holds the payload
    // Marks the link as taken while a creation is using it, so that a nested creation does not
    // overwrite a payload that is still being sent.
    bool inUse = false;
    // The payload of a creation sent while this one is run here (engine/core/KeptLinks.h).
    std::unique_ptr<KeptCreation> inner;
};

// The kept payload for one creation: a creation sent while another is being run here takes the
// next free one of its inner payloads.
template <class P>
class CreationLease {
public:
    explicit CreationLease(KeptCreation<P>& kept) : lease_(kept) {}

    // The reference belongs to the leased link and must not be kept beyond the lease, since the
    // next creation on this thread may write to the same record.
    P& payload() { return lease_.link().payload; }
    // The parameter written over the payload's, whose storage (or the spare's) is reused.
    void SetText(const std::optional<std::string>& text) {
        KeptCreation<P>& k = lease_.link();
        std::optional<std::string>& to = k.payload.CustomParams;
        if (!text) {
            if (to) {
                // The move has to come before the reset, which would destroy the string and free
                // its buffer. What spare still contains does not matter, because the assign below
                // replaces it before it can be sent.
                k.spare = std::move(*to);
                to.reset();
            }
            return;
        }
        // Takes the spare's buffer back when the previous creation had no parameter. If
        // CustomParams already holds a string, its own buffer is written over and spare is left
        // alone.
        if (!to) to.emplace(std::move(k.spare));
        // An empty text is still a text: it is sent as a present, empty string, and only a null
        // optional makes CustomParams null.
        to->assign(*text);
    }

private:
    Engine::LinkLease<KeptCreation<P>> lease_;
};

// Creation and removal of objects: only the host or the turn player may; anyone else is refused
// (their events would be dropped by every receiver).
bool VerifyHostOrTurn(AppNetworkManager& room, std::string_view name) {
    if (room.IsHost() || room.IsMyTurn()) return true;
    Debug::LogWarning(fmt::format("[WS] ホストもしくはターンアクティブなプレイヤーのみが\"{}\"を呼び出すべきかもしれません", name));
    return false;
}

// Lets a sender take a possibly null object without a branch of its own. Null becomes the empty
// Guid and the event is still sent, so in such an event the empty Guid stands for "no object".
Engine::Guid GuidOf(const Ports::IFieldObject* o) { return o ? o->guid() : Engine::Guid::Empty(); }

// A colour channel as the event carries it: round-half-to-even of the clamped channel × 255.
uint8_t ChannelByte(float c) {
    // Written as a negated comparison because every comparison with NaN is false: c <= 0 would let
    // NaN through to the cast below, and converting NaN to an integer is undefined.
    if (!(c > 0.0f)) return 0;  // NaN too
    // Catches infinity and over-bright channels before the multiplication, so the value cast below
    // lies within 0..255 and cannot overflow the byte.
    if (c >= 1.0f) return 255;
    return static_cast<uint8_t>(std::nearbyint(c * 255.0f));
}

}  // namespace

// Draws a seed that is never negative; the upper bound is the largest int32_t. The senders put it
// in the record they send, so that all receivers can start from the same number instead of drawing
// their own. Each call advances the current random stream, which is why callers check their right
// first.
int32_t AppNetworkEventSenders::DrawSharedSeed() { return Engine::Random::Current().Range(0, 2147483647); }

// --- objects, waves, turns and phases

void AppNetworkEventSenders::DebugCompare(std::optional<std::string> tag, int32_t id, std::optional<std::string> value) {
    DebugCompareParameter p;
    p.tag = std::move(tag);
    p.id = id;
    p.value = std::move(value);
    Send(Code::DebugCompare, p, Receivers::OtherUsers);
}

// Fills a record that is reused from call to call instead of a fresh one. The right is checked
// before the lease is taken, so a refused call leaves the kept record untouched.
void AppNetworkEventSenders::CreateObject(const Engine::Guid& guid, int32_t objectId, int32_t objectTypeId,
                                          const Engine::Vector3& position, const Engine::Vector3& rotation,
                                          const std::optional<std::string>& customParam) {
    if (!VerifyHostOrTurn(self(), "CreateObject")) return;
    // One chain per thread, and separate from the one in CreateChildObject, so threads never share
    // a payload and no lock is needed.
    thread_local KeptCreation<CreateParameter> kept;
    CreationLease lease(kept);
    CreateParameter& p = lease.payload();
    // The record still holds the previous creation's values, so every field is assigned here. A
    // field added to CreateParameter must be set here too, or it will go out with the value of the
    // object created before.
    p.Guid = guid;
    p.ObjectId = objectId;
    p.ObjectType = objectTypeId;
    p.Position = position;
    p.Rotation = rotation;
    lease.SetText(customParam);
    // Sending to AllUsers can run the creation on this client inside the call, and that may create
    // further objects. The lease is still held at this point, so those use an inner payload and p
    // stays intact.
    Send(Code::CreateObject, p, Receivers::AllUsers);
}

// Works as CreateObject does, with the parent's Guid added and a kept chain of its own. Here too
// every field has to be written on each call, ParentGuid included, or the child would be sent with
// the parent of an earlier one.
void AppNetworkEventSenders::CreateChildObject(const Engine::Guid& parentGuid, const Engine::Guid& guid, int32_t objectId,
                                               int32_t objectTypeId, const Engine::Vector3& position, const Engine::Vector3& rotation,
                                               const std::optional<std::string>& customParam) {
    if (!VerifyHostOrTurn(self(), "CreateChildObject")) return;
    thread_local KeptCreation<CreateChildParameter> kept;
    CreationLease lease(kept);
    CreateChildParameter& p = lease.payload();
    p.ParentGuid = parentGuid;
    p.Guid = guid;
    p.ObjectId = objectId;
    p.ObjectType = objectTypeId;
    p.Position = position;
    p.Rotation = rotation;
    lease.SetText(customParam);
    Send(Code::CreateChildObject, p, Receivers::AllUsers);
}

// The record is the bare Guid, without a wrapping parameter type.
void AppNetworkEventSenders::DestroyObject(const Object* objectBaseController) {
    if (!VerifyHostOrTurn(self(), "DestroyObject")) return;
    Send(Code::DestroyObject, GuidOf(objectBaseController), Receivers::AllUsers);
}

// Goes to OtherUsers, so the turn player does not get its own time back; its own display has to be
// driven by the caller.
void AppNetworkEventSenders::WaveTime(int32_t time) {
    if (!VerifyMyTurn("WaveTime")) return;
    WaveTimeParameter p;
    p.Time = time;
    Send(Code::WaveTime, p, Receivers::OtherUsers);
}

// Reserved for the host, although its neighbours belong to the turn player: the host sends the
// turn number even while another player is on turn.
void AppNetworkEventSenders::WaveTurn(int32_t turn) {
    if (!VerifyHost("WaveTurn")) return;
    WaveTurnParameter p;
    p.Turn = turn;
    Send(Code::WaveTurn, p, Receivers::OtherUsers);
}

// Any player may send a stamp at any time, on turn or not, so playerId is what tells the receivers
// whose it is. Both arguments are int32_t and the stamp comes first; swapping them would compile
// without complaint.
void AppNetworkEventSenders::SendStamp(int32_t stampId, int32_t playerId) {
    SendStampParameter p;
    p.PlayerId = playerId;
    p.StampId = stampId;
    Send(Code::Stamp, p, Receivers::AllUsers);
}

void AppNetworkEventSenders::FinishGame(int32_t score, bool isMissionComplete) {
    if (!VerifyMyTurn("FinishGame")) return;
    FinishGameParameter p;
    p.Score = score;
    p.IsMissionComplete = isMissionComplete;
    Send(Code::FinishGame, p, Receivers::AllUsers);
}

// Generates a complete sender from one name, which serves as the method, as the event code and,
// through #Name, as the text in the log. It therefore fits only events whose method and code are
// spelled alike. Guard must be a function that takes the name and returns bool.
#define OVANI_NULL_SENDER(Name, Guard, Receiver)                \
    void AppNetworkEventSenders::Name() {                       \
        if (!Guard(#Name)) return;                              \
        Send(Code::Name, NULL_PARAMETER, Receivers::Receiver);  \
    }

// The guard column has to agree with GuardOf: ContinueYes and Gameover belong to the host, the
// others to the turn player. The entries with OtherUsers are those the sending client does not
// receive itself, so their effect there is up to the caller.
OVANI_NULL_SENDER(GoPlay, VerifyMyTurn, AllUsers)
OVANI_NULL_SENDER(IncWaveIndex, VerifyMyTurn, AllUsers)
OVANI_NULL_SENDER(Turnover, VerifyMyTurn, AllUsers)
OVANI_NULL_SENDER(Continue, VerifyMyTurn, AllUsers)
OVANI_NULL_SENDER(ContinueYes, VerifyHost, AllUsers)
OVANI_NULL_SENDER(Gameover, VerifyHost, AllUsers)
OVANI_NULL_SENDER(TurnAnnounce, VerifyMyTurn, AllUsers)
OVANI_NULL_SENDER(WaitNextTurn, VerifyMyTurn, AllUsers)
OVANI_NULL_SENDER(GetSkillItemFinish, VerifyMyTurn, AllUsers)
OVANI_NULL_SENDER(GetSkillItemFadeFinish, VerifyMyTurn, AllUsers)
OVANI_NULL_SENDER(ReturnShotCutin, VerifyMyTurn, OtherUsers)
OVANI_NULL_SENDER(ClearBall, VerifyMyTurn, AllUsers)
OVANI_NULL_SENDER(InitShotAll, VerifyMyTurn, OtherUsers)
OVANI_NULL_SENDER(ShotStopSimulated, VerifyMyTurn, OtherUsers)
OVANI_NULL_SENDER(EnemyAppearFinish, VerifyMyTurn, OtherUsers)
OVANI_NULL_SENDER(RootTopLoopEnemyGroup, VerifyMyTurn, AllUsers)
// Only the turn player reshuffles the groups, as it does every other formation change.
OVANI_NULL_SENDER(RootTopShuffleEnemyGroup, VerifyMyTurn, AllUsers)
OVANI_NULL_SENDER(SetEnemyActiveSkillTriggerSign, VerifyMyTurn, AllUsers)
OVANI_NULL_SENDER(RestoreObstacle, VerifyMyTurn, AllUsers)
#undef OVANI_NULL_SENDER

void AppNetworkEventSenders::OnBeginBossAppear() {
    TurnSend("OnBeginBossAppear", Code::OnBeginBossApper, NULL_PARAMETER, Receivers::AllUsers);
}

void AppNetworkEventSenders::WaitWaveResult(const Engine::Vector3& lastBallPosition) {
    if (!VerifyMyTurn("WaitWaveResult")) return;
    WaitWaveResultParameter p;
    // The time is always sent as 0; this sender offers no argument for it, and the ball position
    // is the part that varies.
    p.Time = 0;
    p.LastBallPosition = lastBallPosition;
    Send(Code::WaitWaveResult, p, Receivers::AllUsers);
}

void AppNetworkEventSenders::WaveResult(int32_t waveClearTimer, int32_t stageClearTimer) {
    if (!VerifyMyTurn("WaveResult")) return;
    PhaseResultParameter p;
    p.WaveClearTimer = waveClearTimer;
    p.StageClearTimer = stageClearTimer;
    Send(Code::WaveResult, p, Receivers::AllUsers);
}

void AppNetworkEventSenders::CheckNextTurn(const Engine::Vector3& ballLastPosition) {
    TurnSend("CheckNextTurn", Code::CheckNextTurn, ballLastPosition, Receivers::AllUsers);
}

// Either object may be null and the event still goes out, with the empty Guid in its place.
void AppNetworkEventSenders::ItemGet(const Object* itemBaseController, const Object* objectBaseController) {
    if (!VerifyMyTurn("ItemGet")) return;
    ItemGetParameter p;
    p.ItemGuid = GuidOf(itemBaseController);
    p.BallGuid = GuidOf(objectBaseController);
    Send(Code::ItemGet, p, Receivers::AllUsers);
}

void AppNetworkEventSenders::DecrementDeckHp(int32_t decValue, int32_t attributeID, int32_t damageParam, bool isDamageStack) {
    if (!VerifyMyTurn("DecrementDeckHp")) return;
    DecrementDeckHpParameter p;
    p.decValue = decValue;
    p.attributeId = attributeID;
    p.damageParam = damageParam;
    p.isDamageStack = isDamageStack;
    Send(Code::DecrementDeckHp, p, Receivers::AllUsers);
}

void AppNetworkEventSenders::RecoverDeckHp(int32_t value) {
    TurnSend("RecoverDeckHp", Code::RecoverDeckHp, value, Receivers::AllUsers);
}

void AppNetworkEventSenders::ExitItemNextPosition(int32_t nextStatus) {
    TurnSend("ExitItemNextPosition", Code::ExitItemNextPosition, nextStatus, Receivers::AllUsers);
}

// --- shots, balls, players, cards and the team skill

void AppNetworkEventSenders::AddCardChargeValue(int32_t attributeId, int32_t addValue) {
    if (!VerifyMyTurn("AddCardChargeValue")) return;
    AddCardChargeValueParameter p;
    p.AttributeId = attributeId;
    p.AddValue = addValue;
    Send(Code::AddCardChargeValue, p, Receivers::AllUsers);
}

// A null ball is sent as the empty Guid. The state travels as the number of its enumerator, so
// reordering ObjectState changes the meaning of the event between differing clients.
void AppNetworkEventSenders::BallState(const Ball* ball, ObjectState state, bool bAll) {
    if (!VerifyMyTurn("BallState")) return;
    BallStateParameter p;
    p.Guid = ball ? ball->guid() : Engine::Guid::Empty();
    p.State = static_cast<int32_t>(state);
    p.IsAll = bAll;
    Send(Code::BallState, p, Receivers::OtherUsers);
}

void AppNetworkEventSenders::ShotSimulated(float ang, float scale, int32_t mode, float pullLengthRate) {
    if (!VerifyMyTurn("ShotSimulated")) return;
    ShotSimulatedParameter p;
    p.Angle = ang;
    p.Scale = scale;
    p.BallSkillShotType = mode;
    p.PullLengthRate = pullLengthRate;
    Send(Code::ShotSimulated, p, Receivers::OtherUsers);
}

void AppNetworkEventSenders::ExitShot(float shotAngle, float shotPower, int32_t soundId, bool isTimeup) {
    if (!VerifyMyTurn("ExitShot")) return;
    ExitShotParameter p;
    p.ShotAngle = shotAngle;
    p.ShotPower = shotPower;
    p.SoundId = soundId;
    p.IsTimeup = isTimeup;
    Send(Code::ExitShot, p, Receivers::AllUsers);
}

void AppNetworkEventSenders::BallDispScale(float dispScale, float delayTime) {
    if (!VerifyMyTurn("BallDispScale")) return;
    BallDispScaleParameter p;
    p.DispScale = dispScale;
    p.DelayTime = delayTime;
    Send(Code::BallDispScale, p, Receivers::OtherUsers);
}

// Sends a snapshot of the ball taken at the moment of the call, to the other clients only. The
// turn is checked before anything is read from the ball or the clock.
void AppNetworkEventSenders::BallInfo(const Ball& ball, bool isCritical, float hitStopTime, bool isDispJudge, bool isHitEnemy) {
    (void)isHitEnemy;  // not sent
    if (!VerifyMyTurn("BallInfo")) return;
    BallParam p;
    p.guid = ball.guid();
    p.position = ball.position();
    p.rotation = ball.eulerAngles();
    p.rotSpeed = ball.rotationSpeed();
    p.judgeID = static_cast<int32_t>(ball.judgeID());
    p.isDispJudge = isDispJudge;
    p.hitStopTime = hitStopTime;
    p.isCritical = isCritical;
    // The time since this client started, not a time common to the room. Receivers can compare it
    // with other times from the same sender, but not directly with their own clock.
    p.time = static_cast<float>(self().world().Get<Engine::FrameClock>().realtimeSinceStartup());
    Send(Code::BallInfo, p, Receivers::OtherUsers);
}

// The lighter companion of BallInfo, with Guid, position and time alone. Both stamp the time from
// the same clock, so the order of the two kinds of event can be told from it.
void AppNetworkEventSenders::BallPosition(const Ball& ball) {
    if (!VerifyMyTurn("BallPosition")) return;
    // The qualification is needed: inside this member function the plain name BallPosition finds
    // the method, which hides the record type of the same name.
    Ovani::BallPosition p;
    p.guid = ball.guid();
    p.position = ball.position();
    p.time = static_cast<float>(self().world().Get<Engine::FrameClock>().realtimeSinceStartup());
    Send(Code::BallPosition, p, Receivers::OtherUsers);
}

void AppNetworkEventSenders::TeamSkillPerformance(bool isBegin) {
    if (!VerifyMyTurn("TeamSkillPerformance")) return;
    TeamSkillPerformanceParameter p;
    p.IsBegin = isBegin;
    Send(Code::TeamSkillPerformance, p, Receivers::AllUsers);
}

// Has no turn check, in agreement with GuardOf, so every player can report a judgement, also while
// another holds the turn. PlayerIndex tells the receivers whose judgement it is.
void AppNetworkEventSenders::TeamSkillJudge(int32_t judge, float cursorPos, int32_t playerIndex) {
    TeamSkillJudgeParameter p;
    p.TimingJudge = judge;
    p.CursorPos = cursorPos;
    p.PlayerIndex = playerIndex;
    Send(Code::TeamSkillJudge, p, Receivers::AllUsers);
}

// The turn player's event, suppressed without a log line when the current ball has no life left.
void AppNetworkEventSenders::ReturnShotEvent() {
    if (!VerifyMyTurn("ReturnShotEvent")) return;
    if (auto* balls = self().world().Find<Ports::IBallManager>()) {
        // Only a known ball with life exactly 0 stops the event. Without a ball manager, or with
        // no current ball, it is sent as usual.
        if (const auto* current = balls->CurrentBall(); current && current->life() == 0) return;
    }
    Send(Code::ReturnShotEvent, NULL_PARAMETER, Receivers::AllUsers);
}

void AppNetworkEventSenders::AddScore(const Engine::Vector3& position, int32_t playerId, int32_t addScore, int32_t damage,
                                      int32_t condition, bool bCritical) {
    if (!VerifyMyTurn("AddScore")) return;
    AddScoreParameter p;
    p.PlayerId = playerId;
    p.Position = position;
    p.Score = addScore;
    p.Damage = damage;
    p.IsCritical = bCritical;
    p.DamageCondition = condition;
    Send(Code::AddScore, p, Receivers::AllUsers);
}

// Has two ways out: an object known to the room sends an event to everyone, while one without a
// Guid is handled on this client alone. The colour is converted before the split because both ways
// need it in bytes.
void AppNetworkEventSenders::EffectCreate(const Object& object, int32_t effectId, const Engine::Vector3& position,
                                          const Engine::Vector3& rotation, const Engine::Vector3& scale, bool bHitStop, bool bChangeColor,
                                          const Engine::Color& changeColor, float delay, int32_t soundID) {
    VerifyMyTurn("EffectCreate");  // a warning only: the effect goes out all the same
    const Engine::Color32 color(ChannelByte(changeColor.r), ChannelByte(changeColor.g), ChannelByte(changeColor.b),
                                ChannelByte(changeColor.a));
    // An empty Guid would tell the other clients nothing about which object is meant, so nothing
    // is sent. If no registry is present either, the effect is dropped silently.
    if (object.guid() == Engine::Guid::Empty()) {
        // An object without guid exists on this client only: so does its effect.
        if (auto* registry = self().world().Find<Ports::IObjectRegistry>()) {
            registry->EffectCreateDelay(static_cast<EffectID>(effectId), position, rotation, scale, delay, bChangeColor, color);
        }
        return;
    }
    EffectCreateParameter p;
    p.Guid = object.guid();
    p.Position = position;
    p.Rotation = rotation;
    p.Scale = scale;
    p.IsHitStop = bHitStop;
    p.EffectId = effectId;
    p.Delay = delay;
    p.SoundId = soundID;
    p.IsChangeColor = bChangeColor;
    p.ChangeColor = color;
    Send(Code::EffectCreate, p, Receivers::AllUsers);
}

void AppNetworkEventSenders::HitStopTimer(const Object& object, float time) {
    if (!VerifyMyTurn("HitStopTimer")) return;
    HitStopTimerParameter p;
    p.Guid = object.guid();
    p.Time = time;
    Send(Code::HitStopTime, p, Receivers::OtherUsers);
}

// Ball and place are both optional. A null ball is sent as the empty Guid with judge id 0, so
// receivers should look at the Guid before reading anything into that 0.
void AppNetworkEventSenders::PlayerAttack(const Object& player, bool isFlickReturn, const Ball* ball, float param,
                                         const std::optional<SwingPlace>& place) {
    if (!VerifyMyTurn("PlayerAttack")) return;
    PlayerAttackParameter p;
    p.PlayerGuid = player.guid();
    p.BallGuid = ball ? ball->guid() : Engine::Guid::Empty();
    p.Param = param;
    p.IsFlickReturn = isFlickReturn;
    p.BallJudgeId = ball ? static_cast<int32_t>(ball->judgeID()) : 0;
    // HasPlace tells the receivers whether Position and Target mean anything. Without a place all
    // three keep the record's initial values.
    if (place) {
        p.HasPlace = true;
        p.Position = place->position;
        p.Target = place->target;
    }
    Send(Code::PlayerAttack, p, Receivers::OtherUsers);
}

void AppNetworkEventSenders::PlayerStateChange(const Object& player, ObjectState state) {
    if (!VerifyMyTurn("PlayerStateChange")) return;
    PlayerStateChangeParameter p;
    p.Guid = player.guid();
    p.State = static_cast<int32_t>(state);
    Send(Code::PlayerStateChange, p, Receivers::OtherUsers);
}

void AppNetworkEventSenders::PlayerMove(const Engine::Vector3& position, const Engine::Vector3& rotation, bool isMoveContinue) {
    if (!VerifyMyTurn("PlayerMove")) return;
    PlayerMoveParameter p;
    p.Position = position;
    p.Rotation = rotation;
    p.IsMoveContinue = isMoveContinue;
    Send(Code::PlayerMove, p, Receivers::AllUsers);
}

void AppNetworkEventSenders::AssistInfo(int32_t num, int32_t maxNum) {
    if (!VerifyMyTurn("AssistInfo")) return;
    AssistInfoParameter p;
    p.AssistNum = num;
    p.AssistMaxNum = maxNum;
    Send(Code::AssistInfo, p, Receivers::AllUsers);
}

void AppNetworkEventSenders::BallReturn(const Engine::Vector3& ballBackPosition) {
    if (!VerifyMyTurn("BallReturn")) return;
    BallBackParameter p;
    p.HelperPosition = ballBackPosition;
    Send(Code::BallReturn, p, Receivers::AllUsers);
}

void AppNetworkEventSenders::SSInfo(bool isGO, int32_t cardIndex, bool fromUIButton) {
    if (!VerifyMyTurn("SSInfo")) return;
    SSInfoParameter p;
    p.IsGo = isGO;
    p.CardIndex = cardIndex;
    p.IsFromUiButton = fromUIButton;
    Send(Code::SSInfo, p, Receivers::AllUsers);
}

void AppNetworkEventSenders::SpecialShotPerformance(SpecialShotPhase specialShotPhase) {
    if (!VerifyMyTurn("SpecialShotPerformance")) return;
    SpecialShotPerformanceParameter p;
    p.SpecialShotPhase = specialShotPhase;
    Send(Code::SpecialShotPerformance, p, Receivers::AllUsers);
}

void AppNetworkEventSenders::PlayerMoveJoyStick(const Engine::Vector2& direction) {
    TurnSend("PlayerMoveJoyStick", Code::PlayerMoveJoyStick, direction, Receivers::OtherUsers);
}

void AppNetworkEventSenders::PlayerMovePosition(const Object& player, const Engine::Vector3& position) {
    if (!VerifyMyTurn("PlayerMovePosition")) return;
    PlayerMovePositionParameter p;
    p.Guid = player.guid();
    p.Position = position;
    Send(Code::PlayerMovePosition, p, Receivers::AllUsers);
}

// The position is read from the enemy when the event is sent, so every client gets the turn
// player's position along with the step.
void AppNetworkEventSenders::StageKindStep(const Object& enemy, int32_t step) {
    if (!VerifyMyTurn("StageKindStep")) return;
    StageKindStepParameter p;
    p.Guid = enemy.guid();
    p.Step = step;
    p.Position = enemy.position();
    Send(Code::StageKindStep, p, Receivers::AllUsers);
}

// The record is filled before TurnSend checks the turn. That is harmless because it only reads the
// enemy and writes a local; a refused call just discards it.
void AppNetworkEventSenders::EnemyTimeIncrease(const Object& enemy, int32_t increase) {
    EnemyTimeIncreaseParameter p;
    p.Guid = enemy.guid();
    p.Increase = increase;
    TurnSend("EnemyTimeIncrease", Code::EnemyTimeIncrease, p, Receivers::AllUsers);
}

// This sender, like ClearTransfixCounter, SpecialMoveEnd and MissJudgeDamage, sends the ball's
// bare Guid; the event code alone says what is to be done with that ball.
void AppNetworkEventSenders::DecTransfixCounter(const Ball& ball) {
    TurnSend("DecTransfixCounter", Code::BallDecTransfixCounter, ball.guid(), Receivers::AllUsers);
}

void AppNetworkEventSenders::ClearTransfixCounter(const Ball& ball) {
    TurnSend("ClearTransfixCounter", Code::BallClearTransfixCounter, ball.guid(), Receivers::AllUsers);
}

void AppNetworkEventSenders::SpecialMoveEnd(const Ball& ball) {
    TurnSend("SpecialMoveEnd", Code::BallSpecialMoveEnd, ball.guid(), Receivers::AllUsers);
}

void AppNetworkEventSenders::SendTouchInfomation(const Engine::Vector3& touchPosition) {
    if (!VerifyMyTurn("SendTouchInfomation")) return;
    TouchInfomationParameter p;
    p.TouchPosition = touchPosition;
    Send(Code::SendTouchInfomation, p, Receivers::AllUsers);
}

void AppNetworkEventSenders::MissJudgeDamage(const Ball& ball) {
    TurnSend("MissJudgeDamage", Code::MissJudgeDamage, ball.guid(), Receivers::AllUsers);
}

void AppNetworkEventSenders::FloorCountdown(BGSignatureID bGSignatureID, bool isBegin) {
    if (!VerifyMyTurn("FloorCountdown")) return;
    FloorCountdownParameter p;
    p.CountdownNum = static_cast<int32_t>(bGSignatureID);
    p.IsBegin = isBegin;
    Send(Code::FloorCountdown, p, Receivers::AllUsers);
}

// --- enemies, bosses and obstacles

void AppNetworkEventSenders::ReappearChild(const Engine::Guid& guid, float groundHeight) {
    if (!VerifyHostOrTurn(self(), "ReappearChild")) return;
    ReappearChildParameter p;
    p.Guid = guid;
    p.GroundHeight = groundHeight;
    Send(Code::ReappearChild, p, Receivers::AllUsers);
}

void AppNetworkEventSenders::SetMoveParam(const Object& objectController, int32_t moveIndex) {
    if (!VerifyMyTurn("SetMoveParam")) return;
    SetMoveParameter p;
    p.Guid = objectController.guid();
    p.MoveIndex = moveIndex;
    Send(Code::SetMoveParam, p, Receivers::AllUsers);
}

void AppNetworkEventSenders::CharacterStateChange(const Object& character, ObjectState state, int32_t damage, bool bCritical,
                                                  const std::optional<Engine::Vector3>& addForce, int32_t attackAttributeId,
                                                  bool afterRemove) {
    if (!VerifyMyTurn("CharacterStateChange")) return;
    CharacterStateChangeParameter p;
    p.Guid = character.guid();
    p.ObjectState = static_cast<int32_t>(state);
    p.Damage = damage;
    // The record has no way to say "no force": an absent one is sent as the zero vector, and
    // receivers cannot tell it from a force that was given as zero.
    p.AddForce = addForce.value_or(Engine::Vector3::zero());
    p.IsCritical = bCritical;
    p.AttackAttributeId = attackAttributeId;
    p.AfterRemove = afterRemove;
    Send(Code::CharacterStateChange, p, Receivers::AllUsers);
}

// Two tests can hold the damage back: the turn check, which logs, and the multi-hit check, which
// drops it silently. A missing damage event without a warning in the log therefore points to the
// second.
void AppNetworkEventSenders::EnemyDamage(const Object& character, int32_t damage, bool bCritical, const Engine::Vector3& addForce,
                                         int32_t attackAttributeId, bool isAddBulletCount, int32_t damageEffectType,
                                         bool isChangeDamage, bool isChangeDead,
                                         const std::optional<EnemyHitInfomation>& enemyHitInfomation) {
    if (!VerifyMyTurn("EnemyDamage")) return;
    // A character in its multi-hit takes no other damage: the turn player's client, whose copy
    // of the multi-hit is the room's, would refuse it, and the others run theirs behind it. So
    // it is not sent, and every damage a client gets is one to take.
    if (character.IsState(ObjectState::RandaDamage)) return;
    EnemyDamageParameter p;
    p.Guid = character.guid();
    p.Damage = damage;
    p.AddForce = addForce;
    p.IsCritical = bCritical;
    p.AttackAttributeId = attackAttributeId;
    p.IsAddBulletCount = isAddBulletCount;
    p.DamageEffectType = damageEffectType;
    p.IsChangeDamage = isChangeDamage;
    p.IsChangeDead = isChangeDead;
    p.EnemyHitInfomation = enemyHitInfomation;
    Send(Code::EnemyDamage, p, Receivers::AllUsers);
}

// Starts a multi-hit and sends all its damages in one record. The entries are copied as they are,
// null ones included, so positions in the array are kept. randaNum is sent as given and is not
// derived from the array's length.
void AppNetworkEventSenders::EnemyDamageRenda(const Object& character, int32_t randaNum, float randaInterval, float randaLaunchSpeed,
                                              const std::vector<std::optional<EnemyDamageParameter>>& parameters,
                                              const std::optional<EnemyHitInfomation>& enemyHitInfomation) {
    if (!VerifyMyTurn("EnemyDamageRenda")) return;
    EnemyDamageRendaParameter p;
    p.Guid = character.guid();
    p.RandaNum = randaNum;
    p.RandaInterval = randaInterval;
    p.RandaLaunchSpeed = randaLaunchSpeed;
    p.EnemyHitInfomation = enemyHitInfomation;
    p.enemyDamageArray = parameters;
    Send(Code::EnemyDamageRenda, p, Receivers::AllUsers);
}

// Unlike EnemyDamage, this does not test for the multi-hit state, so it also goes out for a
// character that is in the middle of one.
void AppNetworkEventSenders::RandaDamage(const Object& character, int32_t damage, bool isCritical, bool isKill,
                                         const std::optional<EnemyHitInfomation>& enemyHitInfomation) {
    if (!VerifyMyTurn("RandaDamage")) return;
    RandaDamageParameter p;
    p.Guid = character.guid();
    p.Damage = damage;
    p.IsCritical = isCritical;
    p.IsKill = isKill;
    p.EnemyHitInfomation = enemyHitInfomation;
    Send(Code::RandaDamage, p, Receivers::AllUsers);
}

void AppNetworkEventSenders::CharacterDisappear(const Object& character, bool afterRemove) {
    if (!VerifyMyTurn("CharacterDisappear")) return;
    CharacterDisappearParameter p;
    p.Guid = character.guid();
    p.AfterMove = afterRemove;
    Send(Code::CharacterDisappear, p, Receivers::AllUsers);
}

void AppNetworkEventSenders::SendDispGuardUI(const DispGuardUIParameter& param) {
    TurnSend("SendDispGuardUI", Code::DispGuardUI, param, Receivers::AllUsers);
}

void AppNetworkEventSenders::SendEnemyGhostHitLight(const Object& enemy) {
    TurnSend("SendEnemyGhostHitLight", Code::EnemyGhostHitLight, enemy.guid(), Receivers::AllUsers);
}

// Takes the parameter by reference because the seed is written into the caller's object; after the
// call the caller holds the same seed that was sent.
void AppNetworkEventSenders::EnemyTurnAction(ActuateSkillParam& param) {
    if (!VerifyMyTurn("EnemyTurnAction")) return;
    // Drawn after the turn check, so a refused call neither advances the random stream nor changes
    // the caller's parameter. Any seed the caller had set is replaced.
    param.randSeed = DrawSharedSeed();
    Send(Code::EnemyTurnAction, param, Receivers::AllUsers);
}

void AppNetworkEventSenders::ReviveEnemyGroup(int32_t enemyGroupIndex, bool isOnlyLoopGroups) {
    if (!VerifyMyTurn("ReviveEnemyGroup")) return;
    EnemyReviveParam p;
    p._enemyGroupIndex = enemyGroupIndex;
    p._isOnlyLoopGroups = isOnlyLoopGroups;
    Send(Code::ReviveEnemyGroup, p, Receivers::AllUsers);
}

void AppNetworkEventSenders::EliminationEnemyGroup(const EnemyEliminationParam& eliminationParam) {
    TurnSend("EliminationEnemyGroup", Code::EliminationEnemyGroup, eliminationParam, Receivers::AllUsers);
}

// Follows EnemyTurnAction: one fresh seed is written into the caller's parameter and sent with it.
// EliminationEnemyGroup, in contrast, takes its parameter as const and sends it unchanged.
void AppNetworkEventSenders::EliminationMultiEnemyGroup(EnemyEliminationMultiParam& eliminationMultiParam) {
    if (!VerifyMyTurn("EliminationMultiEnemyGroup")) return;
    eliminationMultiParam.randSeed = DrawSharedSeed();
    Send(Code::EliminationMultiEnemyGroup, eliminationMultiParam, Receivers::AllUsers);
}

void AppNetworkEventSenders::SpiderBossAttack(const EnemySpiderBossAttackParam& attackParam) {
    TurnSend("SpiderBossAttack", Code::SpiderBossAttack, attackParam, Receivers::AllUsers);
}

void AppNetworkEventSenders::UndergroundBossSink(const EnemyUndergroundBossSinkParam& sinkParam) {
    TurnSend("UndergroundBossSink", Code::UndergroundBossSink, sinkParam, Receivers::AllUsers);
}

// Makes sure that receivers get a list. A present one is sent as it is, even if it has no entries;
// a null one is replaced by an empty list in a new record, since param is const and cannot be
// filled in.
void AppNetworkEventSenders::SendSealedSkillItem(const SealedSkillItemParameter& param) {
    if (!VerifyMyTurn("SendSealedSkillItem")) return;
    if (param.pairList) {
        Send(Code::SealedSkillItem, param, Receivers::AllUsers);
        return;
    }
    SealedSkillItemParameter empty;  // the list is never sent as null
    empty.pairList = std::vector<SealedSkillItemPair>{};
    Send(Code::SealedSkillItem, empty, Receivers::AllUsers);
}

// Sent to OtherUsers because the positions come from the turn player's own client, which has no
// need to be corrected by them.
void AppNetworkEventSenders::SyncEnemyPositionGroup(const SyncEnemyPositionGroupParameter& param) {
    TurnSend("SyncEnemyPositionGroup", Code::SyncEnemyPositionGroup, param, Receivers::OtherUsers);
}

void AppNetworkEventSenders::SendGolemHandRotateParameter(const EnemyGolemRotationParameter& param) {
    TurnSend("SendGolemHandRotateParameter", Code::EnemyGolemRotationParam, param, Receivers::AllUsers);
}

void AppNetworkEventSenders::SendEnemyRaijinThunder(const EnemyRaijinThunderParam& param) {
    TurnSend("SendEnemyRaijinThunder", Code::EnemyRaijinThunder, param, Receivers::AllUsers);
}

void AppNetworkEventSenders::SendXmasTreeGaugeValueParameter(const EnemyXmasTreeGaugeParam& param) {
    TurnSend("SendXmasTreeGaugeValueParameter", Code::EnemyXmasTreeGauge, param, Receivers::AllUsers);
}

void AppNetworkEventSenders::StashObstacle(const Object& obstacleObject) {
    TurnSend("StashObstacle", Code::StashObstacle, obstacleObject.guid(), Receivers::AllUsers);
}

// The one sender here that leaves the choice of receivers to its caller; the others fix theirs.
// The ball is required, while a null obstacle is sent as the empty Guid, with obstacleId and
// position still in the record.
void AppNetworkEventSenders::ObstacleTrigger(const Ball& ballController, const Object* obstacleObjectController, int32_t obstacleId,
                                             bool isResist, const Engine::Vector3& position, int32_t triggerType,
                                             const std::optional<std::string>& param, ChannelMessageReceiverGroup receiverGroup) {
    if (!VerifyMyTurn("ObstacleTrigger")) return;
    ObstacleTriggerParameter p;
    p.BallGuid = ballController.guid();
    p.ObstacleGuid = GuidOf(obstacleObjectController);
    p.ObstacleId = obstacleId;
    p.Position = position;
    p.IsResist = isResist;
    p.TriggerType = triggerType;
    p.Param = param;
    Send(Code::ObstacleTrigger, p, receiverGroup);
}

}  // namespace Ovani
