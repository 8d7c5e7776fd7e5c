// The handlers of the event catalogue, one class per code over one small base, and their table.
//
// A received event is outside input. Before anything acts, the base checks, in this order: the
// payload's size (and the size its LZ4 wrap states), that it decodes as the code's record, that
// its sender may raise the code (the room host for host-only codes, the member who holds the turn
// in this client's order for turn-guarded ones, either for the creation and removal of objects),
// that no float in it is infinite or NaN, and the range table (enum values, indices, ids). A
// handler then checks the objects it names before it uses them. Every refusal writes one warning
// naming the code and the reason, at most one line per code and second (the lines held back are
// counted in the next one); nothing throws to the transport. The sender runs the same payload
// checks before it sends: what the receivers would refuse is neither sent nor run by the sender
// (its line says "not sent"). An event run locally by its sender passed the sender's own guard
// and skips the sender check.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/json/JsonScratch.h"
#include "engine/json/JsonUtility.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "net/ports/AppPorts.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/BattleUiPorts.h"
#include "net/ports/CharacterPorts.h"
#include "net/ports/DevToolPorts.h"
#include "net/ports/EnemyKindPorts.h"
#include "net/ports/EnemyPorts.h"
#include "net/ports/FieldObjectPorts.h"
#include "net/ports/SkillPorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/AppNetworkRaiseEvent.h"
#include "net/room/FirstWaveHold.h"
#include "net/room/TurnHandOver.h"
#include "net/room/events/EventChecks.h"
#include "net/room/events/TeamSkillGaugeMembers.h"
#include "net/room/events/WarpHeading.h"
#include "net/room/tables/WaveTables.h"
#include "serialization/Lz4Block.h"

namespace Ovani {

using Engine::Debug;
using Code = AppNetworkEventCode;
namespace Ports = Network::Ports;
namespace MP = Ovani::MessagePack;

namespace {

// The layer name handed over with the effects that the handlers below create through Create and
// CreateWithParent; effects made by CreateDelay take none.
constexpr const char* kLayerFx = "TransparentFX";
constexpr EffectID kEffectVorchFloor = static_cast<EffectID>(19);
constexpr EffectID kEffectObstacleHit = static_cast<EffectID>(53);
constexpr EffectID kEffectAntiWarpHole = static_cast<EffectID>(54);
constexpr EffectID kEffectTimePenaltyWallHit = static_cast<EffectID>(181);
constexpr SoundID kSeBallSlowMotion = static_cast<SoundID>(60004);
constexpr SoundID kSeGimmickSpikeHit = static_cast<SoundID>(60009);
constexpr SoundID kSeGimmickFramewallHit = static_cast<SoundID>(60010);
constexpr SoundID kSeGimmickThunderwallHit = static_cast<SoundID>(60011);
constexpr SoundID kSeCountDown = static_cast<SoundID>(70004);
constexpr SoundID kSeTimeUp = static_cast<SoundID>(70005);
constexpr SoundID kSeTeamSkillTrigger = static_cast<SoundID>(90001);
// The bounds of a creation event's custom parameters: the JSON of a few public fields.
constexpr Engine::JsonLimits kCustomParamsLimits{16 * 1024, 8, 1024};

// The refusals of one room: one warning per code and second of play, the rest counted.
class EventDropLog {
public:
    explicit EventDropLog(RoomLog& log) : log_(log) {}
    // The first argument of Write is the key the lines are held back by: verb and code number,
    // such as "dropped 3". A refusal to send and a refusal to run the same code thus have separate
    // keys, and neither holds back the other's line.
    void Drop(AppNetworkEventCode code, std::string_view reason, std::string_view verb = "dropped") {
        const std::string name = EventCodeName(code);
        log_.Write(fmt::format("{} {}", verb, static_cast<int>(code)), fmt::format("[WS] {} {}: {}", name, verb, LogText(reason, 240)));
    }

private:
    RoomLog& log_;
};

// `o` as T, as dynamic_cast gives it, without its search of the class graph on every event of a
// kind already met: for one most-derived class and one place of `o` in it, T lies at one place
// (or is absent), so the first cast's answer is kept for the next. The key is the class's type
// information by address: a class known twice only takes one more first cast. Per thread, as
// rooms may step their worlds apart.
template <class T, class From>
T* CachedPortCast(From* o) {
    // Needed before the typeid below, which throws std::bad_typeid for a null pointer. A failed
    // lookup can therefore be passed in as it is.
    if (!o) return nullptr;
    // One class met before, with the place of the pointer handed in and the place of T, both
    // counted in bytes from the start of the whole object.
    struct Known {
        const std::type_info* type;
        std::ptrdiff_t from;  // `o` from the object's start
        std::ptrdiff_t to;    // T from the object's start
        bool is;
    };
    // Each pair of T and From has its own list, as this is a local of a template. It gains one
    // entry per class and place met, so the linear search below stays short.
    thread_local std::vector<Known> known;
    // A dynamic_cast to void* gives the start of the most-derived object, the common point both
    // offsets are measured from. It needs From to be polymorphic.
    char* const top = static_cast<char*>(dynamic_cast<void*>(o));
    const std::type_info* const type = &typeid(*o);
    const std::ptrdiff_t from = reinterpret_cast<char*>(o) - top;
    for (const Known& k : known) {
        // With `to` at 48, a later object of the same class that starts at address A answers A +
        // 48 without a cast. `from` has to match too, since one class can hold the same base at
        // two places, and a cast from each may end differently.
        if (k.type == type && k.from == from) return k.is ? reinterpret_cast<T*>(top + k.to) : nullptr;
    }
    T* const t = dynamic_cast<T*>(o);
    // A failed cast is kept as well, with `is` false, so a class that is not a T costs the full
    // search only once. Its `to` of 0 is not read.
    known.push_back({type, from, t ? reinterpret_cast<char*>(t) - top : 0, t != nullptr});
    return t;
}

// What a handler runs with.
struct EventContext {
    // The context holds references only, the sender's id included, and lives on the stack for the
    // run of one event. A handler must not keep it for later work; the time-up task of ExitShot
    // keeps the world instead.
    Engine::World& world;
    AppNetworkManager& room;
    EventDropLog& drops;
    AppNetworkEventCode code;
    const std::string& senderId;
    bool received;  // from another client (false: the sender's own run)

    template <class I>
    I* Port() const {
        // Null when the world has no such port. Handlers test the answer and skip the step or the
        // whole event, so a world without a UI or sound can still run the rest.
        return world.Find<I>();
    }
    void Drop(std::string_view reason) const { drops.Drop(code, reason); }
    // The field object of `guid` taken as T, or null with a line that says why.
    template <class T>
    T* FindAs(const Engine::Guid& guid, std::string_view what) const {
        // Looks in the registry of all field objects. A world without a registry ends in the same
        // "no object" line as an unknown Guid.
        auto* registry = Port<Ports::IObjectRegistry>();
        Ports::IFieldObject* o = registry ? registry->Find(guid) : nullptr;
        return Checked<T>(o, guid, what);
    }
    template <class T>
    T* FindBall(const Engine::Guid& guid) const {
        // Asks the ball manager, not the registry, so only a ball that the manager itself holds is
        // found. The cast brings both arms of the conditional to the base type that Checked takes.
        auto* balls = Port<Ports::IBallManager>();
        return Checked<T>(balls ? static_cast<Ports::IFieldObject*>(balls->Find(guid)) : nullptr, guid, "ball");
    }
    template <class T>
    T* FindPlacement(const Engine::Guid& guid, std::string_view what) const {
        auto* placements = Port<Ports::IPlacementObjectManager>();
        return Checked<T>(placements ? placements->Find(guid) : nullptr, guid, what);
    }
    template <class T>
    T* Checked(Ports::IFieldObject* o, const Engine::Guid& guid, std::string_view what) const {
        // The two failures get different lines: an absent object hints at a missed or late
        // creation, while one of another kind means the Guid names something the event is not
        // meant for. Both return null, so a caller only has to stop.
        if (!o) {
            Drop(fmt::format("no object {}", guid.ToString()));
            return nullptr;
        }
        T* t = CachedPortCast<T>(o);
        if (!t) Drop(fmt::format("object {} is not a {}", guid.ToString(), what));
        return t;
    }
    void PlaySE(SoundID id) const {
        if (auto* sound = Port<Ports::IRoomSound>()) sound->PlaySEOneShotPan(id, 0, 0, 1);
    }
    void EndFinalWave() const {
        auto* director = Port<Ports::IBattleDirector>();
        auto* bg = Port<Ports::IGameBackground>();
        // Outside the final wave this does nothing, so callers need not test for it. Each link of
        // the chain down to the final-wave controller may be null and then ends the call quietly.
        if (!director || !bg || !director->isFinalWave()) return;
        auto* signature = bg->bgSignatureController();
        if (auto* finalWave = signature ? signature->finalWaveController() : nullptr) finalWave->End();
    }
};

// What every handler of one room shares.
struct CatalogueShared {
    // One instance is shared by the handlers of a room, which gives them a common drop log. It
    // refers to the room and its log without owning them, so both must outlive the handlers.
    CatalogueShared(AppNetworkManager& r) : room(r), drops(r.roomLog()) {}
    AppNetworkManager& room;
    EventDropLog drops;
};

// Both ends are inclusive, so a count has to be passed as count - 1.
bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// ---------------------------------------------------------------------------------------------
// The range table: the checks of a payload that read only the payload and the battle's shared
// set-up. They run on the receivers before the handler and on the sender before it sends, so an
// event is either refused everywhere (and never sent) or run everywhere. Each answers why the
// payload is refused, or "" when it may run.

// Ids of the catalogue's master tables (effects, sounds, stamps) are small positive numbers.
constexpr int32_t kMaxCatalogueId = 9'999'999;
// A formation's slot and root indices index lists of a wave asset.
constexpr int32_t kMaxFormationIndex = static_cast<int32_t>(Table::WaveLimits{}.maxListLength) - 1;
// The most enemy turns one time-increase touch puts an enemy's attacks off by.
constexpr int32_t kMaxTimeIncrease = 1'000'000;

// As with the other checks here, an empty string means "no problem". A check that forgets to
// return one on its good path would refuse the event on sender and receivers alike.
std::string StateProblem(int32_t state) {
    return InRange(state, 0, kObjectStateMax) ? std::string() : fmt::format("state {} is not an object state", state);
}
// An attribute indexes the battle's attribute rates.
std::string AttributeProblem(int32_t attribute) {
    return InRange(attribute, 0, 6) ? std::string() : fmt::format("attribute {} is not an attribute", attribute);
}
std::string IndexListProblem(const IntList& list, std::string_view what) {
    // An absent list is accepted here; whether the event can do without it is for the handler to
    // decide.
    if (!list) return {};
    // The size is tested before the entries are walked. The longest list allowed has
    // kMaxFormationIndex + 1 entries, one for each possible index; duplicates are not looked for.
    if (list->size() > static_cast<size_t>(kMaxFormationIndex) + 1) return fmt::format("{} has {} entries", what, list->size());
    for (int32_t v : *list) {
        if (!InRange(v, 0, kMaxFormationIndex)) return fmt::format("{} holds {}, not a formation index", what, v);
    }
    return {};
}
std::string HitProblem(const std::optional<EnemyHitInfomation>& hit) {
    // Hit information is optional in the damage records, so its absence is no fault. When it is
    // there, the shooter and both attributes must be in range.
    if (!hit) return {};
    if (!InRange(static_cast<int32_t>(hit->ShooterType), 0, static_cast<int32_t>(BulletShooterType::SpecialMove))) {
        return fmt::format("ShooterType {} is not a shooter", static_cast<int32_t>(hit->ShooterType));
    }
    for (AttributeID a : {hit->HitAttributeId, hit->TargetAttributeId}) {
        // The prefix tells this attribute from the record's own AttackAttributeId, which fails
        // with the same words.
        if (auto why = AttributeProblem(static_cast<int32_t>(a)); !why.empty()) return "EnemyHitInfomation: " + why;
    }
    return {};
}
// A damage is never below 0: a negative one would heal past the maximum (and one near the
// smallest int would overflow the life it is taken from).
std::string NegativeDamageProblem(int32_t damage) {
    return damage >= 0 ? std::string() : fmt::format("negative damage {}", damage);
}
std::string DamageProblem(const EnemyDamageParameter& d) {
    // The first problem found is the one reported, so a record with a bad attribute and a negative
    // damage names the attribute only.
    if (auto why = AttributeProblem(d.AttackAttributeId); !why.empty()) return why;
    if (auto why = NegativeDamageProblem(d.Damage); !why.empty()) return why;
    return HitProblem(d.EnemyHitInfomation);
}

// The fallback for payload records without a rule of their own: it accepts everything. The plain
// overloads below win over this template when the record type matches exactly, so a new record
// passes unchecked, apart from the test for finite numbers, until an overload is written for it.
template <class T>
std::string RangeProblem(Code, const T&, const EventContext&) {
    return {};
}
std::string RangeProblem(Code, const SendStampParameter& p, const EventContext&) {
    return InRange(p.StampId, 0, kMaxCatalogueId) ? std::string() : fmt::format("StampId {} is not a stamp", p.StampId);
}
std::string RangeProblem(Code, const EffectCreateParameter& p, const EventContext&) {
    if (!InRange(p.EffectId, 0, kMaxCatalogueId)) return fmt::format("EffectId {} is not an effect", p.EffectId);
    // 0 is in range on purpose: the handler takes a SoundId of 0 as "no sound" and still creates
    // the effect.
    if (!InRange(p.SoundId, 0, kMaxCatalogueId)) return fmt::format("SoundId {} is not a sound", p.SoundId);
    return {};
}
std::string RangeProblem(Code, const ExitShotParameter& p, const EventContext&) {
    // As with EffectCreate, 0 passes and stands for a shot without a sound.
    return InRange(p.SoundId, 0, kMaxCatalogueId) ? std::string() : fmt::format("SoundId {} is not a sound", p.SoundId);
}
std::string RangeProblem(Code, const DecrementDeckHpParameter& p, const EventContext&) { return AttributeProblem(p.attributeId); }
std::string RangeProblem(Code code, const int32_t& p, const EventContext&) {
    // The overload is chosen by payload type, and ExitItemNextPosition carries a bare int32 too.
    // The code has to be tested, or a rule meant for the recovery would hit the other event.
    if (code == Code::RecoverDeckHp && p < 0) return fmt::format("recovery of {} percent is negative", p);
    return {};
}
std::string RangeProblem(Code, const AddCardChargeValueParameter& p, const EventContext&) {
    // An addition only fills the gauge: what takes charge away has its own paths.
    if (p.AddValue < 0) return fmt::format("AddValue {} is negative", p.AddValue);
    // This event has bounds of its own, from Invalid to Purple, and does not use the 0 to 6 of
    // AttributeProblem.
    if (!InRange(p.AttributeId, static_cast<int32_t>(AttributeID::Invalid), static_cast<int32_t>(AttributeID::Purple))) {
        return fmt::format("AttributeId {} is not an attribute", p.AttributeId);
    }
    return {};
}
std::string RangeProblem(Code, const BallStateParameter& p, const EventContext&) { return StateProblem(p.State); }
std::string RangeProblem(Code, const PlayerStateChangeParameter& p, const EventContext&) { return StateProblem(p.State); }
std::string RangeProblem(Code, const CharacterStateChangeParameter& p, const EventContext&) {
    if (auto why = StateProblem(p.ObjectState); !why.empty()) return why;
    // Checked whatever the state is, because the handler passes the damage to StateChange for
    // every state and not just for Damage.
    if (auto why = NegativeDamageProblem(p.Damage); !why.empty()) return why;
    return AttributeProblem(p.AttackAttributeId);
}
std::string RangeProblem(Code, const ShotSimulatedParameter& p, const EventContext&) {
    return InRange(p.BallSkillShotType, 0, 1) ? std::string() : fmt::format("BallSkillShotType {} is not a shot type", p.BallSkillShotType);
}
std::string RangeProblem(Code, const BallParam& p, const EventContext&) {
    return InRange(p.judgeID, 0, kJudgeIdMax) ? std::string() : fmt::format("judgeID {} is not a judgement", p.judgeID);
}
std::string RangeProblem(Code, const PlayerAttackParameter& p, const EventContext&) {
    return InRange(p.BallJudgeId, 0, kJudgeIdMax) ? std::string() : fmt::format("BallJudgeId {} is not a judgement", p.BallJudgeId);
}
std::string RangeProblem(Code, const TeamSkillJudgeParameter& p, const EventContext& c) {
    // Both numbers are checked before the index is used: PlayerIndex becomes a size_t further
    // down, where a negative value would turn into a huge one.
    if (!InRange(p.TimingJudge, 0, kTimingJudgeMax) || !InRange(p.PlayerIndex, 0, AppNetworkManager::MAX_PLAYERS - 1)) {
        return fmt::format("judge {} of player {} is out of range", p.TimingJudge, p.PlayerIndex);
    }
    // On the sender's own run the question of who sent it does not arise, so the range check above
    // is all there is.
    if (!c.received) return {};
    // Only the member at that place of the gauge stops it for that member, or, once that member
    // has left, the member who plays for it, both as of this stop's place in the room's order.
    // The gauge's members are the owners of the slots as dealt: the turn order as it is now has a
    // departed member's slots on the host.
    std::vector<std::string> members;
    // The members kept for the running gauge come first. Only without them is the list worked out
    // from the dealt order and the current card index.
    if (const auto* kept = c.world.FindOptional<TeamSkillGaugeMembers>(); kept && !kept->users.empty()) {
        members = kept->users;
    } else {
        auto* director = c.Port<Ports::IBattleDirector>();
        const auto dealt = c.room.DealtOrder();
        // With no director or no dealt order there is nothing to compare the sender with, and the
        // judge passes.
        if (!director || dealt.empty()) return {};
        members = TeamSkillMembers(dealt, director->cardIndex(), AppNetworkManager::MAX_PLAYERS);
    }
    const auto index = static_cast<size_t>(p.PlayerIndex);
    // With members A, B and C and a PlayerIndex of 1, the sender must be whoever PlayedBy answers
    // for B: B itself, or the member playing for B after it left. An index past the end of a short
    // list matches nobody and is refused below.
    if (index < members.size() && c.room.PlayedBy(members[index]) == c.senderId) return {};
    return fmt::format("the judge of member {} came from another member", p.PlayerIndex);
}
std::string RangeProblem(Code, const AddScoreParameter& p, const EventContext&) {
    return InRange(p.DamageCondition, 0, kInGameDamageConditionMax) ? std::string()
                                                                     : fmt::format("DamageCondition {} is not a damage style", p.DamageCondition);
}
std::string RangeProblem(Code, const SpecialShotPerformanceParameter& p, const EventContext&) {
    const auto phase = static_cast<int32_t>(p.SpecialShotPhase);
    return InRange(phase, 0, 5) ? std::string() : fmt::format("phase {} is not a special-shot phase", phase);
}
std::string RangeProblem(Code, const FloorCountdownParameter& p, const EventContext&) {
    // 0 is accepted although it names no countdown to show; the handler returns at once for it.
    return InRange(p.CountdownNum, 0, kBGSignatureIdMax) ? std::string()
                                                         : fmt::format("CountdownNum {} is not a floor signature", p.CountdownNum);
}
std::string RangeProblem(Code, const SSInfoParameter& p, const EventContext& c) {
    auto* quest = c.Port<Ports::IQuestData>();
    // With 4 battle cards the indices 0 to 3 pass. Without quest data no card can be confirmed and
    // the event is refused, unlike the enemy action below, which needs no card to run.
    if (quest && InRange(p.CardIndex, 0, quest->InGameCardCount() - 1)) return {};
    return fmt::format("card index {} names no battle card", p.CardIndex);
}
std::string RangeProblem(Code, const ActuateSkillParam& p, const EventContext& c) {
    // Enemies act with card 0; a card index past the battle's cards names none.
    auto* quest = c.Port<Ports::IQuestData>();
    // An unknown count is taken as 0, which switches off the upper bound below, so an enemy's
    // action with card 0 still runs where there is no quest data.
    const int32_t cards = quest ? quest->InGameCardCount() : 0;
    if (p.cardIndex < 0 || (cards > 0 && p.cardIndex >= cards)) return fmt::format("cardIndex {} names no battle card", p.cardIndex);
    // Only the root indices are bounded here. The group indices are looked up one by one in this
    // client's wave by the handler, through GroupsExist.
    return IndexListProblem(p.targetRootIndices, "targetRootIndices");
}
std::string RangeProblem(Code, const SyncEnemyPositionGroupParameter& p, const EventContext&) {
    // A bound on the numbers alone. Whether the list fits the named group is asked of the group
    // itself, by SyncProblem in the handler.
    return IndexListProblem(p.randomIndices, "randomIndices");
}
std::string RangeProblem(Code, const EnemyEliminationMultiParam& p, const EventContext&) {
    return p.eliminationCount >= 0 ? std::string() : fmt::format("eliminationCount {} is negative", p.eliminationCount);
}
std::string RangeProblem(Code, const EnemyDamageParameter& p, const EventContext&) { return DamageProblem(p); }
std::string RangeProblem(Code, const RandaDamageParameter& p, const EventContext&) {
    if (auto why = NegativeDamageProblem(p.Damage); !why.empty()) return why;
    return HitProblem(p.EnemyHitInfomation);
}
std::string RangeProblem(Code, const EnemyDamageRendaParameter& p, const EventContext&) {
    // The handler takes front() of this array without a test of its own, so an absent or empty
    // array has to stop here.
    if (!p.enemyDamageArray || p.enemyDamageArray->empty()) return "enemyDamageArray is empty";
    // The blows' count and spacing set how long every ball is held: none negative or unbounded.
    if (p.RandaNum < 0) return fmt::format("RandaNum {} is negative", p.RandaNum);
    // Written as a negated "inside the range", so a NaN would fail it too; "below 0 or above 60"
    // would let one through.
    if (!(p.RandaInterval >= 0.0f && p.RandaInterval <= 60.0f)) return fmt::format("RandaInterval {} is out of range", p.RandaInterval);
    if (p.enemyDamageArray->size() > static_cast<size_t>(EnemyDamageRendaParameter::DamageType::Max)) {
        return fmt::format("enemyDamageArray has {} phases", p.enemyDamageArray->size());
    }
    // The first phase is applied at once by the handler and must exist. Later phases may be null
    // and are skipped by the loop below.
    if (!p.enemyDamageArray->front()) return "the first phase of enemyDamageArray is null";
    for (const auto& phase : *p.enemyDamageArray) {
        if (!phase) continue;
        if (auto why = DamageProblem(*phase); !why.empty()) return why;
    }
    return HitProblem(p.EnemyHitInfomation);
}
// Serves twice: the range table takes a null answer as "unknown command", and the thunder handler
// prints the name. A new command needs a case here, or its events are refused.
const char* CommandName(int32_t command) {
    switch (command) {
        case 0: return "Invalid";
        case 1: return "Supply";
        case 2: return "FinishSupplyAndThunder";
        case 3: return "FinishThunderOnly";
        default: return nullptr;
    }
}
std::string RangeProblem(Code, const EnemyRaijinThunderParam& p, const EventContext&) {
    // Checked first, so the handler can put the command's name into its warning without meeting a
    // null.
    if (!CommandName(p._command)) return fmt::format("command {} is not a thunder command", p._command);
    if (!InRange(p._raijinUpdateState, 0, 1)) return fmt::format("update state {} is not a thunder update state", p._raijinUpdateState);
    if (!InRange(p._raijinThunderState, 0, 2)) return fmt::format("thunder state {} is not a thunder state", p._raijinThunderState);
    return {};
}
std::string RangeProblem(Code, const CreateParameter& p, const EventContext&) {
    return InRange(p.ObjectType, 0, kObjectTypeIdMax) ? std::string() : fmt::format("ObjectType {} is not an object category", p.ObjectType);
}
std::string RangeProblem(Code, const CreateChildParameter& p, const EventContext&) {
    return InRange(p.ObjectType, 0, kObjectTypeIdMax) ? std::string() : fmt::format("ObjectType {} is not an object category", p.ObjectType);
}
// The stage kinds' steps run from 1 (a pillar's crumble, the boss's wait) to 4 (the boss's turn);
// the wind boss's play-end step is 16 + 2 × its gauge + its update state, with a gauge of at most
// kMaxWindPlayEndGauge (the boss refuses one above its own maximum).
constexpr int32_t kWindPlayEndStep = 16;
// Bounds the step from above: a gauge of 3 with update state 1 is step 16 + 6 + 1 = 23, and the
// highest step accepted is 16 + 2000 + 1 = 2017.
constexpr int32_t kMaxWindPlayEndGauge = 1000;
std::string RangeProblem(Code, const StageKindStepParameter& p, const EventContext&) {
    // Two separate bands: 1 to 4 for the stage kinds and 16 to 2017 for the play end. Steps 5 to
    // 15 belong to neither and are refused.
    const bool known = InRange(p.Step, 1, 4) || InRange(p.Step, kWindPlayEndStep, kWindPlayEndStep + 2 * kMaxWindPlayEndGauge + 1);
    return known ? std::string() : fmt::format("step {} is no stage kind's step", p.Step);
}
// A push of at least one enemy turn, and a bounded one.
std::string RangeProblem(Code, const EnemyTimeIncreaseParameter& p, const EventContext&) {
    // 0 is refused as well as a negative push, since an event that moves nothing has no reason to
    // be sent.
    return InRange(p.Increase, 1, kMaxTimeIncrease) ? std::string() : fmt::format("Increase {} is out of 1 to {}", p.Increase, kMaxTimeIncrease);
}

// Every check of a payload that does not depend on who sent it: numbers, then the range table.
template <class T>
std::string PayloadProblem(Code code, const T& value, const EventContext& c) {
    // Tested before the range table, so the checks there can compare floats without minding NaN,
    // for which every ordered comparison is false.
    if (!AllFinite(value)) return "a number in the payload is infinite or NaN";
    return RangeProblem(code, value, c);
}

// Wraps one payload type around the virtual Handle. Bytes from the network come in through
// OnRaiseEventBytes with every check; a local raise is asked about through MaySend and then run
// through OnRaiseEvent. The two ways of running meet in Run, so Handle cannot tell them apart
// except by the context's `received`.
template <class T>
class CatalogueHandler : public AppNetworkRaiseEvent<T> {
public:
    CatalogueHandler(std::shared_ptr<CatalogueShared> shared, EventGuard guard) : shared_(std::move(shared)), guard_(guard) {}

    void OnRaiseEventBytes(AppNetworkEventCode code, std::span<const uint8_t> bytes, const std::string& senderId) override {
        EventContext ctx{shared_->room.world(), shared_->room, shared_->drops, code, senderId, true};
        // Looks at the bytes only, before the decoder allocates anything from what they claim to
        // hold.
        if (const char* why = PayloadSizeProblem(bytes)) {
            ctx.Drop(why);
            return;
        }
        // Declared outside the try, so that the try covers the decoding alone and its message is
        // not given to failures of the later checks or of the handler.
        T value{};
        try {
            value = MP::LZ4MessagePackSerializer::Deserialize<T>(bytes);
        } catch (const std::exception& e) {
            ctx.Drop(fmt::format("payload does not decode: {}", e.what()));
            return;
        }
        // For turn-guarded codes this also notes the current turn holder in TurnHandOver, so the
        // question is not free of side effects. It is asked before the range table, which keeps an
        // event from the wrong sender from being reported as a bad payload.
        if (!SenderMay(ctx, guard_)) return;
        if (const std::string why = PayloadProblem(code, value, ctx); !why.empty()) {
            ctx.Drop(why);
            return;
        }
        // From here on the value is accepted, and whatever still refuses it depends on the objects
        // this client has.
        Run(value, ctx);
    }
    bool MaySend(AppNetworkEventCode code, const void* content, std::type_index type) override {
        // The type is compared before the cast below, which takes the untyped pointer at its word.
        // For a mismatch this answers true and leaves the refusal to the run.
        if (type != std::type_index(typeid(T)) || !content) return true;  // the run drops it
        const std::string& self = shared_->room.selfPlayer().UserId;
        EventContext ctx{shared_->room.world(), shared_->room, shared_->drops, code, self, false};
        const std::string why = PayloadProblem(code, *static_cast<const T*>(content), ctx);
        if (why.empty()) return true;
        // Goes to the shared log directly and not through the context's Drop, because the verb
        // differs: the line then says that the event did not leave this client.
        shared_->drops.Drop(code, why, "not sent");
        return false;
    }
    // No check is repeated here: the caller is expected to have asked MaySend and the sender's
    // guard first. With `received` false, CreationAllowed and the first-wave hold are passed over
    // too.
    void OnRaiseEvent(AppNetworkEventCode code, const T& content, const std::string& senderId) override {
        EventContext ctx{shared_->room.world(), shared_->room, shared_->drops, code, senderId, false};
        Run(content, ctx);
    }

protected:
    // Called with a payload that passed the checks of its way in. It may throw: Run turns an
    // exception into a dropped line.
    virtual void Handle(const T& p, const EventContext& c) = 0;

    static bool SenderMay(const EventContext& c, EventGuard guard) {
        // Worked out for every guard, though only Host and HostOrTurn read it; it is one string
        // comparison.
        const bool host = c.senderId == c.room.hostUserId();
        switch (guard) {
            case EventGuard::None: return true;
            case EventGuard::Host:
                if (host) return true;
                c.Drop("the sender is not the room host");
                return false;
            case EventGuard::Turn:
                // When the turn goes from A to B, the first event heard afterwards makes A
                // passedFrom and B holderSeen, and both are accepted. Once A is heard arriving at
                // a barrier, passedFrom is emptied and an event from A is refused until A holds
                // the turn again.
                if (c.world.Get<TurnHandOver>().SentInTurn(TurnHolderOf(c.world), c.senderId)) return true;
                c.Drop("the sender does not hold the turn");
                return false;
            case EventGuard::HostOrTurn:
                // The host is let through by the first half alone. In that case SentInTurn is not
                // called and the turn holder is not noted.
                if (host || c.world.Get<TurnHandOver>().SentInTurn(TurnHolderOf(c.world), c.senderId)) return true;
                c.Drop("the sender is neither the room host nor the turn player");
                return false;
        }
        // Reached only for a guard value outside the enumerators, which is refused.
        return false;
    }

private:
    // The last stop for exceptions of a handler, on both ways in. What Handle did before it threw
    // stays done, so handlers should look up and check what they need before they change anything.
    void Run(const T& value, const EventContext& ctx) {
        try {
            Handle(value, ctx);
        } catch (const std::exception& e) {
            ctx.Drop(fmt::format("the handler failed: {}", e.what()));
        }
    }
    std::shared_ptr<CatalogueShared> shared_;
    // Fixed at registration from GuardOf and read on received events only.
    EventGuard guard_;
};

// One handler class per code: AppNetworkRaiseEvent<Name> over its payload record.
#define OVANI_HANDLER(Name, Payload)                                                       \
    class AppNetworkRaiseEvent##Name final : public CatalogueHandler<Payload> {            \
    public:                                                                                \
        using CatalogueHandler::CatalogueHandler;                                          \
                                                                                           \
    protected:                                                                             \
        void Handle(const Payload& p, const EventContext& c) override;                     \
    };                                                                                     \
    void AppNetworkRaiseEvent##Name::Handle([[maybe_unused]] const Payload& p, [[maybe_unused]] const EventContext& c)

// Fetches a port or leaves the handler quietly. It expands to two statements with a `return`, so
// it belongs on a line of its own in a void function that has a context named `c`; as the body of
// an `if` without braces only the first statement would be conditional.
#define OVANI_PORT(var, Interface) \
    auto* var = c.Port<Ports::Interface>(); \
    if (!var) return

// The groups named by an event, each of which must exist in this client's wave.
bool GroupsExist(const EventContext& c, const IntList& groups) {
    // A payload without groups has nothing to check. With groups named but no formation manager,
    // the first group already fails.
    if (!groups) return true;
    auto* formations = c.Port<Ports::IEnemyPositionManager>();
    for (int32_t g : *groups) {
        // The handlers call this before they act, so one unknown group refuses the whole event and
        // no part of the list is carried out. With groups 0, 1 and 9 and no group 9, nothing
        // happens to 0 and 1 either.
        if (!formations || !formations->GetEnemyPositonGroup(g)) {
            c.Drop(fmt::format("no formation group {}", g));
            return false;
        }
    }
    return true;
}

// Creation parameters are the creator's JSON text: checked whole, within bounds, before anything
// is created from them. None (null) stays none.
bool CustomParamsSound(const EventContext& c, const std::optional<std::string>& text) {
    // Objects may be created without parameters; the null is handed on to the registry as it came.
    if (!text) return true;
    // Read into the kept document: the object's manager reads the same text into its record
    // next, from the document read here.
    try {
        const Engine::Json::KeptRead read(*text, kCustomParamsLimits);
        const Engine::Json::Document& doc = read.document();
        // Sound JSON is not enough: "[1]" or "5" parses but has no named fields, so the root must
        // be an object.
        if (doc.nodes.empty() || doc.nodes.front().kind != Engine::Json::Node::Kind::Object) {
            c.Drop("CustomParams is not a JSON object");
            return false;
        }
    } catch (const std::exception& e) {
        c.Drop(fmt::format("CustomParams is not sound JSON: {}", e.what()));
        return false;
    }
    return true;
}

// Players and the stage mascot come only from the room host.
bool CreationAllowed(const EventContext& c, int32_t objectType) {
    // The limit concerns what others send. A local run has passed the sender's own guard already.
    if (!c.received) return true;
    const bool hostOnly = objectType == static_cast<int32_t>(ObjectTypeID::Player) ||
                          objectType == static_cast<int32_t>(ObjectTypeID::EventCharacter);
    // The guard for creations also lets the turn player through, so these two object types need
    // this narrower test.
    if (hostOnly && c.senderId != c.room.hostUserId()) {
        c.Drop("players and the mascot are created by the room host only");
        return false;
    }
    return true;
}

// An effect type outside 1 to 5 falls back to None and does not refuse the event, so a 9 still
// deals its damage, only without an effect type.
DamageEffectType DamageEffectOf(int32_t v) { return InRange(v, 1, 5) ? static_cast<DamageEffectType>(v) : DamageEffectType::None; }

// ---------------------------------------------------------------------------------------------
// Objects, waves, turns and phases

OVANI_HANDLER(DebugCompare, DebugCompareParameter) {
    if (p.tag != "EnemyPositionGroup") return;  // an absent tag names nothing either
    OVANI_PORT(source, IDebugCompareSource);
    // A group that is not there writes as empty text; an absent text matches no local text.
    const std::string local = source->EnemyPositionGroupJson(p.id).value_or("");
    // A diagnosis only: the mismatch is written with both texts and nothing in the battle is
    // changed to match.
    if (!p.value || local != *p.value) {
        Debug::LogWarning(*p.tag + " が一致していません\nReceived:\n" + p.value.value_or("") + "\nLocal:\n" + local);
    }
}

OVANI_HANDLER(CreateObject, CreateParameter) {
    // Both checks run before the hold below, so an event that would be refused anyway does not
    // make this client wait. Each has written its own line when it fails.
    if (!CreationAllowed(c, p.ObjectType) || !CustomParamsSound(c, p.CustomParams)) return;
    // An enemy of a wave this client has not set up yet waits for it, with all behind it.
    if (c.received && p.ObjectType == static_cast<int32_t>(ObjectTypeID::Enemy) && p.CustomParams) {
        if (FirstWaveHold& hold = c.world.Get<FirstWaveHold>(); hold.Waits(*p.CustomParams)) {
            // Nothing is created on this pass and no refusal is written. The flag is how the hold
            // is asked for, so the event counts as put off and not as dropped.
            hold.holdRequested = true;
            return;
        }
    }
    OVANI_PORT(registry, IObjectRegistry);
    registry->EntrySub(p.Guid, p.ObjectId, p.ObjectType, p.Position, p.Rotation, 0, 0, p.CustomParams, 0, 0, false);
}

OVANI_HANDLER(CreateChildObject, CreateChildParameter) {
    // The same checks as for CreateObject, but without the first-wave hold: a child goes straight
    // to the registry along with its parent's Guid.
    if (!CreationAllowed(c, p.ObjectType) || !CustomParamsSound(c, p.CustomParams)) return;
    OVANI_PORT(registry, IObjectRegistry);
    registry->EntryChildSub(p.ParentGuid, p.Guid, p.ObjectId, p.ObjectType, p.Position, p.Rotation, 0, 0, p.CustomParams);
}

OVANI_HANDLER(DestroyObject, Engine::Guid) {
    OVANI_PORT(registry, IObjectRegistry);
    registry->DestroySub(p);
}

OVANI_HANDLER(WaveTime, WaveTimeParameter) {
    OVANI_PORT(gm, IBattleDirector);
    gm->set_waveClearTimer(p.Time);
}

OVANI_HANDLER(WaveTurn, WaveTurnParameter) {
    OVANI_PORT(gm, IBattleDirector);
    gm->set_remainingTurn(p.Turn);
}

OVANI_HANDLER(Stamp, SendStampParameter) {
    OVANI_PORT(ui, IBattleUI);
    ui->CreatePopupStamp(p.StampId);
}

OVANI_HANDLER(FinishGame, FinishGameParameter) {
    OVANI_PORT(gm, IBattleDirector);
    // The turn is closed first, and the score and the mission result are in place before
    // WaitBossDead is called, so what follows from that call can read the values of this event.
    gm->InvokeOnTurnEndEvent();
    gm->set_score(p.Score);
    gm->set_isMissionComplete(p.IsMissionComplete);
    gm->WaitBossDead();
}

OVANI_HANDLER(GoPlay, NullParameter) {
    OVANI_PORT(gm, IBattleDirector);
    gm->set_isPlay(true);
}

OVANI_HANDLER(WaitWaveResult, WaitWaveResultParameter) {
    OVANI_PORT(gm, IBattleDirector);
    gm->InvokeOnTurnEndEvent();
    // The wave is updated before the director goes on to the result. A world without a wave
    // controller skips the update and still waits for the result.
    if (auto* wave = c.Port<Ports::IGameWaveController>()) wave->UpdateCurrentWave();
    gm->WaitWaveResult(p.LastBallPosition);
    // The balls go last, after the director has taken the last ball's position from the event.
    if (auto* balls = c.Port<Ports::IBallManager>()) balls->DestroyAll();
}

OVANI_HANDLER(WaveResult, PhaseResultParameter) {
    OVANI_PORT(gm, IBattleDirector);
    if (auto* wave = c.Port<Ports::IGameWaveController>()) wave->UpdateCurrentWave();
    gm->WaveResult(p.WaveClearTimer, p.StageClearTimer);
}

OVANI_HANDLER(CheckNextTurn, Engine::Vector3) {
    OVANI_PORT(gm, IBattleDirector);
    gm->CheckNextTurn(p);
}

OVANI_HANDLER(IncWaveIndex, NullParameter) {
    OVANI_PORT(wave, IGameWaveController);
    wave->IncWaveIndex();
}

#define OVANI_DIRECTOR_HANDLER(Name, Call) \
    OVANI_HANDLER(Name, NullParameter) {   \
        OVANI_PORT(gm, IBattleDirector);   \
        gm->Call;                          \
    }
// Each row turns a code without a payload into one call on the director. The call differs from the
// code's name in a few rows: GetSkillItemFinish calls EndGetSkillItem, and OnBeginBossApper starts
// the boss music. The second argument is pasted after `gm->`, so it includes the parentheses and
// any arguments.
OVANI_DIRECTOR_HANDLER(Turnover, Turnover())
OVANI_DIRECTOR_HANDLER(Continue, Continue())
OVANI_DIRECTOR_HANDLER(ContinueYes, ContinueYes(false))
OVANI_DIRECTOR_HANDLER(Gameover, Gameover())
OVANI_DIRECTOR_HANDLER(TurnAnnounce, TurnAnnounce())
OVANI_DIRECTOR_HANDLER(WaitNextTurn, WaitNextTurn())
OVANI_DIRECTOR_HANDLER(GetSkillItemFinish, EndGetSkillItem())
OVANI_DIRECTOR_HANDLER(GetSkillItemFadeFinish, GetSkillItemFadeFinish())
OVANI_DIRECTOR_HANDLER(ReturnShotEvent, ReturnShotEvent())
OVANI_DIRECTOR_HANDLER(ReturnShotCutin, ReturnShotCutin())
OVANI_DIRECTOR_HANDLER(ClearBall, ClearBall())
OVANI_DIRECTOR_HANDLER(SetEnemyActiveSkillTriggerSign, SetEnemyActiveSkillTriggerSign())
OVANI_DIRECTOR_HANDLER(OnBeginBossApper, PlayBossBattleBGM())
#undef OVANI_DIRECTOR_HANDLER

OVANI_HANDLER(ItemGet, ItemGetParameter) {
    auto* item = c.FindAs<Ports::IItem>(p.ItemGuid, "item");
    if (!item) return;
    // The taker is a ball when there is one; a missing taker still lets the item be taken.
    Ports::IBall* ball = nullptr;
    // An empty Guid means no ball was involved. A Guid that finds nothing, or something else than
    // a ball, leaves the pointer null as well, without a line, since dynamic_cast of a null
    // pointer is null.
    if (p.BallGuid != Engine::Guid::Empty()) {
        if (auto* registry = c.Port<Ports::IObjectRegistry>()) ball = dynamic_cast<Ports::IBall*>(registry->Find(p.BallGuid));
    }
    item->GetItem(ball);
    // A skill item has a second stage on the director, which starts only after the item has been
    // taken.
    if (item->isSkillItem()) {
        if (auto* gm = c.Port<Ports::IBattleDirector>()) gm->BeginGetSkillItem(item);
    }
}

OVANI_HANDLER(DecrementDeckHp, DecrementDeckHpParameter) {
    OVANI_PORT(gm, IBattleDirector);
    // Stacked damage goes by another call, which is not given damageParam; only damage taken at
    // once passes it on.
    if (p.isDamageStack) gm->StackDecreaseDeckHp(p.decValue, static_cast<AttributeID>(p.attributeId));
    else gm->DecDeckHp(p.decValue, static_cast<AttributeID>(p.attributeId), p.damageParam);
}

OVANI_HANDLER(RecoverDeckHp, int32_t) {
    OVANI_PORT(gm, IBattleDirector);
    // In 64 bits: a forged percentage cannot overflow the product.
    const int64_t add = static_cast<int64_t>(p) * gm->DeckHpMax() / 100;
    // The percentage is turned into points and cut down to a whole number: 25 percent of 990 is
    // 24750 / 100 = 247. The bounds are tested on the 64-bit value, before the cast that would
    // otherwise cut off its upper half.
    if (add < INT32_MIN || add > INT32_MAX) {
        c.Drop(fmt::format("recovery of {} percent is out of range", p));
        return;
    }
    gm->AddDeckHp(static_cast<int32_t>(add), AttributeID::None);
}

OVANI_HANDLER(ExitItemNextPosition, int32_t) {
    OVANI_PORT(gm, IBattleDirector);
    gm->ExitItemNextPosition(static_cast<GameStateID>(p));
}

// ---------------------------------------------------------------------------------------------
// Shots, balls, players, cards and the team skill

OVANI_HANDLER(AddCardChargeValue, AddCardChargeValueParameter) {
    OVANI_PORT(gm, IBattleDirector);
    gm->RecvAddChargeValue(static_cast<AttributeID>(p.AttributeId), p.AddValue);
}

OVANI_HANDLER(BallState, BallStateParameter) {
    const auto state = static_cast<ObjectState>(p.State);
    // With IsAll set the Guid is not read, so it may be empty or name a ball that is gone.
    if (p.IsAll) {
        if (auto* balls = c.Port<Ports::IBallManager>()) balls->ChangeStateAll(state);
        return;
    }
    if (auto* ball = c.FindAs<Ports::IBall>(p.Guid, "ball")) ball->ChangeState(state);
}

OVANI_HANDLER(ShotSimulated, ShotSimulatedParameter) {
    OVANI_PORT(shot, IGameShotController);
    // The pull length is set before Simulated is called, so the simulation runs with the rate of
    // this event and not with that of the one before.
    shot->set_pullLengthRate(p.PullLengthRate);
    shot->Simulated(p.Angle, static_cast<BallSkillShotType>(p.BallSkillShotType));
    // The director and the camera follow after the simulation. A missing director leaves out the
    // drag event only.
    if (auto* gm = c.Port<Ports::IBattleDirector>()) gm->ShotDragEvent(p.Angle);
    shot->CalcCameraFOV(1);
}

OVANI_HANDLER(BallDispScale, BallDispScaleParameter) {
    if (auto* balls = c.Port<Ports::IBallManager>()) balls->SetNextDispScaleRateAll(p.DispScale, p.DelayTime);
    if (auto* shot = c.Port<Ports::IGameShotController>()) shot->CalcCameraFOV(0);
    auto* gm = c.Port<Ports::IBattleDirector>();
    auto* ui = c.Port<Ports::IBattleUI>();
    // Any scale other than 0 opens the shot: balls are generated and the turn's information is
    // hidden. A scale of 0 goes on below and brings the information back.
    if (p.DispScale != 0) {
        if (gm) gm->CreateBallGenerate();
        if (ui) ui->HideTurnInfo();
        if (ui) ui->SetVisibleEnemySkillInfo(false);
        return;
    }
    if (!ui) return;
    // After a return shot or a union vorch the turn info stays hidden, while the enemy skill info
    // still comes back. Without a director neither can be asked, and the turn info is shown.
    if (!gm || !(gm->isAfterReturnShot() || gm->isAfterUnionVorch())) ui->ShowTurnInfo(true);
    ui->SetVisibleEnemySkillInfo(true);
}

OVANI_HANDLER(BallInfo, BallParam) {
    auto* ball = c.FindBall<Ports::IBall>(p.guid);
    if (!ball) return;
    // The sample is keyed by the sender's time and goes to the interpolator rather than to the
    // ball's position. BallPosition sends the same kind of sample without the other parameters.
    ball->positionInterpolator().AddTimePosition(p.time, p.position);
    ball->OnUpdateParameters(p);
}

OVANI_HANDLER(BallPosition, BallPosition) {
    if (auto* ball = c.FindBall<Ports::IBall>(p.guid)) ball->positionInterpolator().AddTimePosition(p.time, p.position);
}

OVANI_HANDLER(TeamSkillPerformance, TeamSkillPerformanceParameter) {
    // The sound and the end of the blur come before the director is fetched, so they happen even
    // in a world without one.
    c.PlaySE(kSeTeamSkillTrigger);
    if (auto* camera = c.Port<Ports::IGameCamera>()) camera->EndBlur(false);
    OVANI_PORT(gm, IBattleDirector);
    gm->UnionVorchPerformance(p.IsBegin);
    gm->ResetUnionVorchParameter();
}

OVANI_HANDLER(TeamSkillJudge, TeamSkillJudgeParameter) {
    OVANI_PORT(ui, IBattleUI);
    ui->GaugeJudgeTeamSkillGauge(static_cast<TimingJudge>(p.TimingJudge), p.CursorPos, p.PlayerIndex);
}

OVANI_HANDLER(AddScore, AddScoreParameter) {
    // Score and damage number are independent: either is done when the other's port is missing.
    if (auto* gm = c.Port<Ports::IBattleDirector>()) gm->AddScore(p.Score);
    if (auto* ui = c.Port<Ports::IBattleUI>()) ui->CreateDamageNum(p.Position, p.Damage, static_cast<InGameDamageCondition>(p.DamageCondition));
}

OVANI_HANDLER(EffectCreate, EffectCreateParameter) {
    // The effect is created at the place in the payload, so it does not depend on the object of
    // the Guid being found.
    if (auto* effects = c.Port<Ports::IEffectManager>()) {
        effects->CreateDelay(static_cast<EffectID>(p.EffectId), p.Position, p.Rotation, p.Scale, p.Delay, p.IsChangeColor, p.ChangeColor);
    }
    auto* registry = c.Port<Ports::IObjectRegistry>();
    Ports::IFieldObject* object = registry ? registry->Find(p.Guid) : nullptr;
    // The sound comes from the object when this client has it and otherwise from the room's sound,
    // so an object already removed does not silence it.
    if (p.SoundId != 0) {
        if (object) object->PlayOneShotPan(static_cast<SoundID>(p.SoundId), 1);
        else c.PlaySE(static_cast<SoundID>(p.SoundId));
    }
    if (!object) Debug::Log("ObjectController == null");
}

OVANI_HANDLER(HitStopTime, HitStopTimerParameter) {
    if (auto* o = c.FindAs<Ports::IFieldObject>(p.Guid, "field object")) o->AddHitStopTimer(p.Time);
}

OVANI_HANDLER(PlayerAttack, PlayerAttackParameter) {
    auto* registry = c.Port<Ports::IObjectRegistry>();
    if (!registry) return;
    auto* player = dynamic_cast<Ports::IPlayer*>(registry->Find(p.PlayerGuid));
    auto* ball = dynamic_cast<Ports::IBall*>(registry->Find(p.BallGuid));
    // The judgement is written to the ball before Attack runs, and also when the player turns out
    // to be missing below.
    if (ball) ball->set_judgeID(static_cast<JudgeID>(p.BallJudgeId));
    if (!player) {
        c.Drop(fmt::format("no player {}", p.PlayerGuid.ToString()));
        return;
    }
    // The swing place is optional in the payload and has to be set before Attack, which is called
    // next.
    if (p.HasPlace) player->set_swingPlace(p.Position, p.Target);
    // The ball may be null here: a swing without a known ball is still carried out.
    player->Attack(p.IsFlickReturn, ball, p.Param);
}

OVANI_HANDLER(PlayerStateChange, PlayerStateChangeParameter) {
    if (auto* player = c.FindAs<Ports::IPlayer>(p.Guid, "player")) player->StateChange(static_cast<ObjectState>(p.State));
}

OVANI_HANDLER(PlayerMove, PlayerMoveParameter) {
    OVANI_PORT(players, IPlayerManager);
    // The payload's Guid plays no part: the move goes to whichever character is in play on this
    // client.
    auto* player = players->myPlayerController();
    if (!player) {
        c.Drop("no turn player's character");
        return;
    }
    player->Move(p.Position);
    player->set_isMoveContinue(p.IsMoveContinue);
    // Read after Move, so it sees the state Move left behind. The sent rotation is applied only to
    // a character that is not in the Move state.
    if (!player->IsState(ObjectState::Move)) player->set_eulerAngles(p.Rotation);
}

OVANI_HANDLER(AssistInfo, AssistInfoParameter) {
    OVANI_PORT(gm, IBattleDirector);
    gm->SetupUnionVorchParameter(p.AssistNum, p.AssistMaxNum);
}

OVANI_HANDLER(BallReturn, BallBackParameter) {
    OVANI_PORT(gm, IBattleDirector);
    gm->BallReturn(p.HelperPosition);
}

OVANI_HANDLER(SSInfo, SSInfoParameter) {
    // Fetched first, so without quest data the switch button is left alone as well.
    OVANI_PORT(quest, IQuestData);
    if (auto* ui = c.Port<Ports::IBattleUI>()) ui->SetSwitchButtonState(p.IsGo);
    OVANI_PORT(shot, IGameShotController);
    if (p.IsGo) {
        // The event carries a card and not a move: each client looks up the special move itself. A
        // card in range may still have none, which is refused, though the button state has been
        // set by then.
        const auto id = quest->SpecialMoveIdOfCard(p.CardIndex);
        if (!id) {
            c.Drop(fmt::format("battle card {} has no special move", p.CardIndex));
            return;
        }
        shot->SpecialShot(*id, p.CardIndex, p.IsFromUiButton, true, false);
    } else {
        // Taking the special shot back needs no lookup; the fourth argument, true above and false
        // here, is what tells the two apart.
        shot->SpecialShot(1, p.CardIndex, p.IsFromUiButton, false, false);
    }
}

OVANI_HANDLER(SpecialShotPerformance, SpecialShotPerformanceParameter) {
    if (auto* gm = c.Port<Ports::IBattleDirector>()) gm->SpecialShotPerformance(p.SpecialShotPhase);
    // The aiming is stopped and the final-wave display ended here, as they are on a normal release
    // in ExitShot.
    if (auto* shot = c.Port<Ports::IGameShotController>()) shot->StopSimulated();
    c.EndFinalWave();
}

OVANI_HANDLER(PlayerMoveJoyStick, Engine::Vector2) {
    OVANI_PORT(players, IPlayerManager);
    if (auto* player = players->myPlayerController()) player->set_DragDirection(p);
}

OVANI_HANDLER(PlayerMovePosition, PlayerMovePositionParameter) {
    OVANI_PORT(players, IPlayerManager);
    auto* player = players->myPlayerController();
    // Only the character in play follows the turn player's stick.
    if (!player || player->guid() != p.Guid) {
        c.Drop(fmt::format("{} is not the character in play", p.Guid.ToString()));
        return;
    }
    player->SyncMovePosition(p.Position);
}

OVANI_HANDLER(InitShotAll, NullParameter) {
    if (auto* balls = c.Port<Ports::IBallManager>()) balls->InitShotAll();
    auto* shot = c.Port<Ports::IGameShotController>();
    // The balls are released in either case; only the floor effect below is left out for a special
    // shot.
    if (shot && shot->isSpecialShot()) return;
    auto* players = c.Port<Ports::IPlayerManager>();
    auto* player = players ? players->myPlayerController() : nullptr;
    auto* effects = c.Port<Ports::IEffectManager>();
    if (!player || !effects) return;
    // Placed 0.2 above the player's position and without a parent, so it stays where the shot was
    // made.
    effects->Create(kEffectVorchFloor, player->position() + Engine::Vector3(0, 0.2f, 0), Engine::Vector3::zero(),
                    Engine::Vector3(1, 1, 1), kLayerFx);
}

OVANI_HANDLER(BallDecTransfixCounter, Engine::Guid) {
    if (auto* ball = c.FindBall<Ports::IBall>(p)) ball->DecTransfixCounterSub();
}

OVANI_HANDLER(BallClearTransfixCounter, Engine::Guid) {
    if (auto* ball = c.FindBall<Ports::IBall>(p)) ball->ClearTransfixCounterSub();
}

OVANI_HANDLER(BallSpecialMoveEnd, Engine::Guid) {
    // Only for a ball of this client's: the sender names the ball whose move ended.
    auto* ball = c.FindBall<Ports::IBall>(p);
    if (!ball) return;
    // Told before the ball ends its move. A missing director leaves out this step only.
    if (auto* gm = c.Port<Ports::IBattleDirector>()) gm->RecvSpecialMoveEnd();
    ball->EndSpecialMoveSub();
}

OVANI_HANDLER(ShotStopSimulated, NullParameter) {
    OVANI_PORT(shot, IGameShotController);
    shot->StopSimulated();
}

OVANI_HANDLER(SendTouchInfomation, TouchInfomationParameter) {
    OVANI_PORT(bullets, IBulletManager);
    bullets->SetTouchInfomation(p);
}

OVANI_HANDLER(MissJudgeDamage, Engine::Guid) {
    auto* ball = c.FindAs<Ports::IBall>(p, "ball");
    if (!ball) return;
    // The ball's part comes first and does not depend on the walls. The fence is shown only when
    // background, walls and a current fence are all there, for the time the wall controller gives.
    ball->MissJudgeDamage();
    auto* bg = c.Port<Ports::IGameBackground>();
    auto* walls = bg ? bg->bgDamageWallController() : nullptr;
    if (auto* fence = walls ? walls->currentFenceWallController() : nullptr) fence->Show(walls->showTime());
}

OVANI_HANDLER(FloorCountdown, FloorCountdownParameter) {
    if (p.CountdownNum == 0) return;
    auto* bg = c.Port<Ports::IGameBackground>();
    auto* signature = bg ? bg->bgSignatureController() : nullptr;
    const auto id = static_cast<BGSignatureID>(p.CountdownNum);
    // The end of a countdown touches the signature alone and plays no sound.
    if (!p.IsBegin) {
        if (signature) signature->End(id);
        return;
    }
    if (signature) signature->Begin(id, false);
    // Outside the test for the signature, so the count is heard even where the background has none
    // to show. LastCount0 gets the time-up sound, every other count the count-down one.
    c.PlaySE(id == BGSignatureID::LastCount0 ? kSeTimeUp : kSeCountDown);
}

// ---------------------------------------------------------------------------------------------
// Enemies, bosses and obstacles

OVANI_HANDLER(ReappearChild, ReappearChildParameter) {
    auto* enemy = c.FindAs<Ports::IEnemy>(p.Guid, "enemy");
    if (!enemy) return;
    // The height is set before Reappear, so the enemy comes up at the ground of this event. The
    // hit flag is cleared after it, which leaves the enemy open to hits whatever Reappear did with
    // the flag.
    enemy->set_groundHeight(p.GroundHeight);
    enemy->Reappear();
    enemy->set_isHit(false);
}

OVANI_HANDLER(SetMoveParam, SetMoveParameter) {
    if (auto* character = c.FindAs<Ports::ICharacter>(p.Guid, "character")) character->SetMoveIndex(p.MoveIndex);
}

OVANI_HANDLER(CharacterStateChange, CharacterStateChangeParameter) {
    auto* character = c.FindAs<Ports::ICharacter>(p.Guid, "character");
    if (!character) return;
    const auto state = static_cast<ObjectState>(p.ObjectState);
    // Attribute and critical flag are written only for the Damage state, and before StateChange,
    // which is where they are first needed. For other states the values of the last hit stay.
    if (state == ObjectState::Damage) {
        character->set_attackedAttributeID(static_cast<AttributeID>(p.AttackAttributeId));
        character->set_IsCritical(p.IsCritical);
    }
    character->StateChange(state, p.Damage, p.AddForce, p.AfterRemove);
}

// The set-up shared by EnemyDamage and EnemyDamageRenda. The damage calls take only amounts, force
// and flags, so everything else about the hit has to be on the character and the ability manager
// before them.
void ApplyDamageFlags(Ports::ICharacter& character, const EnemyDamageParameter& d, const EventContext& c) {
    character.set_attackedAttributeID(static_cast<AttributeID>(d.AttackAttributeId));
    character.set_IsCritical(d.IsCritical);
    character.set_isAddBulltetCount(d.IsAddBulletCount);
    // A character that is no enemy has no damage effect type and skips this step. The cached cast
    // pays here, as the same classes come by with every hit.
    if (auto* enemy = CachedPortCast<Ports::IEnemy>(&character)) enemy->set_damageEffectType(DamageEffectOf(d.DamageEffectType));
    // Set even when the event has no hit information, so that the details of an earlier hit do not
    // stay behind for this one.
    if (auto* abilities = c.Port<Ports::IAbilityManager>()) abilities->set_EnemyHitInfomation(d.EnemyHitInfomation);
}

OVANI_HANDLER(EnemyDamage, EnemyDamageParameter) {
    auto* character = c.FindAs<Ports::ICharacter>(p.Guid, "character");
    if (!character) return;
    ApplyDamageFlags(*character, p, c);
    character->Damage(p.Damage, p.AddForce, p.IsChangeDamage, p.IsChangeDead);
}

OVANI_HANDLER(EnemyDamageRenda, EnemyDamageRendaParameter) {
    auto* character = c.FindAs<Ports::ICharacter>(p.Guid, "character");
    if (!character) return;
    const auto& first = p.enemyDamageArray->front();  // the range table saw a first phase
    // Count, spacing and launch speed are stored before the first blow, since RandaDamage is not
    // given them.
    character->set_randaNum(p.RandaNum);
    character->set_randaInterval(p.RandaInterval);
    character->set_randalaunchSpeed(p.RandaLaunchSpeed);
    // All phases are handed over, the first included; only the first is applied from here.
    character->set_EnemyDamageParameters(*p.enemyDamageArray);
    // The flags come from the first phase's record. The hit information at the top level of the
    // event is range-checked but not used here.
    ApplyDamageFlags(*character, *first, c);
    character->RandaDamage(first->Damage, first->AddForce, true);
}

OVANI_HANDLER(RandaDamage, RandaDamageParameter) {
    auto* enemy = c.FindAs<Ports::IEnemy>(p.Guid, "enemy");
    if (!enemy) return;
    // The single blow of a series: the hit information is renewed for it, while count and spacing
    // stay as EnemyDamageRenda set them.
    if (auto* abilities = c.Port<Ports::IAbilityManager>()) abilities->set_EnemyHitInfomation(p.EnemyHitInfomation);
    enemy->ApplyRandaDamage(p.Damage, p.IsCritical, p.IsKill);
}

OVANI_HANDLER(CharacterDisappear, CharacterDisappearParameter) {
    auto* character = c.FindAs<Ports::ICharacter>(p.Guid, "character");
    if (!character) return;
    // Characters with this interface are told through their own call, so they can tell a departure
    // ordered by an event from one they decide on themselves. All others simply disappear.
    if (auto* told = CachedPortCast<Ports::IDeparturesOnTheTurnPlayersWord>(character)) {
        told->DisappearAsTold(p.AfterMove);
    } else {
        character->Disappear(p.AfterMove);
    }
}

OVANI_HANDLER(DispGuardUI, DispGuardUIParameter) {
    auto* enemy = c.FindAs<Ports::IEnemy>(p.guid, "enemy");
    if (!enemy) return;
    // Shows a number of 0 in the Guard style at the hit point; the enemy reacts to the guard even
    // where there is no UI.
    if (auto* ui = c.Port<Ports::IBattleUI>()) ui->CreateDamageNum(p.hitPoint, 0, InGameDamageCondition::Guard);
    enemy->OnDamageGuard();
}

OVANI_HANDLER(EnemyGhostHitLight, Engine::Guid) {
    if (auto* ghost = c.FindAs<Ports::IEnemyGhost>(p, "ghost")) ghost->HitLight();
}

OVANI_HANDLER(EnemyAppearFinish, NullParameter) {
    OVANI_PORT(enemies, IEnemyManager);
    // The gauge is reset and the flag set before the listeners are called, so a listener that asks
    // finds the appearance finished.
    enemies->ResetTargetLifeGauge();
    enemies->set_isFinishAppear(true);
    enemies->InvokeOnFinishAppear();
}

OVANI_HANDLER(EnemyTurnAction, ActuateSkillParam) {
    // Checked before the skill is looked up, so an action aimed at a group this client lacks
    // starts nothing.
    if (!GroupsExist(c, p.targetGroupIndices)) return;
    OVANI_PORT(table, IEnemyTurnSkillTable);
    // The payload names a row of the turn-skill table, and the skill's own id is read from this
    // client's master data. A missing row points to the data and is logged as an error, not as a
    // refused event.
    const auto skill = table->GetEnemyTurnSkillEnemySkillId(p.skillTableID);
    if (!skill) {
        Debug::LogError(fmt::format("[Master] 該当するEnemyTurnSkillがありません enemyTurnSkillID: {}", p.skillTableID));
        return;
    }
    OVANI_PORT(skills, ISkillManager);
    skills->ActuateEnemySkill(*skill, p);
}

OVANI_HANDLER(ReviveEnemyGroup, EnemyReviveParam) {
    OVANI_PORT(enemies, IEnemyManager);
    // -1 stands for every group and so must be tested before GroupsExist, which would look for a
    // group with that number. The loop-only flag is read in this case alone.
    if (p._enemyGroupIndex == -1) {
        enemies->ReviveAllGroup(p._isOnlyLoopGroups);
        return;
    }
    // The single index is wrapped in a list to share the check and its line with the other events.
    if (!GroupsExist(c, std::vector<int32_t>{p._enemyGroupIndex})) return;
    enemies->ReviveGroup(p._enemyGroupIndex);
}

OVANI_HANDLER(EliminationEnemyGroup, EnemyEliminationParam) {
    // An event without targets is not a refusal: it ends without a line, before any group is
    // looked up.
    if (!p.targetGroupIndices || p.targetGroupIndices->empty()) return;
    if (!GroupsExist(c, p.targetGroupIndices)) return;
    OVANI_PORT(enemies, IEnemyManager);
    enemies->ReviveEliminationGroup(p);
}

OVANI_HANDLER(EliminationMultiEnemyGroup, EnemyEliminationMultiParam) {
    // Unlike the refusal below, an empty list does not reach the enemy manager at all.
    if (!p.targetGroupIndices || p.targetGroupIndices->empty()) return;
    if (!GroupsExist(c, p.targetGroupIndices)) {
        // Refused alike on every client, in the room's order: a skill holding the enemies' turn
        // for this elimination lets go here rather than at the turn's time-out.
        if (auto* enemies = c.Port<Ports::IEnemyManager>()) enemies->RefusedEliminationMultiGroup(p);
        return;
    }
    OVANI_PORT(enemies, IEnemyManager);
    enemies->ReviveEliminationMultiGroup(p, true);
}

OVANI_HANDLER(SpiderBossAttack, EnemySpiderBossAttackParam) {
    if (!GroupsExist(c, p.targetGroupIndices)) return;
    OVANI_PORT(enemies, IEnemyManager);
    enemies->SpiderBossAttack(p);
}

OVANI_HANDLER(UndergroundBossSink, EnemyUndergroundBossSinkParam) {
    OVANI_PORT(enemies, IEnemyManager);
    // The manager passes it to the boss the Guid names, on every client.
    enemies->UndergroundBossSink(p);
}

OVANI_HANDLER(RootTopLoopEnemyGroup, NullParameter) {
    OVANI_PORT(enemies, IEnemyManager);
    enemies->RootTopLoopAllGroup();
}

OVANI_HANDLER(RootTopShuffleEnemyGroup, NullParameter) {
    OVANI_PORT(enemies, IEnemyManager);
    enemies->RootTopShuffleAllGroup();
}

OVANI_HANDLER(SealedSkillItem, SealedSkillItemParameter) {
    auto* items = c.Port<Ports::IItemManager>();
    // Taken once for the whole event; without an item manager the list is empty and every pair
    // ends in the "no skill panel" line.
    const auto panels = items ? items->skillItemLists() : Ports::IItemManager::SkillItems{};
    // Pairs stand alone: one with a missing enemy or panel is skipped and the rest are still
    // joined.
    for (const auto& pair : p.pairList.value_or(std::vector<SealedSkillItemPair>{})) {
        auto* sealer = c.FindAs<Ports::IEnemySkillSealed>(pair.enemyGuid, "skill-sealing enemy");
        if (!sealer) continue;
        // Panels are matched by card index, and the first match is taken. The list may hold null
        // entries, which the test passes over.
        const auto it = std::find_if(panels.begin(), panels.end(), [&](Ports::ISkillItem* s) { return s && s->cardIndex() == pair.skillCardIndex; });
        if (it == panels.end()) {
            c.Drop(fmt::format("no skill panel of card {}", pair.skillCardIndex));
            continue;
        }
        // The link is made on both sides, so that the enemy and the panel can each find the other.
        sealer->PairingSkillPanel(*it);
        (*it)->PairingEnemy(sealer);
    }
    // Called even when some or all pairs were skipped, so the prank is reported as complete and
    // the director is not left waiting for it.
    if (auto* gm = c.Port<Ports::IBattleDirector>()) gm->SetCompleteEnemyPrank(PrankList::SealedSkillPanel);
}

OVANI_HANDLER(SyncEnemyPositionGroup, SyncEnemyPositionGroupParameter) {
    auto* formations = c.Port<Ports::IEnemyPositionManager>();
    auto* group = formations ? formations->GetEnemyPositonGroup(p.groupIndex) : nullptr;
    if (!group) {
        c.Drop(fmt::format("no formation group {}", p.groupIndex));
        return;
    }
    // The group judges the payload against its own state before anything is changed, and its
    // reason goes into the line. Only a payload it has no objection to reaches
    // OnSyncEnemyPositionGroup.
    if (const std::string why = group->SyncProblem(p); !why.empty()) {
        c.Drop(why);
        return;
    }
    group->OnSyncEnemyPositionGroup(p);
}

OVANI_HANDLER(EnemyGolemRotationParam, EnemyGolemRotationParameter) {
    if (auto* golem = c.FindAs<Ports::IEnemyGolemBoss>(p.guid, "golem boss")) golem->RaiseRotateParameter(p.prevRadRate, p.prevRotRate);
}

OVANI_HANDLER(EnemyRaijinThunder, EnemyRaijinThunderParam) {
    auto* registry = c.Port<Ports::IObjectRegistry>();
    // Covers a missing registry, a Guid that finds nothing and an object of another kind alike;
    // all three end in the warning below, which carries the follower and command for the trace.
    auto* boss = registry ? dynamic_cast<Ports::IEnemyTheThunderer*>(registry->Find(p._guidRaijin)) : nullptr;
    if (!boss) {
        Debug::LogWarning(fmt::format("雷神：AppNetworkRaiseEventEnemyRaijinThunder: 雷神のGUIDが存在しません：雷神Guid：{}, 手下ID: {}, Command: {}",
                                      p._guidRaijin.ToString(), p._followerSkillTableId, CommandName(p._command)));
        return;
    }
    boss->AddEnemyRaijinThunderParam(p);
}

OVANI_HANDLER(StageKindStep, StageKindStepParameter) {
    auto* kind = c.FindAs<Ports::IStageKindSteps>(p.Guid, "stage kind");
    // A step that does not follow the kind's own is refused: every client holds the same step.
    if (kind && !kind->ApplyStep(p.Step, p.Position)) c.Drop(fmt::format("{} does not take step {}", p.Guid.ToString(), p.Step));
}

OVANI_HANDLER(EnemyTimeIncrease, EnemyTimeIncreaseParameter) {
    auto* enemy = c.FindAs<Ports::IEnemy>(p.Guid, "enemy");
    // False from ApplyTimeIncrease is taken to mean that the enemy is dead. A missing enemy has
    // had its line from FindAs already.
    if (enemy && !enemy->ApplyTimeIncrease(p.Increase)) c.Drop(fmt::format("enemy {} is dead", p.Guid.ToString()));
}

OVANI_HANDLER(EnemyXmasTreeGauge, EnemyXmasTreeGaugeParam) {
    if (auto* tree = c.FindAs<Ports::IEnemyXmasTree>(p.guid, "tree enemy")) tree->SetGaugeValue(p.gaugeValue);
}

OVANI_HANDLER(StashObstacle, Engine::Guid) {
    // Looked up among the placements, not in the registry, since the same manager has to stash it
    // afterwards.
    auto* obstacle = c.FindPlacement<Ports::IObstacle>(p, "obstacle");
    if (!obstacle) return;
    if (auto* placements = c.Port<Ports::IPlacementObjectManager>()) placements->StashObstacle(obstacle);
}

OVANI_HANDLER(RestoreObstacle, NullParameter) {
    OVANI_PORT(placements, IPlacementObjectManager);
    placements->RestoreObstacle();
}

// The obstacle steps of a ball meeting an obstacle.
Ports::IEffectItem* ResistEffect(const EventContext& c, const Engine::Vector3& position) {
    // Shown at a fixed point in the field without a parent, where the ball withstood the obstacle.
    // Null without an effect manager, which callers pass on as "no effect".
    auto* effects = c.Port<Ports::IEffectManager>();
    return effects ? effects->CreateWithParent(kEffectAntiWarpHole, nullptr, position, Engine::Vector3::zero(), Engine::Vector3(0.4f, 0.4f, 0.4f), kLayerFx)
                   : nullptr;
}
// Here the ball is the parent and the offset zero, so the effect travels with the ball.
Ports::IEffectItem* HitEffect(const EventContext& c, Ports::IBall& ball) {
    auto* effects = c.Port<Ports::IEffectManager>();
    return effects ? effects->CreateWithParent(kEffectObstacleHit, &ball, Engine::Vector3::zero(), Engine::Vector3::zero(),
                                               Engine::Vector3(0.4f, 0.4f, 0.4f), kLayerFx)
                   : nullptr;
}
// For the steps that cannot go on without the obstacle: a missing or different one writes a line.
// Where only a side effect would be lost, ObstacleTrigger uses a plain dynamic_cast and stays
// silent.
template <class T>
T* ObstacleAs(const EventContext& c, Ports::IFieldObject* obstacle, std::string_view what) {
    T* t = dynamic_cast<T*>(obstacle);
    if (!t) c.Drop(fmt::format("the obstacle is not a {}", what));
    return t;
}

Ports::IEffectItem* CycloneSteps(const ObstacleTriggerParameter& p, const EventContext& c, Ports::IBall& ball, Ports::IFieldObject* obstacle) {
    // A ball already dead on this client is neither caught nor thrown out, and gets no effect.
    if (ball.IsState(ObjectState::Dead)) return nullptr;
    // Trigger 1 is the catch and 2 the release; any other value does nothing. A ball that resists
    // is not caught and only shows the effect.
    if (p.TriggerType == 1) {
        if (p.IsResist) return ResistEffect(c, p.Position);
        auto* cyclone = ObstacleAs<Ports::IObstacleCyclone>(c, obstacle, "cyclone");
        if (!cyclone) return nullptr;
        cyclone->CatchBall(&ball);
        return HitEffect(c, ball);
    }
    if (p.TriggerType != 2) return nullptr;
    // The release packs its numbers into a text. An absent text is parsed as an empty one and
    // takes the same error path as a broken one.
    const auto numbers = ParseCycloneRelease(p.Param.value_or(""));
    if (!numbers.wellFormed) {
        Debug::LogError("障害物：サイクロン：「ObstacleTriggerParameter::Param」の値が不正です。");
        return nullptr;
    }
    // Seven numbers in a fixed order: three for the position, three for the forward direction and
    // the last for the speed.
    const auto& v = numbers.values;
    const Engine::Vector3 position(v[0], v[1], v[2]), forward(v[3], v[4], v[5]);
    // The numbers arrive as text, so they are tested here after parsing. An infinite or NaN value
    // would otherwise go straight into the ball's motion.
    if (!numbers.finite) {
        Debug::LogError(fmt::format("障害物：サイクロン：「ObstacleTriggerParameter::Param」の値が壊れています： forward: ({:.2f}, {:.2f}, {:.2f}), speed power: {}",
                                    forward.x, forward.y, forward.z, v[6]));
        return nullptr;
    }
    auto* cyclone = ObstacleAs<Ports::IObstacleCyclone>(c, obstacle, "cyclone");
    // The release returns no effect, as the null below tells the caller.
    if (cyclone) cyclone->ReceivePacket_KickoutBall(&ball, position, forward, v[6]);
    return nullptr;
}

OVANI_HANDLER(ObstacleTrigger, ObstacleTriggerParameter) {
    // Every branch acts on the ball, so without it the event ends here. The obstacle may be
    // missing, and each branch decides whether it can do without.
    auto* ball = c.FindBall<Ports::IBall>(p.BallGuid);
    if (!ball) return;
    auto* placements = c.Port<Ports::IPlacementObjectManager>();
    Ports::IFieldObject* obstacle = placements ? placements->Find(p.ObstacleGuid) : nullptr;
    Ports::IEffectItem* effect = nullptr;
    switch (static_cast<ObstacleID>(p.ObstacleId)) {
        case ObstacleID::SlowDownBarrier:
            // IsResist means the ball withstands the obstacle: it gets the effect and keeps its
            // course. The sender decides this, so that all clients agree.
            if (p.IsResist) {
                effect = ResistEffect(c, p.Position);
            } else {
                c.PlaySE(kSeBallSlowMotion);
                ball->SlowDown();
            }
            break;
        case ObstacleID::WarpHole:
            if (p.IsResist) {
                effect = ResistEffect(c, p.Position);
            } else if (auto* hole = ObstacleAs<Ports::IObstacleWarpHole>(c, obstacle, "warp hole")) {
                // The heading the sender's hole gave (an event without one: this client's hole's).
                const auto heading = p.Param ? ParseWarpHeading(*p.Param) : std::optional(hole->HoleOutDirection());
                // A heading that was sent but does not parse is refused and not replaced by the
                // hole's own, which could send the ball another way on this client than on the
                // others.
                if (heading) {
                    ball->Warp(p.Position, *heading);
                } else {
                    c.Drop("the warp's exit heading is not three finite numbers");
                }
            }
            break;
        case ObstacleID::VortexField:
        case ObstacleID::WindZoneRadial: effect = p.IsResist ? ResistEffect(c, p.Position) : HitEffect(c, *ball); break;
        case ObstacleID::MagnetField:
            if (p.IsResist) {
                effect = ResistEffect(c, p.Position);
            } else {
                // Shrinking belongs to the obstacle and is left out when it is missing; the ball
                // still gets its hit effect.
                if (auto* magnet = dynamic_cast<Ports::IObstacleMagnetField*>(obstacle)) magnet->Shrink();
                effect = HitEffect(c, *ball);
            }
            break;
        case ObstacleID::DamageWall:
            // Without the wall the damage and the stop are skipped, but the sound below is played
            // all the same. The spike works the same way.
            if (auto* wall = dynamic_cast<Ports::IObstacleDamageWall*>(obstacle)) {
                wall->DamagePlayer(true);
                wall->ObstacleHitBallStop(ball);
            }
            c.PlaySE(kSeGimmickFramewallHit);
            break;
        case ObstacleID::Spike:
            if (auto* spike = dynamic_cast<Ports::IObstacleSpike*>(obstacle)) {
                spike->DamagePlayer(true);
                spike->ObstacleHitBallStop(ball);
            }
            c.PlaySE(kSeGimmickSpikeHit);
            break;
        case ObstacleID::SpiderWeb:
            // The web has no effect and no sound here: a ball that does not resist is braked, and
            // one that does is left alone.
            if (!p.IsResist) ball->Brake();
            break;
        case ObstacleID::Cyclone: effect = CycloneSteps(p, c, *ball, obstacle); break;
        case ObstacleID::TimePenaltyWall:
            if (auto* wall = dynamic_cast<Ports::IObstacleTimePenaltyWall*>(obstacle)) {
                // Takes the time first and then stops the ball. The effect below is placed at the
                // ball's position as it is after this.
                wall->DecTime(ball);
                wall->ObstacleHitBallStop(ball);
            }
            if (auto* effects = c.Port<Ports::IEffectManager>()) {
                effect = effects->CreateWithParent(kEffectTimePenaltyWallHit, nullptr, ball->position(), Engine::Vector3::zero(),
                                                   Engine::Vector3(1, 1, 1), kLayerFx);
            }
            c.PlaySE(kSeGimmickThunderwallHit);
            break;
        default: break;
    }
    // The branches only create the effect; it is handed to the ball once, here. It stays null when
    // a branch has none or there is no effect manager.
    if (effect) ball->AddObstacleHitEffect(effect);
}

// --- the shot release, with its time-up task

class AppNetworkRaiseEventExitShot final : public CatalogueHandler<ExitShotParameter> {
public:
    // The base gets a copy of the pointer, so `shared` can still be read for the world. The world
    // is kept because the tasks run from the loop, long after the event's context is gone.
    AppNetworkRaiseEventExitShot(std::shared_ptr<CatalogueShared> shared, EventGuard guard)
        : CatalogueHandler(shared, guard), world_(shared->room.world()) {}
    // The loop holds a callback that captures `this`; left in place it would run on a destroyed
    // handler. 0 means none was added.
    ~AppNetworkRaiseEventExitShot() override {
        if (loopHandler_ == 0) return;
        if (auto* loop = world_.Find<Engine::PlayerLoop>()) loop->RemoveHandler(loopHandler_);
    }

protected:
    void Handle(const ExitShotParameter& p, const EventContext& c) override {
        OVANI_PORT(gm, IBattleDirector);
        // Power and angle are stored before the director leaves the aiming, so that the step it
        // goes on to finds this shot's values.
        gm->set_shotPower(p.ShotPower);
        gm->set_ShotAngle(p.ShotAngle);
        if (p.SoundId != 0) c.PlaySE(static_cast<SoundID>(p.SoundId));
        // The tutorial moves on by its own steps and does not enter the normal wait.
        if (gm->isTutorialPlay()) {
            gm->TutorialNextStep();
        } else {
            gm->PlayWait();
        }
        if (auto* shot = c.Port<Ports::IGameShotController>()) {
            shot->StopSimulated();
            shot->CalcCameraFOV(0);
        }
        c.EndFinalWave();
        // On a time-up the reset is left to the task, which does it after the late shot has been
        // set up. On a normal release it is due at once.
        if (p.IsTimeup) {
            StartTimeupTask(*gm);
        } else {
            gm->ResetIsBulletAndIsAfterTeamSkill();
        }
        gm->DisappearResistGimmick();
        // Both ability timers start from the release, also for a timed-out shot whose balls are
        // fired later.
        if (auto* abilities = c.Port<Ports::IAbilityManager>()) {
            abilities->StartAbilityTimer(Ports::kAbilityTriggerFirstShot);
            abilities->StartAbilityTimer(Ports::kAbilityTriggerServiceShot);
        }
    }

private:
    // The shot the turn player did not release in time, fired 300 ms of real time later (and one
    // pass of the loop more while balls are still controlled). A second time-up starts a second
    // task; the first goes on.
    struct TimeupTask {
        // Real time in seconds since start-up, so a slowed or paused game time does not stretch
        // the wait.
        double startedAt = 0;
        // Set once the task has given way for one pass, so it does so a single time.
        bool yielded = false;
    };
    void StartTimeupTask(Ports::IBattleDirector& gm) {
        // A special shot that was only chosen is taken back at once; one whose move is already
        // under way is left to finish.
        if (!gm.IsSpecialMoveActivated()) gm.CancelSpecialShot(true);
        const auto* clock = world_.Find<Engine::FrameClock>();
        tasks_.push_back({clock ? clock->realtimeSinceStartup() : 0.0, false});
        // One loop callback serves all tasks and is added with the first. It stays afterwards,
        // even with no tasks left, until the destructor removes it.
        if (loopHandler_ == 0) {
            if (auto* loop = world_.Find<Engine::PlayerLoop>()) {
                loopHandler_ = loop->AddHandler(Engine::LoopPhase::Update, [this] { StepTasks(); });
            }
        }
    }
    // Runs on every Update pass and walks the tasks from the oldest on. The index moves only past
    // tasks that stay, since an erased one is replaced by its successor at the same place.
    void StepTasks() {
        const auto* clock = world_.Find<Engine::FrameClock>();
        const double now = clock ? clock->realtimeSinceStartup() : 0.0;
        for (size_t i = 0; i < tasks_.size();) {
            TimeupTask& t = tasks_[i];
            // The small addend makes up for rounding: a difference that comes out as 0.29999999999
            // counts as the full 0.3 seconds and does not cost another pass.
            if (now - t.startedAt + 1e-9 < 0.3) {
                ++i;
                continue;
            }
            auto* balls = world_.Find<Ports::IBallManager>();
            // A task that finds balls still controlled waits for the next pass, and then goes on
            // even if they still are.
            if (!t.yielded && balls && balls->ControlBallCount() > 0) {
                t.yielded = true;  // one more pass of the loop first
                ++i;
                continue;
            }
            // Removed before its steps run, so a step that throws does not leave the task to be
            // tried again on every pass. The reference `t` is no longer valid after this.
            tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(i));
            try {
                // Releases the balls first; the director then sets up the shot, hides the pull and
                // turn information and does the reset that Handle had put off.
                if (balls) balls->InitShotAll();
                if (auto* gm = world_.Find<Ports::IBattleDirector>()) {
                    gm->SetupShot(false);
                    gm->HideFloorPullInfo();
                    gm->HideTurnInfo();
                    gm->ResetIsBulletAndIsAfterTeamSkill();
                }
            } catch (const std::exception& e) {
                Debug::LogException(e);  // ends this task only
            }
        }
    }
    Engine::World& world_;
    std::vector<TimeupTask> tasks_;
    Engine::PlayerLoop::HandlerId loopHandler_ = 0;
};

#undef OVANI_HANDLER
#undef OVANI_PORT

// ---------------------------------------------------------------------------------------------
// The table: one handler per code.

using Factory = std::shared_ptr<AppNetworkRaiseEventBase> (*)(std::shared_ptr<CatalogueShared>, EventGuard);
// Gives each handler class a plain function of the same signature, so the table can hold them as
// pointers and the caller needs no class names.
template <class H>
std::shared_ptr<AppNetworkRaiseEventBase> Make(std::shared_ptr<CatalogueShared> shared, EventGuard guard) {
    return std::make_shared<H>(std::move(shared), guard);
}

// Ties a code to the function that makes its handler. The guard is not here; it comes from GuardOf
// when the handlers are registered.
struct Row {
    AppNetworkEventCode code;
    Factory make;
};

// Builds the code and the handler class from the same name, so a row cannot pair a code with
// another's handler, and a name without a handler does not compile.
#define OVANI_ROW(Name) {Code::Name, &Make<AppNetworkRaiseEvent##Name>}
const Row kCatalogue[] = {
    OVANI_ROW(DebugCompare), OVANI_ROW(CreateObject), OVANI_ROW(CreateChildObject), OVANI_ROW(ReappearChild), OVANI_ROW(WaveTime),
    OVANI_ROW(WaveTurn), OVANI_ROW(Stamp), OVANI_ROW(DestroyObject), OVANI_ROW(AddCardChargeValue), OVANI_ROW(FinishGame),
    OVANI_ROW(GoPlay), OVANI_ROW(WaitWaveResult), OVANI_ROW(WaveResult), OVANI_ROW(BallState), OVANI_ROW(CheckNextTurn),
    OVANI_ROW(ShotSimulated), OVANI_ROW(ExitShot), OVANI_ROW(BallDispScale), OVANI_ROW(IncWaveIndex), OVANI_ROW(BallInfo),
    OVANI_ROW(BallPosition), OVANI_ROW(SetMoveParam), OVANI_ROW(TeamSkillPerformance), OVANI_ROW(TeamSkillJudge),
    OVANI_ROW(ReturnShotEvent), OVANI_ROW(ReturnShotCutin), OVANI_ROW(ObstacleTrigger), OVANI_ROW(ClearBall), OVANI_ROW(AddScore),
    OVANI_ROW(EffectCreate), OVANI_ROW(HitStopTime), OVANI_ROW(PlayerAttack), OVANI_ROW(PlayerStateChange),
    OVANI_ROW(CharacterStateChange), OVANI_ROW(EnemyDamage), OVANI_ROW(EnemyDamageRenda), OVANI_ROW(CharacterDisappear),
    OVANI_ROW(PlayerMove), OVANI_ROW(ItemGet), OVANI_ROW(AssistInfo), OVANI_ROW(BallReturn), OVANI_ROW(SSInfo),
    OVANI_ROW(SpecialShotPerformance), OVANI_ROW(Turnover), OVANI_ROW(EnemyAppearFinish), OVANI_ROW(Continue),
    OVANI_ROW(ContinueYes), OVANI_ROW(Gameover), OVANI_ROW(TurnAnnounce), OVANI_ROW(WaitNextTurn), OVANI_ROW(PlayerMoveJoyStick),
    OVANI_ROW(EnemyTurnAction), OVANI_ROW(GetSkillItemFinish), OVANI_ROW(GetSkillItemFadeFinish), OVANI_ROW(StashObstacle),
    OVANI_ROW(RestoreObstacle), OVANI_ROW(InitShotAll), OVANI_ROW(BallDecTransfixCounter), OVANI_ROW(ShotStopSimulated),
    OVANI_ROW(ReviveEnemyGroup), OVANI_ROW(EliminationEnemyGroup), OVANI_ROW(EliminationMultiEnemyGroup),
    OVANI_ROW(SpiderBossAttack), OVANI_ROW(UndergroundBossSink), OVANI_ROW(RootTopLoopEnemyGroup),
    OVANI_ROW(RootTopShuffleEnemyGroup), OVANI_ROW(SendTouchInfomation), OVANI_ROW(MissJudgeDamage), OVANI_ROW(OnBeginBossApper),
    OVANI_ROW(DecrementDeckHp), OVANI_ROW(RecoverDeckHp), OVANI_ROW(ExitItemNextPosition), OVANI_ROW(DispGuardUI),
    OVANI_ROW(SealedSkillItem), OVANI_ROW(SyncEnemyPositionGroup), OVANI_ROW(SetEnemyActiveSkillTriggerSign),
    OVANI_ROW(EnemyGhostHitLight), OVANI_ROW(EnemyGolemRotationParam), OVANI_ROW(EnemyRaijinThunder), OVANI_ROW(EnemyXmasTreeGauge),
    OVANI_ROW(FloorCountdown), OVANI_ROW(RandaDamage), OVANI_ROW(BallClearTransfixCounter), OVANI_ROW(PlayerMovePosition),
    OVANI_ROW(BallSpecialMoveEnd),
    OVANI_ROW(StageKindStep), OVANI_ROW(EnemyTimeIncrease),
};
#undef OVANI_ROW
// Code 3 and the 86 codes from 1000 to 1085 make 87. This compares the number of rows only: a row
// listed twice in place of another would still pass.
static_assert(std::size(kCatalogue) == 87, "codes 3 and 1000 to 1085");

}  // namespace

// Gives the room one handler per row. The handlers share one drop log and keep a reference to the
// room, so the room must outlive them.
void RegisterEventCatalogue(AppNetworkManager& room) {
    // Done before any handler is added, so that the payload records can be decoded by the time an
    // event can reach one.
    RegisterBattleEventFormatters();
    auto shared = std::make_shared<CatalogueShared>(room);
    for (const Row& row : kCatalogue) room.EventExecutor().Add(row.code, row.make(shared, GuardOf(row.code)));
}

}  // namespace Ovani
