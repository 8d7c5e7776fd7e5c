// The elimination family's gallery quest (9035) as the shipping client plays it in a room of two:
// the boss's three turn attacks at its first enemy turn, sent as 1050 and run by their actuators on
// both clients. Each takes the top formation of its groups off the field while they stand: the
// elimination its one group whole, the multiple elimination one of two groups in the order the
// message's seed shuffles, the general one a count drawn from the seed in 1..2. The groups taken
// off are the same on both clients, bring on their next formation, and the room passes the same
// barriers with the same digests to the win.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyGroupOperations.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "battle/skill/SkillManager.h"

namespace {

constexpr uint32_t kQuest = 9035;
constexpr int32_t kElimination = 16, kEliminationMulti = 17, kGeneralEliminationMulti = 39;

// Of the groups, those whose top formation stands on the field, and those whose top formation was
// taken off with life left (an enemy felled has none).
struct TopFormations {
    std::set<int32_t> standing, eliminated;
};

TopFormations TopsOf(Engine::World& world, const std::vector<int32_t>& groups) {
    TopFormations out;
    auto* enemies = Ovani::Battle::EnemyManager::Of(world);
    if (!enemies) return out;
    for (const Ovani::Battle::EnemyBaseController* e : enemies->Lists()) {
        const int32_t g = e->enemyGroupIndex();
        if (e->enemyRootIndex() != 0 || e->life <= 0 || std::find(groups.begin(), groups.end(), g) == groups.end()) continue;
        // Sent off the field, it leaves (then waits off it) with its life.
        const bool gone = e->IsState(Ovani::ObjectState::DisAppear) || e->IsDisAppeared();
        (gone ? out.eliminated : out.standing).insert(g);
    }
    return out;
}

TopFormations Among(const TopFormations& all, const std::vector<int32_t>& groups) {
    TopFormations out;
    for (int32_t g : groups) {
        if (all.standing.count(g)) out.standing.insert(g);
        if (all.eliminated.count(g)) out.eliminated.insert(g);
    }
    return out;
}

// One actuation of an elimination skill on one client: its seed, the order and the draw in 1..2
// that seed gives on that client, and the top formations of its groups just before and just after
// it ran.
struct Elimination {
    int32_t seed = 0;
    std::vector<int32_t> groups, order;
    int32_t draw = 0;
    TopFormations before, after;
};

TEST(EliminationGallery, TheBossTakesTheSameStandingGroupsOffOnBothClients) {
    std::vector<std::map<int32_t, std::vector<Elimination>>> seen(2);
    std::vector<TopFormations> last(2);
    std::vector<bool> hooked(2, false);
    // The groups whose next formation came on, per client.
    std::vector<std::set<int32_t>> followed(2);
    const std::vector<int32_t> targets = {1, 2, 3, 4, 5};
    const auto run = battle_test::PlayGalleryRoom(2, kQuest, {}, 36000, battle_test::GalleryScript(), [&](battle_test::BattleRoom& room, long long) {
        for (size_t i = 0; i < room.size(); ++i) {
            battle_test::BattleSetup& s = room.battle(i);
            s.Do([&] {
                auto* skills = Ovani::SkillManager::Of(s.world());
                if (!hooked[i] && skills) {
                    hooked[i] = true;
                    skills->OnActuated += [&, i, world = &s.world()](const Ovani::SkillManager::Actuated& a) {
                        if (!a.isEnemy || (a.skillID != kElimination && a.skillID != kEliminationMulti &&
                                           a.skillID != kGeneralEliminationMulti)) {
                            return;
                        }
                        Elimination e;
                        e.seed = a.param.randSeed;
                        e.groups = a.param.targetGroupIndices.value_or(std::vector<int32_t>{});
                        Ovani::Battle::EnemyGroupOperations::EliminationOrder(e.groups, e.seed, true, e.order);
                        e.draw = Ovani::Battle::EnemySkill::SeededDraw(e.seed, 1, 2);
                        e.before = Among(last[i], e.groups);
                        e.after = TopsOf(*world, e.groups);
                        seen[i][a.skillID].push_back(e);
                    };
                }
                last[i] = TopsOf(s.world(), targets);
                if (auto* enemies = Ovani::Battle::EnemyManager::Of(s.world())) {
                    for (const Ovani::Battle::EnemyBaseController* e : enemies->Lists()) {
                        if (e->enemyRootIndex() == 1) followed[i].insert(e->enemyGroupIndex());
                    }
                }
            });
        }
    });
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run, {.waves = 1}));

    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("client " + std::to_string(i));
        for (int32_t skill : {kElimination, kEliminationMulti, kGeneralEliminationMulti}) {
            ASSERT_EQ(seen[i][skill].size(), 1u) << "skill " << skill;
        }
        // The elimination takes its one group's top formation, both its enemies, off the field.
        const Elimination& whole = seen[i][kElimination][0];
        EXPECT_EQ(whole.groups, (std::vector<int32_t>{1}));
        ASSERT_TRUE(whole.before.standing.count(1)) << "group 1 had fallen before the enemy turn";
        EXPECT_EQ(whole.after.eliminated, (std::set<int32_t>{1}));
        EXPECT_TRUE(whole.after.standing.empty());

        // The multiple elimination's group count is 1: of its two standing groups, one goes.
        const Elimination& multi = seen[i][kEliminationMulti][0];
        EXPECT_EQ(multi.groups, (std::vector<int32_t>{2, 3}));
        ASSERT_EQ(multi.before.standing, (std::set<int32_t>{2, 3}));
        EXPECT_EQ(multi.after.eliminated.size(), 1u);
        EXPECT_EQ(multi.after.standing.size(), 1u);
        ASSERT_EQ(multi.order.size(), 2u);
        EXPECT_EQ(*multi.after.eliminated.begin(), multi.order.front());

        // The general one takes as many as its seeded draw in 1..2 says, in the seeded order.
        const Elimination& general = seen[i][kGeneralEliminationMulti][0];
        EXPECT_EQ(general.groups, (std::vector<int32_t>{4, 5}));
        ASSERT_EQ(general.before.standing, (std::set<int32_t>{4, 5}));
        EXPECT_EQ(general.after.eliminated.size(), static_cast<size_t>(general.draw));
        ASSERT_EQ(general.order.size(), 2u);
        EXPECT_TRUE(general.after.eliminated.count(general.order.front()));

        // Each group taken off brought on its next formation.
        for (const Elimination* e : {&whole, &multi, &general}) {
            for (int32_t g : e->after.eliminated) EXPECT_TRUE(followed[i].count(g)) << "group " << g;
        }
    }
    for (int32_t skill : {kElimination, kEliminationMulti, kGeneralEliminationMulti}) {
        EXPECT_EQ(seen[0][skill][0].seed, seen[1][skill][0].seed) << "skill " << skill;
        EXPECT_EQ(seen[0][skill][0].after.eliminated, seen[1][skill][0].after.eliminated) << "skill " << skill;
    }
}

}  // namespace
