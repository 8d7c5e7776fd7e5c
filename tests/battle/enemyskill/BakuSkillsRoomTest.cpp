// The baku's and the present boxes' skills on the whole road, in a room of two built the shipping
// way and played by the scripted player on the baku gallery's waves: the enemy turn or the box
// sends each skill as the room's enemy-turn action (1050), the registry finds its actuator on
// both clients, and the kind plays it there. Both worlds show the same and pass the same digests.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "GalleryWaveRoom.h"
#include "battle/BattleRoom.h"
#include "battle/GalleryQuest.h"
#include "battle/LateClientRoom.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/EnemyPositionManager.h"
#include "battle/enemy/kinds/EnemyBakuController.h"
#include "battle/enemy/kinds/EnemyBakuSaucerController.h"
#include "battle/enemy/kinds/EnemyBakuTeaCupController.h"
#include "battle/enemy/kinds/EnemyXmasTreeController.h"
#include "battle/enemyskill/ActuateEnemySkillXmasTreeHeal.h"
#include "battle/flow/GameEnemyAttack.h"
#include "battle/flow/GameManager.h"
#include "battle/ports/EnemyBulletPorts.h"
#include "battle/standin/BattleStandIns.h"

namespace battle_test {
namespace {

using Ovani::Battle::EnemyBakuController;
using Ovani::Battle::EnemyBakuSaucerController;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyXmasTreeController;

constexpr uint32_t kQuest = 9004;
// EnemyXmasChargeBullet, EnemyXmasHealStarFall.
constexpr Ovani::EffectID kChargeBullet = static_cast<Ovani::EffectID>(202), kStarFall = static_cast<Ovani::EffectID>(205);

template <class Kind>
std::vector<Kind*> Standing(BattleSetup& s) {
    return s.Do([&] {
        std::vector<Kind*> out;
        for (EnemyBaseController* e : Ovani::Battle::EnemyManager::Of(s.world())->Lists()) {
            if (auto* k = dynamic_cast<Kind*>(e); k && !k->IsDown() && !k->IsDisAppeared()) out.push_back(k);
        }
        return out;
    });
}

bool Paused(BattleSetup& s) {
    return s.Do([&] { return Ovani::Battle::EnemyManager::Of(s.world())->IsActiveSkillPaused(); });
}

// One gallery wave in a room of two, `observe(world, seen)` run on each world after every frame;
// both seats win and pass the same barriers with the same digests. What each world saw, by seat.
template <class Seen, class Observe>
std::vector<Seen> PlayWave(uint32_t wave, Observe observe) {
    std::vector<Seen> seen(2);
    const auto watch = [&seen, observe](BattleRoom& room, long long) {
        for (size_t i = 0; i < 2; ++i) observe(room.battle(i), seen[i]);
    };
    const GalleryRun run = PlayGalleryRoom(2, kQuest, {wave}, 60000, GalleryScript(), watch);
    ExpectAllWonAlike(run);
    return seen;
}

TEST(BakuSkillsRoom, TheSaucerShotFliesBothSaucersAtHalfTheAttackOnBothWorlds) {
    struct Seen {
        std::set<int32_t> saucerPowers;
        bool shotLanded = false;
        // A saucer in the stack is compared at the barriers; a fired one flies on each client's
        // own clock and leaves at the turn player's destroy, so it is not (the deck HP it takes is).
        bool stackCompared = true, flyingCompared = false;
    };
    const auto seen = PlayWave<Seen>(98501, [](BattleSetup& s, Seen& w) {
        const auto bakus = Standing<EnemyBakuController>(s);
        if (bakus.empty()) return;
        for (EnemyBakuSaucerController* saucer : Standing<EnemyBakuSaucerController>(s)) {
            if (saucer->IsState(Ovani::ObjectState::Attack)) {
                w.saucerPowers.insert(saucer->power);
                w.flyingCompared = w.flyingCompared || saucer->IsComparedAtBarriers();
            } else if (saucer->IsState(Ovani::ObjectState::Wait)) {
                w.stackCompared = w.stackCompared && saucer->IsComparedAtBarriers();
            }
        }
        w.shotLanded = w.shotLanded || (!w.saucerPowers.empty() && bakus.front()->Saucers().empty());
    });
    for (const Seen& w : seen) {
        // Three asked of two saucers: both fly, each taking 500 (attack 1000, rate 500).
        EXPECT_EQ(w.saucerPowers, std::set<int32_t>{500});
        EXPECT_TRUE(w.shotLanded);
        EXPECT_TRUE(w.stackCompared);
        EXPECT_FALSE(w.flyingCompared);
    }
}

// The saucer shot on the turn of a client running late (the second wave's, which falls on the
// second client's turn): the host's saucers end their flight before the turn player's do. Only
// the turn player's saucers may leave then, as they take the deck HP; had the host's left too,
// the host's destroy would reach the turn player first and take its saucers away before their
// hits, nobody would take the deck HP, and the late rooms would part from the prompt one at the
// enemy turn's attack barrier (a deck of 995 against 195).
TEST(BakuSkillsRoom, TheSaucersOfALateTurnPlayerStillTakeTheDeckHp) {
    bool firedOnTheLateTurn = false;
    const auto watch = [&firedOnTheLateTurn](BattleRoom& room, long long) {
        BattleSetup& late = room.battle(1);
        if (!late.director->IsMyTurn()) return;
        for (EnemyBakuSaucerController* saucer : Standing<EnemyBakuSaucerController>(late)) {
            firedOnTheLateTurn = firedOnTheLateTurn || saucer->IsState(Ovani::ObjectState::Attack);
        }
    };
    const auto oneFrameInTwo = [](BattleRoom& room) {
        room.held = [](size_t client, long long frame) { return client == 1 && frame % 2 == 0; };
        room.rooms().SetRelayDelayMs(20);
    };
    ExpectThePromptRoomsBarriers(kQuest, {98002, 98501},
                                 {{"one frame in five out", watch, LoadSecondClient}, {"one frame in two out", watch, oneFrameInTwo}},
                                 60000);
    EXPECT_TRUE(firedOnTheLateTurn) << "no saucer flew on the late client's turn";
}

// The turn player's destroy of a landed saucer may reach the other client long after that
// client's own saucers have landed (the relays stall as they land). The baku lands there at the
// end of its own saucers' flight, the landed saucer hanging hidden until the destroy takes it: its
// enemy turn waits for the landing, and on a relay's pace would give up on the skill.
TEST(BakuSkillsRoom, TheBakuLandsOnTheOtherClientAtItsOwnSaucersLandingHoweverLateTheDestroy) {
    bool landedAheadOfTheDestroy = false;
    bool stalled = false;
    long long stallUntil = 0;
    const auto watch = [&](BattleRoom& room, long long frame) {
        if (stallUntil > 0 && frame >= stallUntil) {
            stallUntil = 0;
            room.rooms().SetRelayDelayMs(0);
        }
        for (size_t i = 0; i < 2; ++i) {
            BattleSetup& s = room.battle(i);
            const std::vector<EnemyBakuSaucerController*> saucers = Standing<EnemyBakuSaucerController>(s);
            const bool hiddenLanded = std::any_of(saucers.begin(), saucers.end(), [](const EnemyBakuSaucerController* saucer) {
                return saucer->HasLanded() && saucer->IsState(Ovani::ObjectState::Attack);
            });
            if (s.director->IsMyTurn()) {
                // The turn player's saucers land and leave: its destroys are held back a while.
                if (!stalled && std::any_of(saucers.begin(), saucers.end(), [](const auto* saucer) { return saucer->IsFired(); })) {
                    stalled = true;
                    stallUntil = frame + 120;
                    room.rooms().SetRelayDelayMs(1500);
                }
                continue;
            }
            for (EnemyBakuController* baku : Standing<EnemyBakuController>(s)) {
                landedAheadOfTheDestroy = landedAheadOfTheDestroy ||
                                          (hiddenLanded && baku->saucerShotState == EnemyBakuController::SaucerShotState::Landing);
            }
        }
    };
    const GalleryRun run = PlayGalleryRoom(2, kQuest, {98501}, 60000, GalleryScript(), watch);
    ASSERT_NO_FATAL_FAILURE(ExpectAllWonAlike(run));
    EXPECT_TRUE(stalled) << "no saucer flew";
    EXPECT_TRUE(landedAheadOfTheDestroy) << "the other client's baku waited for the turn player's destroy";
}

// Wave 98601: the baku's deck shot and saucer shot are of one priority and go out in one step of
// the enemy turn. They end at different times; the turn goes on past the step only once both are
// done, and the baku is processing whenever either still flies.
TEST(BakuSkillsRoom, TheEnemyTurnWaitsForTheSaucersAsWellAsForTheDeckBullet) {
    using Sub = Ovani::EnemyAttackSubState;
    struct Seen {
        long long frame = 0, deckEnded = -1, saucersEnded = -1;
        bool deckFlying = false, saucersFlying = false, overlapped = false;
        bool turnWentOnInFlight = false, unmarkedInFlight = false;
    };
    const auto seen = PlayWave<Seen>(98601, [](BattleSetup& s, Seen& w) {
        ++w.frame;
        const auto bakus = Standing<EnemyBakuController>(s);
        const bool deck = s.Do([&] {
            const auto* bullets = s.world().FindOptional<Ovani::BattlePorts::IEnemyBullets>();
            return bullets && bullets->IsExistAttackDeckHp();
        });
        const bool saucers = !bakus.empty() && bakus.front()->IsState(Ovani::ObjectState::Attack);
        if (w.deckFlying && !deck) w.deckEnded = w.frame;
        if (w.saucersFlying && !saucers) w.saucersEnded = w.frame;
        w.deckFlying = deck;
        w.saucersFlying = saucers;
        w.overlapped = w.overlapped || (deck && saucers);
        if (!deck && !saucers) return;
        const Sub sub = s.director->enemyAttack->subState();
        w.turnWentOnInFlight = w.turnWentOnInFlight || (sub != Sub::AttackWait && sub != Sub::TurnAttackEndWait);
        w.unmarkedInFlight = w.unmarkedInFlight || !s.Do([&] { return s.standIns->enemies->IsProcessingTurnSkill(); });
    });
    for (const Seen& w : seen) {
        // Both flew at once and ended apart: one shared mark would have let the turn go on early.
        EXPECT_TRUE(w.overlapped);
        ASSERT_GT(w.deckEnded, 0);
        ASSERT_GT(w.saucersEnded, 0);
        EXPECT_NE(w.deckEnded, w.saucersEnded);
        EXPECT_FALSE(w.turnWentOnInFlight);
        EXPECT_FALSE(w.unmarkedInFlight);
    }
}

// Wave 98602: the saucer shot and the tea-cup summon are of one priority and both play in the
// baku's attack state. The summon waits for the shot rather than taking the state over: both play
// whole, one after the other, each ends its own mark as it ends, and the enemy turn goes on once
// both are done, well before it would give up on a mark left held.
TEST(BakuSkillsRoom, TwoSkillsOfOnePriorityPlayOneAfterTheOtherEachEndingItsOwnMark) {
    using Ovani::Battle::TurnSkillMark;
    using Sub = Ovani::EnemyAttackSubState;
    struct Seen {
        long long frame = 0, shotEnded = -1, summonStarted = -1, endWait = 0, longestEndWait = 0, timeOut = 0;
        std::set<int32_t> saucerPowers;
        size_t cups = 0;
        bool markHeldIdle = false, summonDuringShot = false;
    };
    const auto seen = PlayWave<Seen>(98602, [](BattleSetup& s, Seen& w) {
        ++w.frame;
        const Sub sub = s.director->enemyAttack->subState();
        w.timeOut = static_cast<long long>(s.director->enemyAttack->processingTurnSkillTimeOut / kFrame);
        w.endWait = sub == Sub::TurnAttackEndWait ? w.endWait + 1 : 0;
        w.longestEndWait = std::max(w.longestEndWait, w.endWait);
        for (EnemyBakuSaucerController* saucer : Standing<EnemyBakuSaucerController>(s)) {
            if (saucer->IsState(Ovani::ObjectState::Attack)) w.saucerPowers.insert(saucer->power);
        }
        w.cups = std::max(w.cups, Standing<Ovani::Battle::EnemyBakuTeaCupController>(s).size());
        const auto bakus = Standing<EnemyBakuController>(s);
        if (bakus.empty()) return;
        const EnemyBakuController& baku = *bakus.front();
        const bool shooting = baku.saucerShotState != EnemyBakuController::SaucerShotState::None;
        const bool summoning = baku.summonTeaCupState != EnemyBakuController::SummonTeaCupState::None;
        if (shooting) w.shotEnded = -1;
        if (!shooting && w.shotEnded < 0 && !w.saucerPowers.empty()) w.shotEnded = w.frame;
        if (summoning && w.summonStarted < 0) w.summonStarted = w.frame;
        w.summonDuringShot = w.summonDuringShot || (shooting && summoning);
        const bool idle = !baku.IsState(Ovani::ObjectState::Attack) && baku.QueuedAttackCount() == 0;
        const bool marked = baku.turnSkillMarks.Has(TurnSkillMark::BakuSaucerShot) || baku.turnSkillMarks.Has(TurnSkillMark::BakuSummonTeaCup);
        w.markHeldIdle = w.markHeldIdle || (idle && marked);
    });
    for (const Seen& w : seen) {
        // Both saucers flew at half the attack of 100, and the summon brought the cup on.
        EXPECT_EQ(w.saucerPowers, std::set<int32_t>{50});
        EXPECT_EQ(w.cups, 1u);
        ASSERT_GT(w.shotEnded, 0);
        ASSERT_GT(w.summonStarted, 0);
        EXPECT_GE(w.summonStarted, w.shotEnded);
        EXPECT_FALSE(w.summonDuringShot);
        EXPECT_FALSE(w.markHeldIdle);
        // The turn waited for the two skills, not for a mark left held until the time-out.
        EXPECT_LT(w.longestEndWait, w.timeOut / 2);
    }
}

TEST(BakuSkillsRoom, TheTeaCupSummonTakesThePlaceholderOffAndBringsItsCupOnBothWorlds) {
    using Ovani::Battle::EnemyBakuTeaCupController;
    BattleRoom room;
    // Wave 98501: group 1 is a plain group, the placeholder its top formation and the cup its next.
    StartAtFirstServe(room, kQuest, 98501);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleSetup& alice = room.battle(0);
    ASSERT_TRUE(room.Until([&] { return alice.Do([&] { return FirstEnemy<EnemyBakuController>(alice) != nullptr; }); }, 60));
    SendEnemyTurnAction(alice, 98512, alice.Do([&] { return FirstEnemy<EnemyBakuController>(alice)->guid().ToString(); }),
                        std::vector<int32_t>{1});
    const auto cups = [](BattleSetup& s) {
        return s.Do([&] {
            std::vector<EnemyBakuTeaCupController*> out;
            for (EnemyBaseController* e : Ovani::Battle::EnemyManager::Of(s.world())->Lists()) {
                auto* cup = dynamic_cast<EnemyBakuTeaCupController*>(e);
                if (cup && !cup->IsDown() && !cup->IsDisAppeared() && cup->enemyGroupIndex() == 1) out.push_back(cup);
            }
            return out;
        });
    };
    // As the hat comes down the turn player takes the placeholder off (1060); its group moves on.
    ASSERT_TRUE(room.Until([&] { return cups(room.battle(0)).size() == 1 && cups(room.battle(1)).size() == 1; }, 600))
        << cups(room.battle(0)).size() << " / " << cups(room.battle(1)).size();
    ASSERT_TRUE(room.Until([&] { return !Paused(alice) && !alice.Do([&] { return alice.standIns->enemies->IsProcessingTurnSkill(); }) &&
                                        !room.battle(1).Do([&] { return room.battle(1).standIns->enemies->IsProcessingTurnSkill(); }); }, 600));
    for (size_t i = 0; i < 2; ++i) {
        BattleSetup& s = room.battle(i);
        EXPECT_EQ(cups(s).size(), 1u) << "seat " << i;
        s.Do([&] {
            auto* formations = dynamic_cast<Ovani::Battle::EnemyPositionManager*>(Ovani::Battle::EnemyManager::Of(s.world())->positions());
            ASSERT_NE(formations, nullptr);
            EXPECT_EQ(formations->GetEnemyPositonGroup(1)->RootIndex(), 1) << "seat " << i;
        });
    }
    EXPECT_EQ(ObjectTable(room.battle(1)), ObjectTable(alice));
}

TEST(BakuSkillsRoom, PresentBoxesChargeTheirTreeWithoutPausingThePlay) {
    struct Seen {
        size_t charges = 0, landed = 0;
        int32_t gauge = 0;
        bool pausedInFlight = false, healing = false;
    };
    const auto seen = PlayWave<Seen>(98001, [](BattleSetup& s, Seen& w) {
        const auto made = s.standIns->effects->Of(kChargeBullet);
        w.charges = made.size();
        w.landed = static_cast<size_t>(std::count_if(made.begin(), made.end(), [](const auto* e) { return e->destroyed && e->moves > 10; }));
        const bool flying = std::any_of(made.begin(), made.end(), [](const auto* e) { return !e->destroyed; });
        // A full gauge starts the tree's heal, which holds the field paused by itself until it
        // has emptied the gauge and ended; a charge flying meanwhile is not why.
        int32_t gaugeNow = 0;
        for (const EnemyXmasTreeController* tree : Standing<EnemyXmasTreeController>(s)) gaugeNow = std::max(gaugeNow, tree->gaugeValue);
        w.gauge = std::max(w.gauge, gaugeNow);
        const bool paused = Paused(s);
        if (gaugeNow >= 100000) w.healing = true;
        if (!paused && gaugeNow < 100000) w.healing = false;
        w.pausedInFlight = w.pausedInFlight || (flying && !w.healing && paused);
    });
    for (const Seen& w : seen) {
        // Each charge flew its arc and was given back; the play went on meanwhile.
        EXPECT_GE(w.charges, 2u);
        EXPECT_EQ(w.landed, w.charges);
        EXPECT_FALSE(w.pausedInFlight);
        // 40000 a charge: the gauge filled.
        EXPECT_GE(w.gauge, 80000);
    }
    EXPECT_EQ(seen[1].charges, seen[0].charges);
}

TEST(BakuSkillsRoom, TheTreeHealsWhileTheFieldStaysPausedAndEmptiesItsGauge) {
    struct Seen {
        size_t heals = 0;
        std::set<int32_t> lifeGains;
        bool healingUnpaused = false, gaugeEmptied = false;
        int32_t life = -1;
    };
    const auto seen = PlayWave<Seen>(98001, [](BattleSetup& s, Seen& w) {
        const auto starFalls = s.standIns->effects->Of(kStarFall);
        w.heals = starFalls.size();
        const bool paused = Paused(s);
        for (const auto* e : starFalls) w.healingUnpaused = w.healingUnpaused || (!e->destroyed && !paused);
        for (const EnemyXmasTreeController* tree : Standing<EnemyXmasTreeController>(s)) {
            if (w.life >= 0 && tree->life > w.life) w.lifeGains.insert(tree->life - w.life);
            w.life = tree->life;
            w.gaugeEmptied = w.gaugeEmptied || (w.heals > 0 && tree->gaugeValue == 0);
        }
    });
    for (const Seen& w : seen) {
        EXPECT_GE(w.heals, 1u);
        // Param1 2500 of a life of 300: 2.5 % taken as 2 %, up to the full life.
        for (int32_t gain : w.lifeGains) EXPECT_LE(gain, 6);
        EXPECT_FALSE(w.healingUnpaused);
        EXPECT_TRUE(w.gaugeEmptied);
    }
    EXPECT_EQ(seen[1].heals, seen[0].heals);
}

TEST(XmasTreeHeal, TheAmountIsWholePercentsOfTheMaximumSaturated) {
    struct Case {
        int32_t rate, maxLife, amount;
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    for (const Case& c : {Case{2500, 300, 6}, Case{999, 300, 0}, Case{1000, 300, 3}, Case{100000, 7, 7}, Case{kMax, kMax, kMax},
                          Case{-5000, 300, 0}}) {
        EXPECT_EQ(EnemyXmasTreeController::HealAmount(c.rate, c.maxLife), c.amount) << c.rate << " of " << c.maxLife;
    }
}

}  // namespace
}  // namespace battle_test
