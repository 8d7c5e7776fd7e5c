// The formation group and its manager on small waves of fake enemies: random appearance and its
// seeded shuffle, the shuffle mode's one pick per group, going back, top loops, boss carry-over,
// eliminations, the wave-clear flags, the room's sync and the resume record.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <tuple>
#include <vector>

#include "FormationFakes.h"
#include "battle/enemy/EnemyGroupOperations.h"
#include "engine/core/World.h"
#include "engine/json/JsonUtility.h"
#include "engine/math/Random.h"
#include "serialization/MessagePackSerializer.h"
#include "serialization/PythonMsgpack.h"
#include "serialization/resolvers/GeneratedResolver.h"

namespace formation_test {
namespace {

class FormationTest : public ::testing::Test {
protected:
    Engine::World world;
    Engine::World::Scope scope{world};
    void SetUp() override { Engine::Random::Current().InitState(77); }
};

std::vector<int32_t> OrderOf(const EnemyPositionGroup& g, int32_t root = 0) {
    std::vector<int32_t> out;
    for (const auto& r : g.Root(root)->order) out.push_back(r.index);
    return out;
}

// The first seed whose first draw in [0, 20) is `n`.
int SeedDrawing(int n) {
    for (int seed = 0;; ++seed) {
        Engine::Random r(seed);
        if (r.Range(0, 20) == n) return seed;
    }
}

TEST_F(FormationTest, ShuffleSwapsOneFewerTimesThanItsFirstDrawAndKeepsTheSharedSequence) {
    for (int n : {0, 1, 19}) {
        Formations f(Wave({Group(0, {Formation(5, 1)})}));
        const int seed = SeedDrawing(n);
        Engine::Random expectedShared = Engine::Random::Current();
        FakeEnemy first(0, 0);
        first.seed = seed;
        f.manager.AddEnemyGroup(0, first);
        std::vector<int32_t> expected{0, 1, 2, 3, 4};
        Engine::Random replay(seed);
        replay.Range(0, 20);
        for (int i = 0; i < n - 1; ++i) {
            const int b = replay.Range(0, 5), c = replay.Range(0, 5);
            std::swap(expected[static_cast<size_t>(b)], expected[static_cast<size_t>(c)]);
        }
        EXPECT_EQ(OrderOf(f.group(0)), expected) << "first draw " << n;
        if (n < 2) {
            EXPECT_EQ(OrderOf(f.group(0)), (std::vector<int32_t>{0, 1, 2, 3, 4}));
        }
        // The enemy keeps its seed, and the world's next draw is the one it would have been.
        EXPECT_EQ(first.seed, seed);
        EXPECT_EQ(Engine::Random::Current().NextUInt(), expectedShared.NextUInt());
    }
}

TEST_F(FormationTest, AWindowOfTwoAtFourShowsFourAndZeroThenMovesToOne) {
    auto root = Formation(5, 2);
    root.RandomIndexArray = std::vector<Table::EnemyPositionRoot::RandomIndexParam>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    root.EnemyRandomAppearIndex = 4;
    Formations f(Wave({Group(0, {root})}));
    auto enemies = f.Spawn(0, 5);
    std::vector<int32_t> shown;
    for (const auto& e : enemies) {
        EXPECT_TRUE(e->randomEntry);
        if (e->randomDispOk) shown.push_back(e->rootDataIndex_);
        EXPECT_EQ(e->vanishing, !e->randomDispOk);
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(f.group(0).Root(0)->randomAppearIndex, 1);
}

TEST_F(FormationTest, ShuffleGroupsSharingOneOrderEachShowADifferentCandidate) {
    std::vector<Table::EnemyPositionTableEntity> groups;
    for (int32_t g = 0; g < 3; ++g) {
        auto e = Group(g, {Formation(3, 1, true)});
        e.IsRootTopShuffle = true;
        groups.push_back(e);
    }
    Formations f(Wave(groups));
    std::vector<int32_t> picks;
    for (int32_t g = 0; g < 3; ++g) {
        auto enemies = f.Spawn(g, 3);
        for (auto& e : enemies) {
            if (e->randomDispOk) picks.push_back(e->rootDataIndex_);
        }
        EXPECT_EQ(OrderOf(f.group(g)), OrderOf(f.group(0))) << "group " << g << " copies the first order";
    }
    ASSERT_EQ(picks.size(), 3u);
    std::sort(picks.begin(), picks.end());
    EXPECT_EQ(picks, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(FormationTest, AClearedFormationWaitsThenTheTurnPlayerSpawnsTheNextAndTheLastFinishes) {
    auto entity = Group(0, {Formation(2), Formation(1)});
    entity.FormationChangeTime = 0.5f;
    Formations f(Wave({entity}, WaveClearConditions::Invalid));
    f.manager.host.frameDeltaTime = [] { return 0.25f; };
    auto first = f.Spawn(0, 2);
    f.manager.UpdateEnemyPosition(0.25f);
    EXPECT_EQ(f.group(0).State(), EnemyPositionGroupStateID::Appear);
    for (auto& e : first) e->Kill();
    f.manager.UpdateEnemyPosition(0.25f);
    EXPECT_EQ(f.group(0).State(), EnemyPositionGroupStateID::Wait);
    EXPECT_EQ(f.group(0).RootIndex(), 1);
    f.manager.UpdateEnemyPosition(0.25f);
    EXPECT_TRUE(f.spawned.empty());
    f.manager.UpdateEnemyPosition(0.25f);
    EXPECT_EQ(f.spawned, (std::vector<int32_t>{0}));
    auto second = f.Spawn(0, 1);
    EXPECT_EQ(second[0]->root, 1);
    second[0]->Kill();
    f.manager.UpdateEnemyPosition(0.25f);
    EXPECT_TRUE(f.group(0).IsFinish());
    // A client without the turn never advances the groups.
    Formations other(Wave({entity}, WaveClearConditions::Invalid));
    other.myTurn = false;
    auto theirs = other.Spawn(0, 2);
    for (auto& e : theirs) e->Kill();
    other.manager.UpdateEnemyPosition(0.25f);
    EXPECT_EQ(other.group(0).RootIndex(), 0);
    EXPECT_TRUE(other.syncs.empty());
}

// The next wave's spawn records are written over the last wave's: what a manager shows after a
// larger, then a smaller, then a larger wave is what a fresh manager builds for each.
TEST_F(FormationTest, EachWavesSpawnRecordsAreThoseOfAFreshManagerWhateverCameBefore) {
    const auto formation = [](int candidates, uint32_t parameter, std::optional<std::vector<uint32_t>> obstacles, bool boss,
                              bool moves) {
        Table::EnemyPositionRoot root = Formation(candidates);
        root.ObjectIDInfo->EnemyParameterTableID = parameter;
        root.ObjectIDInfo->EnemyObstacleTableIDArray = std::move(obstacles);
        root.ObjectIDInfo->IsBoss = boss;
        root.ChildOffsetPosition = Engine::Vector3(0.0f, static_cast<float>(parameter), 0.0f);
        if (moves) (*root.EnemyObjectParams)[0].MoveParamItemValue = Table::MoveParamItem{};
        return root;
    };
    const std::vector<Table::WaveItem> waves = {
        Wave({Group(0, {formation(3, 11, std::vector<uint32_t>{1, 2, 3, 4}, true, true), formation(2, 12, {}, false, false)}),
              Group(1, {formation(4, 13, std::vector<uint32_t>{9}, false, true)})}),
        Wave({Group(5, {formation(1, 21, {}, false, false)}), Group(6, {formation(2, 22, std::vector<uint32_t>{}, true, false)})}),
        Wave({Group(2, {formation(5, 31, std::vector<uint32_t>{7, 8}, false, false), formation(3, 32, {}, true, true)})}),
    };
    EnemyPositionManager reused;
    for (size_t w = 0; w < waves.size(); ++w) {
        reused.SetupEnemyPosition(waves[w]);
        EnemyPositionManager fresh;
        fresh.SetupEnemyPosition(waves[w]);
        ASSERT_EQ(reused.appearSlots.size(), fresh.appearSlots.size()) << "wave " << w;
        for (size_t i = 0; i < fresh.appearSlots.size(); ++i) {
            const EnemyPositionInfo &a = reused.appearSlots[i], &b = fresh.appearSlots[i];
            SCOPED_TRACE(testing::Message() << "wave " << w << " slot " << i);
            EXPECT_EQ(a.info->EnemyParameterTableID, b.info->EnemyParameterTableID);
            EXPECT_EQ(a.info->EnemyObstacleTableIDArray, b.info->EnemyObstacleTableIDArray);
            EXPECT_EQ(a.info->IsBoss, b.info->IsBoss);
            EXPECT_EQ(a.kind, b.kind);
            EXPECT_EQ(a.position, b.position);
            EXPECT_EQ(a.rotation, b.rotation);
            EXPECT_EQ(std::tie(a.group, a.root, a.slot), std::tie(b.group, b.root, b.slot));
            EXPECT_EQ(a.isSilkHat, b.isSilkHat);
            EXPECT_EQ(a.childOffset, b.childOffset);
            EXPECT_EQ(a.moveParamItem != nullptr, b.moveParamItem != nullptr);
        }
        EXPECT_EQ(reused.GetEnemyPositionInfo().size(), fresh.GetEnemyPositionInfo().size());
    }
}

// The groups keep what they need of their table entries, the random orders and window starts
// they write included: the wave they were set up from may change after the set-up, and the wave
// set up again starts from its table's own orders and windows, not from what the groups wrote.
TEST_F(FormationTest, TheGroupsKeepTheirOwnFormationsAndASetUpAgainStartsFromTheTable) {
    auto picked = Formation(5, 2);
    picked.EnemyRandomAppearIndex = 1;
    Table::WaveItem wave = Wave({Group(0, {picked, Formation(3)}), Group(1, {Formation(4, 1)})});
    const Table::WaveItem kept = wave;
    Formations f(wave), reference(kept);
    wave = Wave({Group(7, {Formation(1)})});
    const auto shownOf = [](const std::vector<std::unique_ptr<FakeEnemy>>& enemies) {
        std::vector<int32_t> shown;
        for (const auto& e : enemies) {
            if (e->randomDispOk) shown.push_back(e->rootDataIndex_);
        }
        return shown;
    };
    for (int32_t g : {0, 1}) {
        const int count = g == 0 ? 5 : 4;
        EXPECT_EQ(shownOf(f.Spawn(g, count)), shownOf(reference.Spawn(g, count))) << "group " << g;
    }
    EXPECT_EQ(f.manager.DigestText(), reference.manager.DigestText());
    EXPECT_EQ(OrderOf(f.group(0)).size(), 5u);
    EXPECT_EQ(f.group(0).Root(0)->randomAppearIndex, 3);
    EXPECT_EQ(f.group(0).FormationCount(), 2);
    EXPECT_EQ(f.manager.appearSlots.size(), 12u);

    f.manager.SetupEnemyPosition(kept);
    EXPECT_TRUE(OrderOf(f.group(0)).empty());
    EXPECT_EQ(f.group(0).Root(0)->randomAppearIndex, 1);
    EXPECT_TRUE(OrderOf(f.group(1)).empty());
    Formations fresh(kept);
    EXPECT_EQ(f.manager.DigestText(), fresh.manager.DigestText());
}

TEST_F(FormationTest, RootBackIsRefusedAtTheFirstFormationAndDuringAChangeAndKeepsWatching) {
    auto entity = Group(0, {Formation(1), Formation(1)});
    entity.IsGoBack = true;
    entity.FormationChangeTime = 0.0f;
    Formations f(Wave({entity}, WaveClearConditions::Invalid));
    auto first = f.Spawn(0, 1);
    f.group(0).RootBack();
    EXPECT_EQ(f.group(0).RootIndex(), 0);
    EXPECT_TRUE(f.group(0).IsAppearing()) << "a refused step back keeps watching the formation";
    first[0]->Kill();
    f.manager.UpdateEnemyPosition(0.1f);  // cleared: waits
    f.manager.UpdateEnemyPosition(0.1f);  // the wait of 0 ends: spawn
    auto second = f.Spawn(0, 1);
    f.group(0).RootBack();
    EXPECT_EQ(f.group(0).RootIndex(), 0);
    EXPECT_TRUE(f.group(0).ChangeFrame);
    EXPECT_EQ(second[0]->removes, 1) << "the later formation leaves for good";
    EXPECT_EQ(first[0]->appears, 1);
    EXPECT_TRUE(f.syncs.back().isRootBack);
    EXPECT_EQ(f.syncs.back().rootIndex, 1) << "the sync carries the indices before the step back";
    // A second step back while the change lasts is refused.
    const size_t syncs = f.syncs.size();
    f.group(0).RootBack();
    EXPECT_EQ(f.syncs.size(), syncs);
    EXPECT_TRUE(f.group(0).IsAppearing());
}

TEST_F(FormationTest, AGoBackBossCarriesItsLifeAndItsDeathEndsTheGroup) {
    auto entity = Group(0, {Formation(1), Formation(1), Formation(1)});
    entity.IsGoBack = true;
    entity.FormationChangeTime = 0.0f;
    auto wave = Wave({entity}, WaveClearConditions::BossDead);
    wave.BossObjectID = ObjectID{216};
    wave.GroupIndexes = std::vector<int32_t>{0};
    Formations f(wave);
    auto boss = f.Spawn(0, 1, 900, ObjectID{216});
    EXPECT_EQ(f.group(0).BossHPBackup, 900);
    boss[0]->life = 400;
    boss[0]->disappeared = true;  // it leaves for the next formation alive
    f.manager.UpdateEnemyPosition(0.1f);
    f.manager.UpdateEnemyPosition(0.1f);
    auto next = f.Spawn(0, 1, 900, ObjectID{216});
    EXPECT_EQ(next[0]->appearLife, 400) << "the boss comes back with the life it left with";
    next[0]->Kill();
    f.manager.UpdateEnemyPosition(0.1f);
    EXPECT_TRUE(f.group(0).IsFinish()) << "a boss killed in formation 1 of 3 ends the group";
    EXPECT_EQ(f.waveIndexUpdates, 1);
}

TEST_F(FormationTest, ATopLoopWithoutATopTimeFinishesLikeAPlainGroup) {
    auto entity = Group(0, {Formation(1), Formation(1)});
    entity.IsRootTopLoop = true;
    entity.FormationChangeTime = 0.0f;
    Formations f(Wave({entity}, WaveClearConditions::Invalid));
    f.SpawnKept(0, 1)->Kill();
    f.manager.UpdateEnemyPosition(0.1f);
    f.manager.UpdateEnemyPosition(0.1f);
    f.SpawnKept(0, 1)->Kill();
    f.manager.UpdateEnemyPosition(0.1f);
    EXPECT_TRUE(f.group(0).IsFinish());
    // With a top time, the formation after the last is the first again.
    entity.RootTopChangeTime = 0.5f;
    Formations looped(Wave({entity}, WaveClearConditions::Invalid));
    looped.SpawnKept(0, 1)->Kill();
    looped.manager.UpdateEnemyPosition(0.1f);
    looped.manager.UpdateEnemyPosition(0.1f);
    looped.SpawnKept(0, 1)->Kill();
    looped.manager.UpdateEnemyPosition(0.1f);
    EXPECT_FALSE(looped.group(0).IsFinish());
    EXPECT_EQ(looped.group(0).RootIndex(), 0);
    EXPECT_EQ(looped.group(0).RealCurentRootIndex, 2);
}

TEST_F(FormationTest, ClearFlagsOfTheWaveConditions) {
    // A boss-dead wave without clear-target groups ends updating at its first group.
    auto bossDead = Wave({Group(0, {Formation(1)}), Group(1, {Formation(1)})}, WaveClearConditions::BossDead);
    Formations f(bossDead);
    f.manager.UpdateEnemyPosition(0.1f);
    EXPECT_EQ(f.waveIndexUpdates, 1);
    EXPECT_FALSE(f.manager.IsUpdate());
    // An all-dead wave ends updating after one pass even when no group is finished.
    Formations all(Wave({Group(0, {Formation(1)})}, WaveClearConditions::AllDead));
    all.SpawnKept(0, 1);
    all.manager.UpdateEnemyPosition(0.1f);
    EXPECT_EQ(all.waveIndexUpdates, 1);
    EXPECT_FALSE(all.group(0).IsFinish());
    all.manager.UpdateEnemyPosition(0.1f);
    EXPECT_EQ(all.waveIndexUpdates, 1);
    // An empty table: no groups, all dead, no spawn data.
    Formations empty(Wave({}));
    EXPECT_TRUE(empty.manager.IsAllDead());
    EXPECT_TRUE(empty.manager.GetEnemyPositionInfo().empty());
    // Dead groups are a set.
    f.manager.AddDeadGroupIndexes(1);
    f.manager.AddDeadGroupIndexes(1);
    f.manager.RemoveDeadGroupIndexes(5);
    EXPECT_THAT(f.manager.DeadGroupIndexes(), testing::ElementsAre(1));
    EXPECT_FALSE(f.manager.IsAllDead());
}

TEST_F(FormationTest, EliminationsCountTheirBudgetAndEmitEffectsOnlyWhenSomethingLeft) {
    std::vector<Table::EnemyPositionTableEntity> groups;
    for (int32_t g = 0; g < 3; ++g) groups.push_back(Group(g, {Formation(2), Formation(1)}));
    struct Case {
        int32_t count;
        int eligible;
        int32_t eliminated;
    };
    for (const Case& c : {Case{0, 3, 1}, Case{1, 3, 1}, Case{3, 2, 2}, Case{3, 0, 0}}) {
        Formations f(Wave(groups));
        std::vector<std::unique_ptr<FakeEnemy>> enemies;
        for (int32_t g = 0; g < 3; ++g) {
            for (auto& e : f.Spawn(g, 2)) {
                if (g >= c.eligible) e->disappeared = true;  // nothing left to remove
                enemies.push_back(std::move(e));
            }
        }
        FakeEnemy boss(9, 0);
        boss.bossGauge = true;
        EnemyGroupOperations ops(f.manager);
        ops.bossGaugeOwner = [&]() -> IFormationEnemy* { return &boss; };
        int effects = 0;
        ops.emitReviveEffect = [&](IFormationEnemy& owner, const Engine::Vector3&) {
            EXPECT_EQ(&owner, &boss);
            ++effects;
        };
        EnemyEliminationMultiParam p;
        p.targetGroupIndices = std::vector<int32_t>{0, 1, 2};
        p.eliminationCount = c.count;
        p.isAfterRemove = true;
        p.isReviveEffect = true;
        p.randSeed = 1234;
        EXPECT_EQ(ops.ReviveEliminationMultiGroup(p, true), c.eliminated) << "count " << c.count << " eligible " << c.eligible;
        EXPECT_EQ(effects, c.eliminated * 2) << "one effect towards each member of an eliminated group";
    }
    // A group past its first formation is not eliminated from the top.
    auto deep = Group(0, {Formation(1), Formation(1), Formation(1)});
    deep.FormationChangeTime = 0.0f;
    Formations f(Wave({deep}, WaveClearConditions::Invalid));
    f.SpawnKept(0, 1)->Kill();
    f.manager.UpdateEnemyPosition(0.1f);
    f.manager.UpdateEnemyPosition(0.1f);
    f.SpawnKept(0, 1)->Kill();
    f.manager.UpdateEnemyPosition(0.1f);
    f.manager.UpdateEnemyPosition(0.1f);
    auto third = f.Spawn(0, 1);
    ASSERT_EQ(f.group(0).RootIndex(), 2);
    EXPECT_FALSE(f.group(0).EliminateTopAll(true));
    EXPECT_FALSE(third[0]->disappeared);
}

// A top formation taken off the field (a placeholder its nuts or its cup wait under) leaves its
// enemies waiting off the field with their life. A plain group moves on to its next formation at
// once and finishes after its last, whatever still waits; a group of one formation keeps waiting
// for a revive, so its wave does not clear meanwhile.
TEST_F(FormationTest, ATopEliminationBringsOnAPlainGroupsNextFormationAndALoneFormationWaitsForItsRevive) {
    struct Case {
        const char* name;
        std::vector<Table::EnemyPositionRoot> formations;
        bool goBack;
    };
    for (const Case& c : {Case{"plain, placeholder and two nuts", {Formation(1), Formation(2)}, false},
                          Case{"go-back, placeholder and two nuts", {Formation(1), Formation(2)}, true},
                          Case{"plain, one formation", {Formation(1)}, false}}) {
        SCOPED_TRACE(c.name);
        auto entity = Group(0, c.formations);
        entity.IsGoBack = c.goBack;
        entity.FormationChangeTime = 0.0f;
        Formations f(Wave({entity}, WaveClearConditions::Invalid));
        auto placeholder = f.Spawn(0, 1);
        f.manager.UpdateEnemyPosition(0.1f);
        EnemyGroupOperations ops(f.manager);
        EnemyEliminationMultiParam p;
        p.targetGroupIndices = std::vector<int32_t>{0};
        p.eliminationCount = 1;
        p.isAfterRemove = false;
        p.randSeed = 7;
        ASSERT_EQ(ops.ReviveEliminationMultiGroup(p, true), 1);
        ASSERT_TRUE(placeholder[0]->disappeared);
        ASSERT_GT(placeholder[0]->life, 0);
        for (int i = 0; i < 3; ++i) f.manager.UpdateEnemyPosition(0.1f);
        if (c.formations.size() == 1) {
            // Nothing follows: the eliminated enemy holds the formation until it is revived.
            EXPECT_TRUE(f.spawned.empty());
            EXPECT_FALSE(f.group(0).IsFinish());
            EXPECT_EQ(f.group(0).State(), EnemyPositionGroupStateID::Appear);
            f.group(0).ReviveAll();
            EXPECT_FALSE(placeholder[0]->disappeared);
            placeholder[0]->Kill();
            f.manager.UpdateEnemyPosition(0.1f);
            EXPECT_TRUE(f.group(0).IsFinish());
            continue;
        }
        EXPECT_EQ(f.spawned, (std::vector<int32_t>{0}));
        EXPECT_EQ(f.group(0).RootIndex(), 1);
        auto nuts = f.Spawn(0, 2);
        EXPECT_EQ(nuts[0]->root, 1);
        f.manager.UpdateEnemyPosition(0.1f);
        EXPECT_FALSE(f.group(0).IsFinish());
        for (auto& nut : nuts) nut->Kill();
        f.manager.UpdateEnemyPosition(0.1f);
        // The placeholder still waits off the field with its life; the group is done all the same.
        EXPECT_TRUE(f.group(0).IsFinish());
    }
}

// The order written into a list that held another one: it is written over, not added to.
std::vector<int32_t> EliminationOrderOf(const std::vector<int32_t>& groups, int32_t seed, bool isRandom) {
    std::vector<int32_t> order{7, 7, 7, 7, 7, 7, 7, 7};
    EnemyGroupOperations::EliminationOrder(groups, seed, isRandom, order);
    return order;
}

// An enemy playing out its death (its after-death skill) took its killing blow at one place in the
// room's order and leaves that state on its own clock: an elimination leaves it to its death, and
// a multi-elimination does not spend its count on a group that holds only such an enemy.
TEST_F(FormationTest, EliminationsLeaveAnEnemyPlayingOutItsDeathAndSpendNoCountOnIt) {
    std::vector<Table::EnemyPositionTableEntity> groups;
    for (int32_t g = 0; g < 2; ++g) groups.push_back(Group(g, {Formation(1), Formation(1)}));
    const std::vector<int32_t> targets{0, 1};
    int seed = 0;
    while (EliminationOrderOf(targets, seed, true).front() != 0) ++seed;
    Formations f(Wave(groups));
    auto dying = f.Spawn(0, 1);
    dying[0]->life = 0;
    dying[0]->dying = true;
    auto standing = f.Spawn(1, 1);
    EXPECT_FALSE(f.group(0).EliminateAll(false));
    EXPECT_FALSE(f.group(0).EliminateTopAll(true));
    EnemyGroupOperations ops(f.manager);
    EnemyEliminationMultiParam p;
    p.targetGroupIndices = targets;
    p.eliminationCount = 1;
    p.randSeed = seed;
    EXPECT_EQ(ops.ReviveEliminationMultiGroup(p, true), 1);
    EXPECT_TRUE(standing[0]->disappeared) << "the count went to the dying enemy's group";
    EXPECT_FALSE(dying[0]->disappeared);
    EXPECT_EQ(dying[0]->markerRemoves, 0);
    EXPECT_EQ(dying[0]->removes, 0);
}

TEST_F(FormationTest, OneSeedGivesOneEliminationOrderAndLeavesTheNextSharedDraw) {
    const std::vector<int32_t> groups{0, 1, 2, 3, 4, 5};
    Engine::Random before = Engine::Random::Current();
    const auto a = EliminationOrderOf(groups, 99, true);
    const auto b = EliminationOrderOf(groups, 99, true);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), groups.begin()));
    EXPECT_EQ(Engine::Random::Current().NextUInt(), before.NextUInt());
    EXPECT_EQ(EliminationOrderOf(groups, 99, false), groups);
    EXPECT_EQ(EliminationOrderOf({}, 99, true), std::vector<int32_t>{});
}

// Every client loops a spent group itself, on its own clock after the enemy skill reached it, so
// the turn player's sync of its loop may come before another client's loop or after it: either
// way that client brings its first formation back and ends as the turn player did.
TEST_F(FormationTest, ATopLoopsSyncLeavesTheOtherClientsOwnLoopToRun) {
    auto entity = Group(0, {Formation(1), Formation(1)});
    entity.IsRootTopLoop = true;
    entity.FormationChangeTime = 0.0f;
    for (const bool syncFirst : {true, false}) {
        SCOPED_TRACE(syncFirst ? "the sync first" : "the receiver's loop first");
        Formations sender(Wave({entity}, WaveClearConditions::Invalid));
        Formations receiver(Wave({entity}, WaveClearConditions::Invalid));
        receiver.myTurn = false;
        const auto take = [&] {
            for (const auto& p : sender.syncs) receiver.group(0).OnSyncEnemyPositionGroup(p);
            sender.syncs.clear();
        };
        // Both spend the group: its two formations fall, the receiver following the sender's syncs.
        FakeEnemy* first = sender.SpawnKept(0, 1);
        FakeEnemy* firstThere = receiver.SpawnKept(0, 1);
        take();
        first->Kill();
        firstThere->Kill();
        sender.manager.UpdateEnemyPosition(0.1f);
        sender.manager.UpdateEnemyPosition(0.1f);
        take();
        FakeEnemy* second = sender.SpawnKept(0, 1);
        FakeEnemy* secondThere = receiver.SpawnKept(0, 1);
        second->Kill();
        secondThere->Kill();
        sender.manager.UpdateEnemyPosition(0.1f);
        take();
        ASSERT_TRUE(receiver.group(0).IsFinish());
        sender.group(0).RootTopLoop();
        ASSERT_EQ(first->appears, 1);
        if (syncFirst) take();
        receiver.group(0).RootTopLoop();
        take();
        EXPECT_EQ(firstThere->appears, 1) << "the receiver's first formation comes back";
        EXPECT_EQ(secondThere->removes, 1);
        EXPECT_EQ(receiver.group(0).RootIndex(), 0);
        EXPECT_FALSE(receiver.group(0).IsFinish());
        EXPECT_EQ(receiver.group(0).DigestText(), sender.group(0).DigestText());
    }
}

TEST_F(FormationTest, ARoomSyncIsCheckedAgainstTheFormationsAndThenTakenOver) {
    auto root = Formation(3, 1);
    Formations sender(Wave({Group(0, {root, Formation(2)})}));
    Formations receiver(Wave({Group(0, {root, Formation(2)})}));
    receiver.myTurn = false;
    auto enemy = std::make_unique<FakeEnemy>(0, 0);
    enemy->seed = 5;
    sender.manager.AddEnemyGroup(0, *enemy);
    ASSERT_FALSE(sender.syncs.empty());
    const auto sync = sender.syncs.back();
    // Every client registers the created enemy; then it takes over the turn player's state.
    FakeEnemy mirror(0, 0);
    mirror.seed = 5;
    receiver.manager.AddEnemyGroup(0, mirror);
    EXPECT_TRUE(receiver.syncs.empty());
    EXPECT_EQ(receiver.group(0).SyncProblem(sync), "");
    receiver.group(0).OnSyncEnemyPositionGroup(sync);
    EXPECT_EQ(receiver.group(0).DigestText(), sender.group(0).DigestText());
    struct Bad {
        const char* what;
        void (*spoil)(SyncEnemyPositionGroupParameter&);
    };
    const Bad bad[] = {
        {"root", [](SyncEnemyPositionGroupParameter& p) { p.rootIndex = 7; }},
        {"negative root", [](SyncEnemyPositionGroupParameter& p) { p.currentRootIndex = -1; }},
        {"window", [](SyncEnemyPositionGroupParameter& p) { p.randomAppearIndex = 3; }},
        {"short order", [](SyncEnemyPositionGroupParameter& p) { p.randomIndices = std::vector<int32_t>{0, 1}; }},
        {"order value", [](SyncEnemyPositionGroupParameter& p) { p.randomIndices = std::vector<int32_t>{0, 1, 9}; }},
        {"entry", [](SyncEnemyPositionGroupParameter& p) { p.entryIndex = -4; }},
    };
    const std::string kept = receiver.group(0).DigestText();
    for (const Bad& b : bad) {
        auto p = sync;
        b.spoil(p);
        EXPECT_NE(receiver.group(0).SyncProblem(p), "") << b.what;
        receiver.group(0).OnSyncEnemyPositionGroup(p);
        EXPECT_EQ(receiver.group(0).DigestText(), kept) << b.what;
    }
}

// Reading the spawn records notes nothing: the resume record and the digest stay as they were.
// The whole-wave spawn's own step notes every table entry, once each and in table order, and the
// records read the same after it.
TEST_F(FormationTest, ReadingTheSpawnRecordsNotesNothingTheSpawnsStepNotesEveryEntryOnce) {
    Formations f(Wave({Group(4, {Formation(2)}), Group(7, {Formation(1), Formation(3)}), Group(9, {Formation(1)})}));
    const std::string record = Engine::JsonUtility::ToJson(f.manager.SaveInterruptedData());
    const std::string digest = f.manager.DigestText();
    const auto all = f.manager.GetEnemyPositionInfo();
    Ovani::Battle::EnemyPositionInfoList current;
    f.manager.CurrentEnemyPositionInfo(current);
    Ovani::Battle::EnemyPositionInfoList one;
    f.manager.GetEnemyPositionInfoFromGroupIndex(7, false, one);
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(current.size(), all.size());
    EXPECT_EQ(one.size(), 1u);
    // A named formation, current or not; one the group does not have is empty.
    EXPECT_EQ(f.manager.GetEnemyPositionInfoFromGroupIndexEx(7, 1).size(), 3u);
    EXPECT_TRUE(f.manager.GetEnemyPositionInfoFromGroupIndexEx(7, 2).empty());
    EXPECT_TRUE(f.manager.GetEnemyPositionInfoFromGroupIndexEx(5, 0).empty());
    EXPECT_EQ(Engine::JsonUtility::ToJson(f.manager.SaveInterruptedData()), record) << "a read leaves the record as it was";
    EXPECT_EQ(f.manager.DigestText(), digest);
    EXPECT_TRUE(f.manager.SaveInterruptedData().WaveEnemyAppearIndexEntryArray.empty());

    f.manager.EntryWaveEnemyAppearIndexes();
    f.manager.EntryWaveEnemyAppearIndexes();
    EXPECT_EQ(f.manager.SaveInterruptedData().WaveEnemyAppearIndexEntryArray, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(f.manager.DigestText(), digest);
    f.manager.CurrentEnemyPositionInfo(current);
    ASSERT_EQ(current.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(std::tie(current[i]->group, current[i]->root, current[i]->slot), std::tie(all[i].group, all[i].root, all[i].slot));
    }
}

TEST_F(FormationTest, TheResumeRecordRoundTripsAndARecordOfAnotherGroupCountStartsAfresh) {
    auto root = Formation(3, 1);
    auto wave = Wave({Group(0, {root}), Group(1, {Formation(2), Formation(1)})});
    Formations f(wave);
    auto a = f.Spawn(0, 3);
    auto b = f.Spawn(1, 2);
    f.manager.AddDeadGroupIndexes(1);
    f.manager.AddBossEnemyTotalLife(500);
    const auto saved = f.manager.SaveInterruptedData();
    const std::string line = Engine::JsonUtility::ToJson(saved);
    const auto read = Engine::JsonUtility::FromJson<BattlePorts::EnemyPositionManagerInterruptedData>(line);

    Formations resumed(wave);
    resumed.manager.IsWaitLoadInterruptedData = true;
    std::vector<IFormationEnemy*> live;
    for (auto& e : a) live.push_back(e.get());
    for (auto& e : b) live.push_back(e.get());
    EXPECT_TRUE(resumed.manager.LoadInterruptedData(read, live));
    EXPECT_FALSE(resumed.manager.IsWaitLoadInterruptedData);
    EXPECT_EQ(resumed.group(1).DigestText(), f.group(1).DigestText());
    EXPECT_EQ(OrderOf(resumed.group(0)), OrderOf(f.group(0)));
    EXPECT_EQ(resumed.group(0).EntryIndex(), 3);
    EXPECT_THAT(resumed.manager.DeadGroupIndexes(), testing::ElementsAre(1));
    EXPECT_EQ(resumed.manager.BossEnemyTotalLife(), 500);
    EXPECT_EQ(resumed.manager.GetEnemyGroupNum(0), 3);

    // Two groups loaded into three: the wave goes on with its fresh groups.
    Formations three(Wave({Group(0, {root}), Group(1, {Formation(1)}), Group(2, {Formation(1)})}));
    three.manager.IsWaitLoadInterruptedData = true;
    EXPECT_FALSE(three.manager.LoadInterruptedData(read, live));
    EXPECT_FALSE(three.manager.IsWaitLoadInterruptedData);
    EXPECT_EQ(three.manager.GetEnemyGroupNum(0), 0);
    EXPECT_TRUE(three.manager.DeadGroupIndexes().empty());
}

// A battle suspended after a random formation's candidates came on resumes it as it stood: the
// order, and the window start its last candidate moved on, so a respawn of the formation shows the
// next candidates and not the first again. A file without the window start keeps the table's.
TEST_F(FormationTest, AResumedRandomFormationKeepsItsOrderAndWindowStart) {
    auto root = Formation(3, 1);
    root.RandomIndexArray = std::vector<Table::EnemyPositionRoot::RandomIndexParam>{{2, 0}, {1, 0}, {0, 0}};
    const auto wave = Wave({Group(0, {root})});
    Formations f(wave);
    auto shown = f.Spawn(0, 3);
    ASSERT_EQ(f.group(0).Root(0)->randomAppearIndex, 1);
    const auto read = Engine::JsonUtility::FromJson<BattlePorts::EnemyPositionManagerInterruptedData>(
        Engine::JsonUtility::ToJson(f.manager.SaveInterruptedData()));
    std::vector<IFormationEnemy*> live;
    for (auto& e : shown) live.push_back(e.get());

    Formations resumed(wave);
    resumed.manager.IsWaitLoadInterruptedData = true;
    ASSERT_TRUE(resumed.manager.LoadInterruptedData(read, live));
    EXPECT_EQ(resumed.group(0).Root(0)->randomAppearIndex, 1);
    EXPECT_EQ(OrderOf(resumed.group(0)), (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(resumed.group(0).DigestText(), f.group(0).DigestText());
    // Its next spawn shows the order's second candidate, as the uninterrupted group's does.
    const auto next = resumed.Spawn(0, 3);
    const auto again = f.Spawn(0, 3);
    for (size_t i = 0; i < next.size(); ++i) {
        EXPECT_EQ(next[i]->randomDispOk, again[i]->randomDispOk) << "candidate " << i;
    }
    EXPECT_TRUE(next[1]->randomDispOk);

    // An older file, and one whose window start lies outside the formation, keep the table's.
    for (const int32_t window : {-1, 3}) {
        SCOPED_TRACE(window);
        auto old = read;
        old.GroupInterruptedDataArray[0].RandomAppearIndex = window;
        Formations plain(wave);
        plain.manager.IsWaitLoadInterruptedData = true;
        ASSERT_TRUE(plain.manager.LoadInterruptedData(old, live));
        EXPECT_EQ(plain.group(0).Root(0)->randomAppearIndex, 0);
    }
}

TEST_F(FormationTest, TheSyncOfAShuffledGroupDecodesInPythonToTheGroupsState) {
    auto root = Formation(3, 1);
    root.RandomIndexArray = std::vector<Table::EnemyPositionRoot::RandomIndexParam>{{0, 0}, {2, 0}, {1, 0}};
    auto entity = Group(0, {root});
    entity.IsRootTopShuffle = true;
    auto wave = Wave({entity});
    wave.BossObjectID = ObjectID{216};
    Formations f(wave);
    FakeEnemy boss(0, 0, 700, ObjectID{216});
    boss.seed = 11;
    EnemyTurnAttackWork work;
    work.countDownToShot = 2;
    boss.works = {work};
    f.manager.AddEnemyGroup(0, boss);
    ASSERT_FALSE(f.syncs.empty());
    const auto& sync = f.syncs.back();
    Ovani::RegisterBattleEventFormatters();
    Ovani::MessagePackResolverSetup::RegisterResolver();
    std::string order;
    for (int32_t v : OrderOf(f.group(0))) order += (order.empty() ? "int:" : ",int:") + std::to_string(v);
    const std::string decoded =
        OvaniTest::PythonDecode({Ovani::MessagePack::MessagePackSerializer::Serialize(sync)})[0];
    EXPECT_EQ(decoded.rfind("{str:groupIndex:int:0,str:rootIndex:int:0,str:rootLargestIndex:int:0,str:currentRootIndex:int:0,"
                            "str:realCurentRootIndex:int:0,str:isRootTopShuffleExec:false,",
                            0),
              0u)
        << decoded;
    EXPECT_NE(decoded.find("str:entryIndex:int:1,str:isFinish:false,str:randomAppearIndex:int:0,str:randomIndices:[" + order + "]"),
              std::string::npos)
        << decoded;
    EXPECT_NE(decoded.find("str:isRootBack:false}"), std::string::npos) << decoded;
    ASSERT_TRUE(boss.randomDispOk) << "group 0 shows the candidate at the order's first place";
    EXPECT_NE(decoded.find("str:bossHPBackup:int:700"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("str:turnAttackWorkBackup:[{str:countDownToShot:int:2"), std::string::npos) << decoded;
}

}  // namespace
}  // namespace formation_test
