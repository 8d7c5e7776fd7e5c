// Hits heard late by a caster of a big attack that darkens the field, in rooms of two built the
// shipping way. The turn player's caster fires its attack out of its charge; the second client is
// held, as a stalled client is, from just before the firing until the turn player's attack is over
// and its caster, no longer charging, has been hit once more. The late client hears the firing and
// that hit in one frame, before its own darkening is over, with its caster still in its charge
// state. The hit must land as on the turn player's caster: counted toward the spent charge's
// cancel there, it had left the late client's count above the turn player's, which every barrier's
// digest compares (the crystal's tail hit and the evolved boss's weak point: counts of 20 against
// 0; the ghost's hit: 10 against 0).
// The ghost's attack hides it as the attack ends, and the lamp's light, which reveals only a
// hidden ghost, touched the turn player's ghost while the late client's attack still ran: that
// reveal came to a ghost still shown and was dropped, and the attack's hide then left the late
// client's ghost hidden and the turn player's shown.
// The magus hand fires as its countdown runs out on the turn player's client; the late client's
// countdown, on its own clock, had not run out, and the next play of the turn started that hand's
// charge again there alone.
// The hit's damage reaction: the turn player's caster, waiting again, plays its damage motion (a
// weak point's the longer one; the magus body reacts with its hand). The late client's caster,
// still in its charge state as the hit came, had refused it: it plays it as its own attack ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyCrystalController.h"
#include "battle/enemy/kinds/EnemyCrystalParts.h"
#include "battle/enemy/kinds/EnemyEvolution1stController.h"
#include "battle/enemy/kinds/EnemyEvolution2ndController.h"
#include "battle/enemy/kinds/EnemyEvolutionParts.h"
#include "battle/enemy/kinds/EnemyGhostController.h"
#include "battle/enemy/kinds/EnemyMagus.h"
#include "battle/enemyskill/GalleryWaveRoom.h"
#include "battle/field/BallManager.h"
#include "engine/core/Debug.h"
#include "engine/math/Vector.h"
#include "net/room/AppNetworkManager.h"

namespace battle_test {
namespace {

using Ovani::ObjectState;
using Ovani::Battle::EnemyGhostController;

// tests/fixtures/master/gallery/fade: the ghost's wave, with a lamp lit through the turn, and its
// big attack.
constexpr uint32_t kFadeQuest = 9012, kGhostWave = 106003, kGhostBigAttack = 106014;

// The player change ends and play begins on both worlds, as the turn's states do: a caster that
// has its reservation begins to charge.
void BeginPlayOnBoth(BattleRoom& room) {
    for (size_t i = 0; i < room.size(); ++i) {
        BattleSetup& s = room.battle(i);
        s.Do([&] {
            auto* enemies = Ovani::Battle::EnemyManager::Of(s.world());
            enemies->OnGameStateExitPlayerChange.Invoke();
            enemies->OnGameStateInitPlay.Invoke();
        });
    }
}

// The turn world's hit on `enemy`, sent to the room as its client sends a ball's or a skill's.
template <class Kind>
void HitFromTheTurnWorld(BattleSetup& turnWorld, Kind& enemy, int32_t damage) {
    turnWorld.Do([&] {
        Ovani::AppNetworkManager::Current().EnemyDamage(enemy, damage, false, Engine::Vector3(), static_cast<int32_t>(enemy.attributeID), true,
                                                        0, true, true, std::nullopt);
    });
}

// The damage reactions a world's enemies play, each as "who:damage motion's length".
using Reactions = std::set<std::string>;

// The world's balls hold still (or move again), so that no later hit of theirs reaches a caster
// in between.
void HoldBalls(BattleSetup& s, bool held) {
    s.Do([&] {
        if (Ovani::BallManager* balls = Ovani::BallManager::Instance()) held ? balls->PausedAll() : balls->UnPausedAll();
    });
}

template <class Kind>
void NoteReaction(Reactions& seen, const char* who, const Kind* enemy) {
    if (enemy && enemy->IsState(ObjectState::Damage)) seen.insert(std::string(who) + ":" + std::to_string(enemy->damageTime));
}

// Bob is held off the relay, until the caller sets `bobHeld` false, while alice's caster fires
// `skill`; returns once alice's attack is over and her active skills run again.
template <class Kind>
void FireWhileBobIsHeld(BattleRoom& room, uint32_t skill, Kind* (*caster)(BattleSetup&), Engine::LogCapture& log, bool& bobHeld) {
    BattleSetup& alice = room.battle(0);
    bobHeld = true;
    room.held = [&bobHeld](size_t client, long long) { return bobHeld && client == 1; };
    SendEnemyTurnAction(alice, skill, caster(alice)->guid().ToString());
    ASSERT_TRUE(room.Until([&] { return BigAttacksEnded(log) == 1 && !ActiveSkillPaused(alice); }, 600));
}

// From both worlds' casters charging: bob is held, alice's caster fires `skill` and plays its attack
// out, `hitAfterTheAttack(alice)` is sent, and bob then hears the firing and the hit in one frame.
// Returns once bob's attack too is over and both fields have settled, with the reactions
// `noteReactions` saw on each world from the hit on (alice's, then bob's).
template <class Kind>
void HitHeardLateAfterTheAttack(BattleRoom& room, uint32_t skill, Kind* (*caster)(BattleSetup&),
                                const std::function<void(BattleSetup&)>& hitAfterTheAttack, std::pair<Reactions, Reactions>* reactions = nullptr,
                                const std::function<void(BattleSetup&, Reactions&)>& noteReactions = {}) {
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    Reactions ignored;
    const auto note = [&](BattleSetup& s) {
        Reactions& seen = !reactions ? ignored : &s == &alice ? reactions->first : reactions->second;
        if (noteReactions) {
            noteReactions(s, seen);
        } else {
            NoteReaction(seen, "caster", caster(s));
        }
    };
    for (BattleSetup* s : {&alice, &bob}) {
        ASSERT_TRUE(caster(*s)->IsState(ObjectState::Event));
        ASSERT_TRUE(caster(*s)->IsChargeRunning());
    }
    bool bobHeld = true;
    Engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(FireWhileBobIsHeld(room, skill, caster, log, bobHeld));
    ASSERT_FALSE(caster(alice)->IsState(ObjectState::Event));
    const int32_t before = caster(alice)->life;
    hitAfterTheAttack(alice);
    room.Frames(1);
    note(alice);
    // Alice's ball holds still until bob's attack is over.
    HoldBalls(alice, true);
    const int32_t aliceLife = caster(alice)->life;
    ASSERT_LT(aliceLife, before);
    ASSERT_TRUE(caster(bob)->IsState(ObjectState::Event));
    bobHeld = false;
    ASSERT_TRUE(room.Until([&] { return caster(bob)->life == aliceLife; }, 30));
    // The hit came while bob's caster still stood in its charge, its darkening not over.
    EXPECT_TRUE(caster(bob)->IsState(ObjectState::Event));
    EXPECT_TRUE(ActiveSkillPaused(bob));
    ASSERT_TRUE(room.Until(
        [&] {
            note(bob);
            return BigAttacksEnded(log) == 2 && !ActiveSkillPaused(bob);
        },
        600));
    room.Frames(1);
    note(bob);
    HoldBalls(alice, false);
    room.Frames(60);
    room.held = {};
}

// Bob's caster played the damage reaction alice's played for the hit.
void ExpectTheSameReaction(const std::pair<Reactions, Reactions>& reactions) {
    EXPECT_FALSE(reactions.first.empty());
    EXPECT_EQ(reactions.second, reactions.first);
}

EnemyGhostController* Ghost(BattleSetup& s) { return FirstEnemy<EnemyGhostController>(s); }

TEST(BigAttackLateHitRoom, AGhostHitAndRevealAfterItsAttackLandOnALateClientAsOnTheTurnPlayers) {
    BattleRoom room;
    StartAtFirstServe(room, kFadeQuest, kGhostWave);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    // Revealed by the lamp's light, through the room, so that it charges as the turn begins.
    ASSERT_TRUE(room.Until([&] { return Ghost(alice)->invisibleController && Ghost(bob)->invisibleController; }, 60));
    alice.Do([&] { Ovani::AppNetworkManager::Current().SendEnemyGhostHitLight(*Ghost(alice)); });
    ASSERT_TRUE(room.Until([&] { return !Ghost(alice)->modeChangeTimer && Ghost(alice)->IsOwnBodyShown() && !Ghost(bob)->modeChangeTimer &&
                                        Ghost(bob)->IsOwnBodyShown(); },
                           60));
    BeginPlayOnBoth(room);
    room.Frames(2);
    ASSERT_GT(Ghost(alice)->activeSkillCancelWeakDamageLimit, 20);
    const int32_t revealsBefore = Ghost(alice)->reveals;
    // A skill's hit, which reaches the ghost hidden too.
    std::pair<Reactions, Reactions> reactions;
    ASSERT_NO_FATAL_FAILURE(
        HitHeardLateAfterTheAttack(room, kGhostBigAttack, &Ghost, [](BattleSetup& s) { HitFromTheTurnWorld(s, *Ghost(s), 10); }, &reactions));
    ExpectTheSameReaction(reactions);
    EXPECT_EQ(Ghost(bob)->activeSkillCancelTakeWeakDamage, Ghost(alice)->activeSkillCancelTakeWeakDamage);
    // The lamp's light revealed alice's ghost again once its attack had hidden it, before bob's
    // attack had run as far.
    EXPECT_GT(Ghost(alice)->reveals, revealsBefore);
    EXPECT_EQ(Ghost(bob)->reveals, Ghost(alice)->reveals);
    EXPECT_EQ(Ghost(bob)->DigestState(), Ghost(alice)->DigestState());
    EXPECT_EQ(ObjectTable(bob), ObjectTable(alice));
}

// tests/fixtures/master/gallery/crystal: the crystal boss's wave (its charge at 70 % of its life)
// and its big attack.
constexpr uint32_t kCrystalQuest = 9019, kCrystalWave = 113001, kCrystalBigAttack = 113012;

Ovani::Battle::EnemyCrystalController* Crystal(BattleSetup& s) { return FirstEnemy<Ovani::Battle::EnemyCrystalController>(s); }

// The crystal's wave in a room of two, its boss charging on both worlds.
void StartCrystalCharging(BattleRoom& room) {
    StartAtFirstServe(room, kCrystalQuest, kCrystalWave);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    const auto settled = [&] { return Crystal(alice)->IsState(ObjectState::Wait) && Crystal(bob)->IsState(ObjectState::Wait); };
    ASSERT_TRUE(room.Until(settled, 600));
    // Brought below its threshold, so that it charges as the turn begins.
    HitFromTheTurnWorld(alice, *Crystal(alice), Crystal(alice)->maxlife * 35 / 100);
    ASSERT_TRUE(room.Until([&] { return Crystal(bob)->life == Crystal(alice)->life; }, 60));
    ASSERT_TRUE(room.Until(settled, 120));
    BeginPlayOnBoth(room);
    room.Frames(2);
    ASSERT_GT(Crystal(alice)->activeSkillCancelWeakDamageLimit, 20);
}

TEST(BigAttackLateHitRoom, ACrystalTailHitAfterItsAttackIsNotCountedTowardTheSpentChargeOnALateClient) {
    using Ovani::Battle::EnemyCrystalWeakController;
    BattleRoom room;
    ASSERT_NO_FATAL_FAILURE(StartCrystalCharging(room));
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    std::pair<Reactions, Reactions> reactions;
    ASSERT_NO_FATAL_FAILURE(HitHeardLateAfterTheAttack(room, kCrystalBigAttack, &Crystal, [](BattleSetup& s) {
        // The charge broke the tail's armour: the tail stays in reach after the attack.
        auto* tail = FirstEnemy<EnemyCrystalWeakController>(s);
        ASSERT_TRUE(tail && tail->isHit);
        HitFromTheTurnWorld(s, *tail, 10);
    }, &reactions));
    ExpectTheSameReaction(reactions);
    EXPECT_EQ(Crystal(bob)->activeSkillCancelTakeWeakDamage, Crystal(alice)->activeSkillCancelTakeWeakDamage);
    EXPECT_EQ(Crystal(bob)->isActiveSkillCancel, Crystal(alice)->isActiveSkillCancel);
    EXPECT_EQ(Crystal(bob)->DigestState(), Crystal(alice)->DigestState());
    EXPECT_EQ(ObjectTable(bob), ObjectTable(alice));
}

// tests/fixtures/master/gallery/evolve: the evolving boss's wave and its second form's beam.
constexpr uint32_t kEvolveQuest = 9018, kEvolveWave = 112001, kEvolvedBigAttack = 112012;

Ovani::Battle::EnemyEvolution2ndController* SecondForm(BattleSetup& s) {
    return FirstEnemy<Ovani::Battle::EnemyEvolution2ndController>(s);
}

// The evolving boss's wave in a room of two, its second form charging on both worlds.
void StartSecondFormCharging(BattleRoom& room) {
    using Ovani::Battle::EnemyEvolution1stController;
    StartAtFirstServe(room, kEvolveQuest, kEvolveWave);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    ASSERT_TRUE(room.Until([&] { return SecondForm(alice) && SecondForm(bob) && FirstEnemy<EnemyEvolution1stController>(alice) &&
                                        FirstEnemy<EnemyEvolution1stController>(bob); },
                           600));
    // Evolved alike on both, as the evolution's end leaves it: the second form shown, in reach.
    for (BattleSetup* s : {&alice, &bob}) {
        s->Do([&] {
            FirstEnemy<EnemyEvolution1stController>(*s)->Evolution(true);
            SecondForm(*s)->Evolution(true);
        });
    }
    room.Frames(2);
    BeginPlayOnBoth(room);
    room.Frames(2);
    ASSERT_GT(SecondForm(alice)->activeSkillCancelWeakDamageLimit, 20);
}

TEST(BigAttackLateHitRoom, AnEvolvedBossWeakPointHitAfterItsBeamIsNotCountedTowardTheSpentChargeOnALateClient) {
    using Ovani::Battle::EnemyEvolutionWeakPointController;
    BattleRoom room;
    ASSERT_NO_FATAL_FAILURE(StartSecondFormCharging(room));
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    std::pair<Reactions, Reactions> reactions;
    ASSERT_NO_FATAL_FAILURE(HitHeardLateAfterTheAttack(room, kEvolvedBigAttack, &SecondForm, [](BattleSetup& s) {
        auto* weak = FirstEnemy<EnemyEvolutionWeakPointController>(s);
        ASSERT_TRUE(weak && weak->isHit);
        HitFromTheTurnWorld(s, *weak, 10);
    }, &reactions));
    ExpectTheSameReaction(reactions);
    EXPECT_EQ(SecondForm(bob)->activeSkillCancelWeakTakeDamage, SecondForm(alice)->activeSkillCancelWeakTakeDamage);
    EXPECT_EQ(SecondForm(bob)->DigestState(), SecondForm(alice)->DigestState());
    EXPECT_EQ(ObjectTable(bob), ObjectTable(alice));
}

// tests/fixtures/master/gallery/fade: the magus's wave with a hand beside it, and the hand's beam.
constexpr uint32_t kHandWave = 106001, kHandBeam = 106011;

Ovani::Battle::EnemyMagusHandController* Hand(BattleSetup& s) { return FirstEnemy<Ovani::Battle::EnemyMagusHandController>(s); }

TEST(BigAttackLateHitRoom, AHandThatFiredBeforeALateClientsCountdownRanOutDoesNotChargeAgainThereAlone) {
    BattleRoom room;
    StartAtFirstServe(room, kFadeQuest, kHandWave);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    ASSERT_TRUE(room.Until([&] { return Hand(alice) && Hand(bob) && Hand(alice)->IsState(ObjectState::Wait) && Hand(bob)->IsState(ObjectState::Wait); },
                           600));
    BeginPlayOnBoth(room);
    room.Frames(2);
    // The turn player's countdown has run out, as it has when its hand fires; the late client's,
    // on its own clock, has not.
    alice.Do([&] { Hand(alice)->EndCountDownTimer(); });
    std::pair<Reactions, Reactions> reactions;
    ASSERT_NO_FATAL_FAILURE(HitHeardLateAfterTheAttack(
        room, kHandBeam, &Hand, [](BattleSetup& s) { HitFromTheTurnWorld(s, *Hand(s), 10); }, &reactions,
        [](BattleSetup& s, Reactions& seen) {
            NoteReaction(seen, "hand", Hand(s));
            NoteReaction(seen, "body", FirstEnemy<Ovani::Battle::EnemyMagusController>(s));
        }));
    ExpectTheSameReaction(reactions);
    EXPECT_EQ(reactions.first.size(), 2u);
    EXPECT_EQ(Hand(bob)->DigestState(), Hand(alice)->DigestState());
    // Play begins again in the same turn (after a skill's performance, say): neither hand charges.
    for (BattleSetup* s : {&alice, &bob}) s->Do([&] { Ovani::Battle::EnemyManager::Of(s->world())->OnGameStateInitPlay.Invoke(); });
    room.Frames(2);
    for (BattleSetup* s : {&alice, &bob}) {
        EXPECT_FALSE(Hand(*s)->IsState(ObjectState::Event)) << (s == &alice ? "alice" : "bob");
    }
    EXPECT_EQ(Hand(bob)->DigestState(), Hand(alice)->DigestState());
    EXPECT_EQ(ObjectTable(bob), ObjectTable(alice));
}

// A hit sent after the turn player's attack is over reaches a late client during its attack: it
// reacts after that attack, as on the turn player's, and does not cut into the attack's motion.
TEST(BigAttackLateHitRoom, AHitHeardDuringALateClientsAttackReactsAsTheAttackEnds) {
    BattleRoom room;
    ASSERT_NO_FATAL_FAILURE(StartCrystalCharging(room));
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    std::pair<Reactions, Reactions> reactions;
    Engine::LogCapture log;
    // Each reaction as it begins, with whether that world's attack still ran then (alice's is over
    // before the hit; bob's ends second).
    bool wasReacting[2] = {false, false};
    const auto note = [&](BattleSetup& s, Reactions& seen) {
        const bool isBob = &s == &bob;
        const bool reacting = Crystal(s)->IsState(ObjectState::Damage);
        if (reacting && !wasReacting[isBob]) {
            seen.insert("caster:" + std::to_string(Crystal(s)->damageTime) + (isBob && BigAttacksEnded(log) < 2 ? " in the attack" : ""));
        }
        wasReacting[isBob] = reacting;
    };
    bool bobHeld = true;
    ASSERT_NO_FATAL_FAILURE(FireWhileBobIsHeld(room, kCrystalBigAttack, &Crystal, log, bobHeld));
    HoldBalls(alice, true);
    bobHeld = false;
    ASSERT_TRUE(room.Until([&] { return Crystal(bob)->IsState(ObjectState::Attack); }, 600));
    HitFromTheTurnWorld(alice, *Crystal(alice), 10);
    room.Frames(1);
    note(alice, reactions.first);
    const int32_t aliceLife = Crystal(alice)->life;
    ASSERT_TRUE(room.Until([&] { return Crystal(bob)->life == aliceLife; }, 30));
    EXPECT_TRUE(ActiveSkillPaused(bob));
    ASSERT_TRUE(room.Until(
        [&] {
            note(bob, reactions.second);
            return BigAttacksEnded(log) == 2 && !ActiveSkillPaused(bob);
        },
        600));
    for (int i = 0; i < 30; ++i) {
        room.Frames(1);
        note(bob, reactions.second);
    }
    HoldBalls(alice, false);
    room.held = {};
    ExpectTheSameReaction(reactions);
    EXPECT_EQ(Crystal(bob)->DigestState(), Crystal(alice)->DigestState());
    EXPECT_EQ(ObjectTable(bob), ObjectTable(alice));
}

// A multi-hit sent after the turn player's attack is over reaches a late client in its
// darkening: it begins after that client's attack, as on the turn player's, instead of taking the
// caster out of its charge state there and being cut short by the attack.
TEST(BigAttackLateHitRoom, AMultiHitHeardDuringALateClientsAttackBeginsAsTheAttackEnds) {
    BattleRoom room;
    ASSERT_NO_FATAL_FAILURE(StartCrystalCharging(room));
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    Engine::LogCapture log;
    // The multi-hit's start, with whether that world's attack still ran then.
    std::pair<Reactions, Reactions> starts;
    bool wasInMultiHit[2] = {false, false};
    const auto note = [&](BattleSetup& s) {
        const bool isBob = &s == &bob;
        const bool inMultiHit = Crystal(s)->IsState(ObjectState::RandaDamage);
        if (inMultiHit && !wasInMultiHit[isBob]) {
            (isBob ? starts.second : starts.first).insert(isBob && BigAttacksEnded(log) < 2 ? "multi-hit in the attack" : "multi-hit");
        }
        wasInMultiHit[isBob] = inMultiHit;
    };
    bool bobHeld = true;
    ASSERT_NO_FATAL_FAILURE(FireWhileBobIsHeld(room, kCrystalBigAttack, &Crystal, log, bobHeld));
    alice.Do([&] {
        Ovani::Battle::EnemyCrystalController& crystal = *Crystal(alice);
        std::vector<std::optional<Ovani::EnemyDamageParameter>> phases(3);
        for (size_t i = 0; i < phases.size(); ++i) {
            Ovani::EnemyDamageParameter p;
            p.Guid = crystal.guid();
            p.Damage = i < 2 ? 10 : 0;
            p.AttackAttributeId = static_cast<int32_t>(crystal.attributeID);
            p.DamageEffectType = static_cast<int32_t>(Ovani::DamageEffectType::Randa);
            phases[i] = p;
        }
        Ovani::AppNetworkManager::Current().EnemyDamageRenda(crystal, 3, 0.25f, 1.0f, phases, std::nullopt);
    });
    ASSERT_TRUE(room.Until(
        [&] {
            note(alice);
            return !starts.first.empty();
        },
        30));
    bobHeld = false;
    ASSERT_TRUE(room.Until(
        [&] {
            note(alice);
            note(bob);
            return BigAttacksEnded(log) == 2 && !ActiveSkillPaused(bob);
        },
        600));
    for (int i = 0; i < 600; ++i) {
        room.Frames(1);
        note(alice);
        note(bob);
    }
    room.held = {};
    EXPECT_EQ(starts.second, starts.first);
    EXPECT_EQ(Crystal(bob)->DigestState(), Crystal(alice)->DigestState());
    EXPECT_EQ(ObjectTable(bob), ObjectTable(alice));
}

}  // namespace
}  // namespace battle_test
