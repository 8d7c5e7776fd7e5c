// The wood's nut drop on the whole road, in a room of two built the shipping way on the wood
// gallery's wave: the turn player sends the drop as the room's enemy-turn action (1050), the
// registry finds its actuator on both worlds, the wood rustles, the turn player takes the
// placeholders off their groups (1060), and each group, which does not go back, moves on to its
// nut formation: a drop of exactly two brings both nuts onto the field of both worlds. Then the
// nuts' own skills on the same road: a nut's poison release, and the wood's throw of every nut
// lying there, each exploding once on both worlds, its deck hit sent by the turn world alone,
// while the wood holds the enemies' turn until the last nut has run the last step of its throw.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GalleryWaveRoom.h"
#include "battle/enemy/EnemyPositionManager.h"
#include "battle/enemy/kinds/EnemyWoodController.h"
#include "battle/enemy/kinds/EnemyWoodNutsController.h"

namespace battle_test {
namespace {

using Ovani::Battle::EnemyManager;
using Ovani::Battle::EnemyWoodController;
using Ovani::Battle::EnemyWoodNutsController;

// tests/fixtures/master/gallery/wood: the wood with two placeholder groups (1 and 2, neither
// going back), each with a nut as its second formation, a drop of exactly two and one of minus three.
// 100012: a nut's poison at 10 thousandths; 100013: the throw at the wood's attack (100) x 1000 / 1000.
constexpr uint32_t kWoodQuest = 9006, kWoodWave = 100001, kDropTwo = 100501, kDropMinusThree = 100503, kPoison = 100012,
                   kThrow = 100013;
constexpr int32_t kThrowPower = 100;

EnemyWoodController* Wood(BattleSetup& s) { return FirstEnemy<EnemyWoodController>(s); }

// The dropped nuts standing on this world's field, by group.
std::vector<int32_t> DroppedNutGroups(BattleSetup& s) {
    return s.Do([&] {
        std::vector<int32_t> groups;
        for (auto* e : EnemyManager::Of(s.world())->Lists()) {
            auto* nut = dynamic_cast<EnemyWoodNutsController*>(e);
            if (nut && nut->IsDrop() && !nut->IsDisAppeared() && !nut->IsState(Ovani::ObjectState::Appear)) groups.push_back(nut->enemyGroupIndex());
        }
        return groups;
    });
}

bool IsTurnOf(BattleSetup& s) {
    return s.Do([&] { return Ovani::AppNetworkManager::Of(s.world()).IsMyTurn(); });
}

// The room held at its first serve with the wood on both worlds.
void StartWithTheWood(BattleRoom& room) {
    StartAtFirstServe(room, kWoodQuest, kWoodWave);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    // The turn player keeps the ball at its serve: the room's time-out serve would send it over
    // the wave's panels and back into the nuts' landing spot, striking them in their last step.
    for (BattleSetup* s : {&alice, &bob}) s->Do([&] { s->director->isShotTimeOut = false; });
    ASSERT_TRUE(room.Until([&] { return alice.Do([&] { return Wood(alice) != nullptr; }) && bob.Do([&] { return Wood(bob) != nullptr; }); }, 60));
}

// The turn world's drop of two, sent to the room as the wood's skill message is.
void SendDropTwo(BattleSetup& alice) {
    SendEnemyTurnAction(alice, kDropTwo, alice.Do([&] { return Wood(alice)->guid().ToString(); }), std::vector<int32_t>{1, 2});
}

// The room held at its first serve with the wood's drop of two landed on both worlds.
void DropTwo(BattleRoom& room) {
    StartWithTheWood(room);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    SendDropTwo(alice);
    ASSERT_TRUE(room.Until([&] { return DroppedNutGroups(alice).size() == 2 && DroppedNutGroups(bob).size() == 2; }, 600));
}

// The dropped nut of `group` on this world, or null.
EnemyWoodNutsController* DroppedNut(BattleSetup& s, int32_t group) {
    for (auto* e : EnemyManager::Of(s.world())->Lists()) {
        auto* nut = dynamic_cast<EnemyWoodNutsController*>(e);
        if (nut && nut->IsDrop() && nut->enemyGroupIndex() == group) return nut;
    }
    return nullptr;
}

TEST(WoodDropNutsRoom, ADropOfExactlyTwoBringsBothPlaceholderGroupsOnToTheirNutsOnBothWorlds) {
    BattleRoom room;
    StartAtFirstServe(room, kWoodQuest, kWoodWave);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    ASSERT_TRUE(room.Until([&] { return alice.Do([&] { return Wood(alice) != nullptr; }) && bob.Do([&] { return Wood(bob) != nullptr; }); }, 60));
    EXPECT_TRUE(DroppedNutGroups(alice).empty());
    SendEnemyTurnAction(alice, kDropTwo, alice.Do([&] { return Wood(alice)->guid().ToString(); }), std::vector<int32_t>{1, 2});
    const std::vector<int32_t> both{1, 2};
    const auto sorted = [](std::vector<int32_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    ASSERT_TRUE(room.Until([&] { return sorted(DroppedNutGroups(alice)) == both && sorted(DroppedNutGroups(bob)) == both; }, 600))
        << DroppedNutGroups(alice).size() << " / " << DroppedNutGroups(bob).size();
    for (BattleSetup* s : {&alice, &bob}) {
        s->Do([&] {
            // Each placeholder group shows its nut formation; the wood rustled once and rests.
            auto* formations = dynamic_cast<Ovani::Battle::EnemyPositionManager*>(EnemyManager::Of(s->world())->positions());
            ASSERT_NE(formations, nullptr);
            for (int32_t g : both) EXPECT_EQ(formations->GetEnemyPositonGroup(g)->RootIndex(), 1) << g;
            EXPECT_EQ(Wood(*s)->dropNutsCount, 0);
        });
    }
    // No more than the two: the drop is spent on both.
    room.Until([&] { return false; }, 90);
    EXPECT_EQ(sorted(DroppedNutGroups(alice)), both);
    EXPECT_EQ(sorted(DroppedNutGroups(bob)), both);
    EXPECT_EQ(ObjectTable(bob), ObjectTable(alice));
}

TEST(WoodDropNutsRoom, ANutReleasesItsPoisonAndTheThrowExplodesEveryLyingNutOnceOnBothWorlds) {
    BattleRoom room;
    DropTwo(room);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    // The nut of group 1 casts its poison: both worlds take its rate and start the release.
    SendEnemyTurnAction(alice, kPoison, alice.Do([&] { return DroppedNut(alice, 1)->guid().ToString(); }), std::vector<int32_t>{0});
    ASSERT_TRUE(room.Until([&] {
        return alice.Do([&] { return DroppedNut(alice, 1)->damageRateParam == 10; }) &&
               bob.Do([&] { return DroppedNut(bob, 1)->damageRateParam == 10; });
    }, 120));
    for (BattleSetup* s : {&alice, &bob}) {
        s->Do([&] {
            EXPECT_TRUE(DroppedNut(*s, 1)->IsState(Ovani::ObjectState::Event));
            // The other nut was not named: it keeps no poison.
            EXPECT_EQ(DroppedNut(*s, 2)->damageRateParam, 0);
        });
    }
    const int32_t deckBefore = alice.Do([&] { return alice.director->deckHp->DeckHp; });
    ASSERT_EQ(bob.Do([&] { return bob.director->deckHp->DeckHp; }), deckBefore);
    // The wood throws what lies in groups 1 and 2, counting both nuts in flight on both worlds.
    SendEnemyTurnAction(alice, kThrow, alice.Do([&] { return Wood(alice)->guid().ToString(); }), std::vector<int32_t>{1, 2});
    ASSERT_TRUE(room.Until([&] { return alice.Do([&] { return Wood(alice)->throwNutsCount == 2; }) &&
                                        bob.Do([&] { return Wood(bob)->throwNutsCount == 2; }); }, 60));
    // Each world's explosions, sent deck damage and throw steps by nut, and the wood's hold on the
    // enemies' turn, seen frame by frame (a nut that has gone leaves the lists).
    using Step = EnemyWoodNutsController::ExplotionState;
    struct Seen {
        int32_t explosions = 0, sentDeckDamage = 0;
        Step last = Step::None;  // the last step the nut was seen in
    };
    std::map<std::string, Seen> seen[2];
    int frame = 0;
    int lastEndFrame[2] = {-1, -1}, holdEndFrame[2] = {-1, -1};
    const auto look = [&] {
        for (size_t i = 0; i < 2; ++i) {
            BattleSetup& s = room.battle(i);
            s.Do([&] {
                bool inFlight = false;
                for (auto* e : EnemyManager::Of(s.world())->Lists()) {
                    auto* nut = dynamic_cast<EnemyWoodNutsController*>(e);
                    if (!nut || nut->mode != EnemyWoodNutsController::NutsMode::DropNuts) continue;
                    Seen& n = seen[i][nut->guid().ToString()];
                    n.explosions = nut->explosions;
                    n.sentDeckDamage = nut->sentDeckDamage;
                    if (nut->attackState != Step::None) n.last = nut->attackState;
                    if (nut->attackState == Step::End) lastEndFrame[i] = frame;
                    inFlight = inFlight || nut->attackState != Step::None;
                }
                const bool held = Wood(s)->IsProcessingTurnSkill();
                if (holdEndFrame[i] < 0 && !held) holdEndFrame[i] = frame;
                // While a nut has a step of its throw to go, the wood holds the enemies' turn.
                if (inFlight) {
                    EXPECT_TRUE(held) << "seat " << i << " frame " << frame;
                }
            });
        }
    };
    ASSERT_TRUE(room.Until([&] {
        ++frame;
        look();
        return holdEndFrame[0] >= 0 && holdEndFrame[1] >= 0;
    }, 600)) << holdEndFrame[0] << " / " << holdEndFrame[1];
    room.Frames(30);
    ++frame;
    look();
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(seen[i].size(), 2u) << "seat " << i;
        for (const auto& [guid, n] : seen[i]) {
            // Both nuts exploded once and ran every step of their throw; the turn world alone
            // sent their deck damage.
            EXPECT_EQ(n.explosions, 1) << "seat " << i << " " << guid;
            EXPECT_EQ(n.sentDeckDamage, i == 0 ? kThrowPower : 0) << "seat " << i << " " << guid;
            EXPECT_EQ(n.last, Step::End) << "seat " << i << " " << guid;
        }
        // The hold ends with the last nut's last step (the frame after it was seen at its end),
        // not before, and stays ended.
        EXPECT_EQ(holdEndFrame[i], lastEndFrame[i] + 1) << "seat " << i;
        room.battle(i).Do([&] {
            EXPECT_EQ(Wood(room.battle(i))->throwNutsCount, 0);
            EXPECT_FALSE(Wood(room.battle(i))->IsProcessingTurnSkill());
        });
    }
    // Both decks show the hits the turn world sent (each weighed by the deck's attribute rates).
    const int32_t deckAfter = alice.Do([&] { return alice.director->deckHp->DeckHp; });
    EXPECT_LT(deckAfter, deckBefore);
    EXPECT_EQ(bob.Do([&] { return bob.director->deckHp->DeckHp; }), deckAfter);
    EXPECT_EQ(ObjectTable(bob), ObjectTable(alice));
}

// The watcher runs behind: it hears the drop only after the turn player's nuts have landed, and
// the turn passes to it while its own rustle runs, before its nuts would come in. (Played here by
// giving both worlds the watcher's turn index at once, as the room's player change does: in the
// gallery's played rooms the watcher's turn comes only after its own barriers after the ball and
// its enemies' turn, which so far have always outlasted its rustle's first 0.75 s.) The nuts are
// asked for once for the room, by the client that sent the drop: asked at the nuts' coming in
// who held the turn, the watcher asked a second time.
TEST(WoodDropNutsRoom, AWatcherGivenTheTurnDuringItsRustleAsksForNoNutsOfADropItDidNotSend) {
    BattleRoom room;
    ASSERT_NO_FATAL_FAILURE(StartWithTheWood(room));
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    ASSERT_TRUE(IsTurnOf(alice));
    bool bobHeld = true;
    room.held = [&bobHeld](size_t client, long long) { return bobHeld && client == 1; };
    SendDropTwo(alice);
    // Alice's nuts come in at 0.75 s into her rustle, asked for by her, and land.
    ASSERT_TRUE(room.Until([&] { return DroppedNutGroups(alice).size() == 2; }, 600));
    ASSERT_EQ(Wood(alice)->dropRequests, 1);
    bobHeld = false;
    room.held = nullptr;
    ASSERT_TRUE(room.Until([&] { return Wood(bob)->IsState(Ovani::ObjectState::Event); }, 10));
    ASSERT_LT(Wood(bob)->appearNutsTimer, Wood(bob)->appearNutsTime);
    for (BattleSetup* s : {&alice, &bob}) s->Do([&] { s->director->playerTurnIndex_ = 1; });
    ASSERT_TRUE(IsTurnOf(bob));
    ASSERT_TRUE(room.Until([&] { return Wood(bob)->appearNutsTimer >= Wood(bob)->appearNutsTime; }, 60));
    room.Frames(30);
    EXPECT_EQ(Wood(alice)->dropRequests, 1);
    EXPECT_EQ(Wood(bob)->dropRequests, 0);
    // Both brought in the drop's two nuts.
    const std::vector<int32_t> both{1, 2};
    const auto sorted = [](std::vector<int32_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(DroppedNutGroups(alice)), both);
    EXPECT_EQ(sorted(DroppedNutGroups(bob)), both);
    EXPECT_EQ(ObjectTable(bob), ObjectTable(alice));
}

// The formation root group `g` of this world shows (1 once its nut has come in).
int32_t RootOf(BattleSetup& s, int32_t g) {
    return s.Do([&] {
        auto* formations = dynamic_cast<Ovani::Battle::EnemyPositionManager*>(EnemyManager::Of(s.world())->positions());
        return formations ? formations->GetEnemyPositonGroup(g)->RootIndex() : -1;
    });
}

bool Held(BattleSetup& s) {
    return s.Do([&] { return Wood(s)->IsProcessingTurnSkill(); });
}

bool InRustle(BattleSetup& s) {
    return s.Do([&] { return Wood(s)->IsState(Ovani::ObjectState::Event); });
}

// The room held at its first serve with the wood, the turn world's drop of two onto group 1 sent;
// `wood` the wood's Guid.
void DropTwoOntoGroup1(BattleRoom& room, std::string& wood) {
    ASSERT_NO_FATAL_FAILURE(StartWithTheWood(room));
    BattleSetup& alice = room.battle(0);
    wood = alice.Do([&] { return Wood(alice)->guid().ToString(); });
    SendEnemyTurnAction(alice, kDropTwo, wood, std::vector<int32_t>{1});
}

// The wood's hold on the enemies' turn while its drop of two onto group 1 is pending, on both
// worlds: it waits for the drop's own elimination, not another skill's of other groups run in the
// same turn (sent here by the turn world as the multi-elimination bosses send theirs); a second
// drop during the rustle takes the first's nuts into its own, under its own groups, and every
// hold follows it; and the holds let go once the nuts certainly will not come (the elimination
// refused on every client, or the sender's turn passed before they were due), rather than at the
// enemy turn's time-out. A draw below none drops none, so a negative second drop leaves the
// first's two to come.
TEST(WoodDropNutsRoom, TheDropHoldsTheEnemiesTurnForItsOwnEliminationAndLetsGoOnceItIsCertain) {
    enum class Then { AnotherGroupEliminatedFirst, TheEliminationRefused, TheTurnPasses, ASecondDropOfMinusThree, ASecondDropOntoGroup2 };
    const struct {
        const char* name;
        Then then;
        int32_t nutsGroup;  // the group that moves on to its nut on both worlds (0: none)
        int32_t root2;      // the root group 2 shows at the end
    } kCases[] = {
        {"another skill's elimination of group 2 first", Then::AnotherGroupEliminatedFirst, 1, 1},
        {"the elimination names a group the wave lacks", Then::TheEliminationRefused, 0, 0},
        {"the turn passes before the nuts are due", Then::TheTurnPasses, 0, 0},
        {"a second drop of minus three onto group 1", Then::ASecondDropOfMinusThree, 1, 0},
        {"a second drop of two onto group 2", Then::ASecondDropOntoGroup2, 2, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        BattleRoom room;
        std::string wood;
        ASSERT_NO_FATAL_FAILURE(DropTwoOntoGroup1(room, wood));
        BattleSetup& alice = room.battle(0);
        BattleSetup& bob = room.battle(1);
        ASSERT_TRUE(room.Until([&] { return InRustle(alice) && InRustle(bob); }, 60));
        ASSERT_TRUE(Held(alice) && Held(bob));
        ASSERT_LT(alice.Do([&] { return Wood(alice)->appearNutsTimer; }), 0.5f);
        switch (c.then) {
            case Then::AnotherGroupEliminatedFirst:
                alice.Do([&] {
                    Ovani::EnemyEliminationMultiParam p;
                    p.targetGroupIndices = std::vector<int32_t>{2};
                    p.eliminationCount = 1;
                    Ovani::AppNetworkManager::Current().EliminationMultiEnemyGroup(p);
                });
                ASSERT_TRUE(room.Until([&] { return RootOf(alice, 2) == 1 && RootOf(bob, 2) == 1; }, 60));
                break;
            case Then::TheEliminationRefused:
                // The sender's drop comes to name a group this wave does not have.
                alice.Do([&] { Wood(alice)->targetDropNutsGroupIndices = {1, 7}; });
                break;
            case Then::TheTurnPasses:
                // Both worlds give the turn to the watcher at once, as the room's player change
                // does, while the sender's rustle is short of its nuts: it asks for them no more.
                for (BattleSetup* s : {&alice, &bob}) s->Do([&] { s->director->playerTurnIndex_ = 1; });
                break;
            case Then::ASecondDropOfMinusThree:
                SendEnemyTurnAction(alice, kDropMinusThree, wood, std::vector<int32_t>{1});
                break;
            case Then::ASecondDropOntoGroup2:
                SendEnemyTurnAction(alice, kDropTwo, wood, std::vector<int32_t>{2});
                break;
        }
        // Frame by frame: while the nuts' group has not moved on, a world that still expects them
        // holds; once both have let go, neither takes the hold up again.
        int released[2] = {-1, -1};
        int frame = 0;
        ASSERT_TRUE(room.Until([&] {
            ++frame;
            for (size_t i = 0; i < 2; ++i) {
                BattleSetup& s = room.battle(i);
                const bool held = Held(s);
                if (c.nutsGroup != 0 && RootOf(s, c.nutsGroup) == 0) {
                    EXPECT_TRUE(held) << "seat " << i << " frame " << frame;
                }
                if (!held && released[i] < 0) released[i] = frame;
                if (held && released[i] >= 0) ADD_FAILURE() << "seat " << i << " held again at frame " << frame;
            }
            return released[0] >= 0 && released[1] >= 0;
        }, 240)) << "held after 4 s: " << Held(alice) << " / " << Held(bob);
        room.Frames(30);
        EXPECT_EQ(alice.Do([&] { return Wood(alice)->dropRequests; }), 1);
        EXPECT_EQ(bob.Do([&] { return Wood(bob)->dropRequests; }), 0);
        for (BattleSetup* s : {&alice, &bob}) {
            EXPECT_FALSE(Held(*s));
            EXPECT_EQ(RootOf(*s, 1), c.nutsGroup == 1 ? 1 : 0);
            EXPECT_EQ(RootOf(*s, 2), c.root2);
        }
        EXPECT_EQ(ObjectTable(bob), ObjectTable(alice));
    }
}

// A rustle cut short before its nuts were due, here by the wood's throw of the nut a first drop
// left lying in group 1: the sender asks for the second drop's nuts at once, and both worlds bring
// them in and let the enemies' turn go once the throw is done, rather than holding it for ever
// for nuts no one would ask for.
TEST(WoodDropNutsRoom, ARustleCutShortBringsItsNutsInAtOnceOnBothWorlds) {
    BattleRoom room;
    std::string wood;
    ASSERT_NO_FATAL_FAILURE(DropTwoOntoGroup1(room, wood));
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    ASSERT_TRUE(room.Until([&] { return DroppedNutGroups(alice).size() == 1 && DroppedNutGroups(bob).size() == 1; }, 600));
    ASSERT_TRUE(room.Until([&] { return !InRustle(alice) && !InRustle(bob) && !Held(alice) && !Held(bob); }, 120));
    SendEnemyTurnAction(alice, kDropTwo, wood, std::vector<int32_t>{2});
    ASSERT_TRUE(room.Until([&] { return InRustle(alice) && InRustle(bob); }, 60));
    ASSERT_LT(alice.Do([&] { return Wood(alice)->appearNutsTimer; }), 0.5f);
    SendEnemyTurnAction(alice, kThrow, wood, std::vector<int32_t>{1});
    ASSERT_TRUE(room.Until([&] { return !InRustle(alice) && !InRustle(bob); }, 60));
    // Alice's rustle was cut before its nuts were due; she asked for them as it ended.
    EXPECT_EQ(alice.Do([&] { return Wood(alice)->dropRequests; }), 2);
    ASSERT_TRUE(room.Until([&] { return !Held(alice) && !Held(bob); }, 600)) << Held(alice) << " / " << Held(bob);
    room.Frames(30);
    EXPECT_EQ(alice.Do([&] { return Wood(alice)->dropRequests; }), 2);
    EXPECT_EQ(bob.Do([&] { return Wood(bob)->dropRequests; }), 0);
    for (BattleSetup* s : {&alice, &bob}) {
        EXPECT_FALSE(Held(*s));
        EXPECT_EQ(RootOf(*s, 2), 1);
    }
    // Group 1's nut went off in the throw; group 2's lands on both.
    const std::vector<int32_t> second{2};
    EXPECT_TRUE(room.Until([&] { return DroppedNutGroups(alice) == second && DroppedNutGroups(bob) == second; }, 600))
        << DroppedNutGroups(alice).size() << " / " << DroppedNutGroups(bob).size();
    EXPECT_EQ(ObjectTable(bob), ObjectTable(alice));
}

}  // namespace
}  // namespace battle_test
