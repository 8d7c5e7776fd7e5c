#include "battle/flow/BattleDigest.h"

#include <fmt/format.h>

#include <cmath>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/ObjectBaseController.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameWaveController.h"
#include "battle/player/CharacterBaseController.h"
#include "engine/core/World.h"
#include "engine/math/Half.h"
#include "net/ports/EnemyPorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {

// Half precision's smallest normal magnitude, 2^-14.
constexpr float kHalfMinNormal = 6.103515625e-05f;

// A position's or speed's component at the precision the room's events carry it. Around zero
// that precision runs on into half's subnormals, where what two clients in step hold can still
// differ by the float noise each one's own arithmetic leaves (a rider at 1.79e-07 against
// 1.19e-07): anything smaller than half's normal range counts as zero, of either sign. Every
// real difference is far larger than that.
float DigestRounded(float value) {
    const float h = Engine::HalfRounded(value);
    return std::fabs(h) < kHalfMinNormal ? 0.0f : h;
}

std::string WireText(const Engine::Vector3& v) {
    return fmt::format("{}/{}/{}", DigestRounded(v.x), DigestRounded(v.y), DigestRounded(v.z));
}

// An enemy brought back while the field was out of play (revived, its formation's group or a
// summon brought back in the enemies' turn, restacked) appears on each client's own clock from
// the room's event or the skill's delay, and no barrier of that turn waits for it: a barrier may
// find it standing on one client before it has come in, or while it is still coming back, on
// another. It is compared from the next play on, when it stands on every client.
bool BroughtBackSincePlay(const EnemyBaseController& enemy, const EnemyManager* enemies) {
    return enemy.appearedOutOfPlayAt >= 0 && enemies && enemies->initPlayNotices <= enemy.appearedOutOfPlayAt;
}

bool WalksInItsEvent(const EnemyBaseController& enemy) {
    using Sub = EnemyBaseController::EventSubState;
    const Sub sub = enemy.eventSubStateMachine.GetCurrentState();
    return (sub == Sub::Move || sub == Sub::Escape) && !enemy.IsEventMoveReachToTarget();
}

// A character's list of move steps runs on each client's own clock: its first step sets off as
// its appearance ends there, each next one as the turn player's word of the last arrival comes
// in, and no barrier waits for either. Such a character is compared where it appeared, as
// waiting, for as long as it has steps.
bool WalksItsSteps(const ObjectBaseController& o) {
    const auto* character = dynamic_cast<const CharacterBaseController*>(&o);
    return character && character->move.HasSteps();
}

// An enemy sent off the field with its life (a candidate its group does not show, a member a
// formation move takes off) leaves in a moment of its own client's clock and then waits at its
// appear place: a client that built it or sent it off just before the barrier still shows it
// leaving. It is compared where it waits.
Engine::Vector3 SettledBarrierPosition(const ObjectBaseController& o, ObjectState state, bool walksItsSteps) {
    if (walksItsSteps) return o.appearPosition;
    if (state == ObjectState::DisAppear && o.objectTypeID == ObjectTypeID::Enemy) return o.appearPosition;
    return o.BarrierPosition();
}

// An enemy's appearance runs on each client's own clock from its creation event (the turn
// player's first), so a barrier may find it standing on one client and still appearing on
// another (a hand summoned late in the play, a nut dropped as it ends). It counts as present from
// its creation, as what it comes in as: waiting, with the life, place and marks its appearance
// set as it began.
ObjectState SettledBarrierState(const ObjectBaseController& o, bool walksItsSteps) {
    const ObjectState shown = o.BarrierState();
    if (walksItsSteps && shown == ObjectState::Move) return ObjectState::Wait;
    return o.objectTypeID == ObjectTypeID::Enemy && shown == ObjectState::Appear ? ObjectState::Wait : shown;
}

// A bullet whose growing, shining and ending run on each client's own timers from its creation
// event (a laser) shows the room the state it came in as (its `BarrierState`), and stays on the
// field for the room, whatever its own clock has reached, until the turn player's destroy event
// removes it from the registry: a client whose copy began later, or whose clock ran ahead, is at
// another step of it when a barrier passes, and one that has reached its end waits there for
// that event.
bool StaysUntilDestroyed(const ObjectBaseController& o) {
    return o.objectTypeID == ObjectTypeID::Bullet && o.BarrierState() != ObjectState::DisAppear;
}

}  // namespace

std::string SharedBattleState(std::string_view state, const GameManager& gm, const ObjectManager* registry) {
    const GameWaveController* waves = gm.gameWaveController.get();
    std::string line = fmt::format(
        "state={} deck={}/{} wave={} turn={} player={} card={} score={} combo={} special={} union={}/{}",
        state, gm.deckHp ? gm.deckHp->DeckHp : 0, gm.deckHp ? gm.deckHp->DeckHpMax : 0,
        waves ? waves->WaveIndex : -1, gm.turnIndex, gm.playerTurnIndex(), gm.cardIndex(),
        gm.deckHp ? gm.deckHp->Score() : 0, gm.deckHp ? gm.deckHp->ComboCount() : 0u,
        gm.specialShotParameter.ChargeNumber, gm.unionVorchParameter.ChargeNumber,
        gm.unionVorchParameter.ChargeMaxNumber);
    line += " objects=";
    bool first = true;
    const EnemyManager* enemies = EnemyManager::Of(gm.sceneObject()->world());
    if (registry) {
        for (const auto& ref : registry->lists()) {
            const ObjectBaseController* o = ref.get();
            // Only what stands on the field: an object built but without a state yet is the
            // builder's alone until its creation event has reached the others, and a dead one
            // leaves each client's registry in a frame of that client's own (a dead enemy's
            // disappearance runs on each client's own clock too).
            if (!o) continue;
            const ObjectState state = o->stateMachine.GetCurrentState();
            if (state == ObjectState::Invalid || state == ObjectState::Dead) continue;
            if (state == ObjectState::DisAppear && o->life < 1 && !StaysUntilDestroyed(*o)) continue;
            if (!o->IsComparedAtBarriers()) continue;
            const auto* enemy = dynamic_cast<const EnemyBaseController*>(o);
            if (enemy && BroughtBackSincePlay(*enemy, enemies)) continue;
            // A turn skill's walk (a move or an escape) steps on each client's own clock from the
            // skill, and no barrier waits for it: it is compared once the enemy stands again.
            if (enemy && state == ObjectState::Event && WalksInItsEvent(*enemy)) continue;
            const bool walks = WalksItsSteps(*o);
            line += fmt::format("{}{}:{}:{}:{}@{}", first ? "" : ",", o->guid().ToString(), static_cast<int32_t>(o->objectTypeID),
                                static_cast<int32_t>(SettledBarrierState(*o, walks)), o->life,
                                WireText(SettledBarrierPosition(*o, state, walks)));
            if (o->objectTypeID == ObjectTypeID::Ball || o->objectTypeID == ObjectTypeID::BallSkill) {
                line += fmt::format("~{}*{}", WireText(o->speed), DigestRounded(o->speedPower));
            }
            // An enemy adds its flags and countdowns.
            if (enemy) line += enemy->DigestState();
            first = false;
        }
    }
    if (const auto* formations = gm.sceneObject()->world().Find<Network::Ports::IEnemyPositionManager>()) {
        if (std::string groups = formations->GroupsDigest(); !groups.empty()) line += " groups=" + groups;
    }
    // The wave's remaining turns, which enemy skills take away on every client alike.
    line += fmt::format(" remaining={}", gm.remainingTurn());
    return line;
}

std::string DigestHex(std::string_view line) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : line) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return fmt::format("{:016x}", h);
}

bool IsUnsettledBarrier(std::string_view barrier) {
    // The enemy turn's skills run on through this barrier: the turn player's deck-HP hits and
    // the like are applied on its own client as it sends them, while the others may still pass
    // the barrier before those events reach them. The barriers after it hold again. The enemies'
    // appearance is met as each client starts to wait for it, while the turn player's creations
    // may still be on their way and each appearance runs on its client's own clock: the barrier
    // after it compares what stands. The boss wave's warning follows its appearance at once, so a
    // client whose creations came late may still show its boss appearing there: it too is met
    // unsettled. The union vorch's strike attacks on for two seconds past the end of its skill's
    // execution, its hits judged by the turn player as they come: the barrier there may be passed
    // before they reach the others, and the barriers after it compare what the strike did.
    constexpr std::string_view kUnsettled[] = {"EnemyAttackSubState.TurnAttackEndWait", "GameStateID.EnemyAppear",
                                               "GameStateID.BossWarning",
                                               "UnionVorchPerformanceSubState.WaitEndSkillExecute"};
    for (std::string_view name : kUnsettled) {
        if (barrier.size() >= name.size() && barrier.substr(barrier.size() - name.size()) == name) return true;
    }
    return false;
}

BattleDigestRecorder& BattleDigestRecorder::Install(Engine::World& world) {
    auto& recorder = world.Get<BattleDigestRecorder>();
    if (!recorder.installed_) {
        recorder.installed_ = true;
        std::weak_ptr<bool> alive = recorder.alive_;
        auto& room = AppNetworkManager::Of(world);
        room.onWaitingStateComplete.push_back([&recorder, alive](std::string_view barrier) {
            if (!alive.expired() && !IsUnsettledBarrier(barrier)) recorder.Record(barrier);
        });
    }
    return recorder;
}

void BattleDigestRecorder::Record(std::string_view barrier) {
    Engine::World::Scope scope(world_);
    BattleDigest digest;
    digest.index = static_cast<int32_t>(digests_.size());
    digest.barrier = std::string(barrier);
    // The state machine's own state: the director's copy of it is refreshed only once a frame.
    if (const GameManager* gm = GameManager::Instance()) {
        digest.state = SharedBattleState(GameStateName(gm->stateMachine.GetCurrentState()), *gm, ObjectManager::Instance());
    }
    digest.hex = DigestHex(digest.state);
    digests_.push_back(digest);
    if (onDigest) onDigest(digests_.back());
}

}  // namespace Ovani::Battle
