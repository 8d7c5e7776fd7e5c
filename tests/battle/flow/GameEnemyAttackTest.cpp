// The enemy turn alone in a solo world: which due attacks run, grouped and ordered by priority,
// what the turn player sends for them, the waits between groups, and how the turn ends. The
// turn skills and obstacles are the master rows of tests/fixtures/master/battle.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "battle/flow/GameEnemyAttack.h"
#include "engine/core/Debug.h"
#include "net/room/AppNetworkManager.h"
#include "support/BattleFakes.h"
#include "support/MasterFixtureLoader.h"
#include "support/RoomFakes.h"

namespace {

using namespace OvaniTest;
using Ovani::EnemyAttackSubState;
using Ovani::GameEnemyAttack;
using Ovani::BattlePorts::IEnemyTurnAttacks;
using Ovani::BattlePorts::ITurnAttackEnemy;
namespace T = Ovani::Table;

// The master turn skills (tests/fixtures/master/battle/enemy_turn_skills.json).
constexpr uint32_t kDeckAttack = 9201, kObstacle = 9202, kHeal = 9203, kBallCount = 9204, kShuffle = 9205,
                   kRootBack = 9206, kRevive = 9207, kStrongDeckAttack = 9208, kRootTopLoop = 9209;

// Builds one attack as an enemy's data would hold it. An empty list argument leaves the field
// absent instead of storing an empty list, because the turn tells the two apart; a test that needs
// a list which is present but empty assigns the field itself.
T::EnemyTurnAttackInfo Attack(uint32_t skill, std::vector<int32_t> groups = {}, std::vector<int32_t> roots = {}) {
    T::EnemyTurnAttackInfo a;
    a.Param->EnemyTurnSkillTableID = skill;
    if (!groups.empty()) a.TargetGroupIndexes = groups;
    if (!roots.empty()) a.TargetRootIndexes = roots;
    a.GroupCount = 1;
    return a;
}

// An enemy of the field that only records what the turn asks of it. Its group and root are fixed
// at construction, while its attacks are open for a test to change between turns.
class FakeTurnEnemy final : public FakeFieldObject, public ITurnAttackEnemy {
public:
    FakeTurnEnemy(std::shared_ptr<CallLog> log, std::string name, Engine::Guid guid, int group, int root)
        : FakeFieldObject(std::move(log), std::move(name), guid), group_(group), root_(root) {}
    // The qualified call is needed: a plain guid() here would call this override again without
    // end.
    Engine::Guid guid() const override { return FakeFieldObject::guid(); }
    int32_t enemyGroupIndex() const override { return group_; }
    int32_t enemyRootIndex() const override { return root_; }
    // The index handed out is the attack's position in the list, the same number that comes back
    // in OnTurnAttack. The pointers lead into this enemy's own vector, so they hold only until a
    // test assigns new attacks.
    void GetTurnAttackInfos(std::vector<TurnAttackInfo>& infos) const override {
        infos.clear();
        for (size_t i = 0; i < attacks.size(); ++i) infos.push_back({static_cast<int32_t>(i), &attacks[i]});
    }
    // Performs nothing and writes one line to the shared log. Tests compare that text whole, so
    // the order and form of the four values must stay as they are.
    void OnTurnAttack(int32_t index, bool deck, bool strong, bool start) override {
        log_->Add("{}.OnTurnAttack({},{},{},{})", name_, index, B(deck), B(strong), B(start));
    }
    std::vector<T::EnemyTurnAttackInfo> attacks;

private:
    int group_, root_;
};

// Stands in for the enemy side of the turn. Its public fields steer it: who is due, who is alive,
// dead or revivable in each group, and whether a turn skill or an awaiter is still running.
class FakeTurnAttacks final : public IEnemyTurnAttacks {
public:
    explicit FakeTurnAttacks(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    void UpdateDecreaseObstacleLifeTurn() override {}
    void NotifyGameStateInitEnemyAttack() override {}
    void NotifyGameStateExitWaitNextTurn() override {}
    // Hands out a copy, so the same enemies are due again on the next turn until a test changes
    // the list.
    void UpdateTurnAttackDecCountEnemy(Enemies& out) override { out = due; }
    void UpdateTurnAttack() override { log_->Add("EnemyManager.UpdateTurnAttack()"); }
    void UpdateTurnSkillStandbyEffect() override { log_->Add("EnemyManager.UpdateTurnSkillStandbyEffect()"); }
    bool IsProcessingTurnSkill() const override { return processing; }
    bool IsCompletedAllEnemyTurnAttackAwaiters() const override { return awaitersDone; }
    void ClearEnemyTurnAttackAwaiters() override {}
    // The length of the ExitWait sub-state that the test without due attacks measures.
    float turnSkillStartDelayTimeInSec() const override { return 0.5f; }
    // Keeps three answers apart: no value for a group outside 0 to groups - 1, an empty list for a
    // group with nobody alive, and otherwise its enemies. With four groups, group 3 is empty
    // unless a test fills it and group 9 is missing.
    std::optional<Enemies> GetAliveEnemies(int32_t g) const override {
        if (g < 0 || g >= groups) return std::nullopt;
        auto it = alive.find(g);
        return it == alive.end() ? Enemies{} : it->second;
    }
    // Unlike the alive enemies, a missing group and an empty one look the same here: both give an
    // empty list.
    Enemies GetDeadEnemies(int32_t g) const override { return Lookup(dead, g); }
    Enemies GetReviveEnemies(int32_t g) const override { return Lookup(revive, g); }

    Enemies due;
    int groups = 4;
    std::map<int32_t, Enemies> alive, dead, revive;
    bool processing = false;
    bool awaitersDone = true;

private:
    static Enemies Lookup(const std::map<int32_t, Enemies>& m, int32_t g) {
        auto it = m.find(g);
        return it == m.end() ? Enemies{} : it->second;
    }
    std::shared_ptr<CallLog> log_;
};

// Records the presentation calls of the turn and supplies the deck HP that decides how the turn
// ends.
class Director final : public GameEnemyAttack::Director {
public:
    explicit Director(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    int32_t DeckHp() const override { return deckHp; }
    void SwitchEnemyAttackCamera() override { log_->Add("SwitchEnemyAttackCamera()"); }
    void PlayEnemyTurnSound() override { log_->Add("PlaySE(80013)"); }
    // The turn gets a task it must wait for. While the banner has no result the attacks are held
    // back, which lets a test decide the frame on which they may go.
    Engine::Task<void> ShowEnemyTurnInfoAsync() override {
        log_->Add("ShowEnemyTurnInfoAsync()");
        return banner.task();
    }
    void UpdateCameraTarget() override {}
    void UpdatePlacementObjectTurnEvent() override {}
    void CheckWaveRemainingTurn() override { log_->Add("CheckWaveRemainingTurn()"); }
    int32_t deckHp = 100;
    Engine::TaskCompletionSource<void> banner;

private:
    std::shared_ptr<CallLog> log_;
};

// The number fills the seven digits after the "e", so 1 gives e0000001-0000-4000-8000-000000000000
// and 9205 gives e0009205 at the front. Equal numbers give equal guids, which is how tests name an
// enemy without holding it.
Engine::Guid EnemyGuid(int n) { return Engine::Guid(std::string_view(fmt::format("e{:07d}-0000-4000-8000-000000000000", n))); }

// One enemy turn in a world of its own, stepped by hand. Enemies are added first, then Init starts
// a turn and each Update is one frame; the results are read from the shared call log and from the
// list of actuated skills.
class EnemyTurn : public ::testing::Test {
protected:
    // The members, turn_ included, are already built when this body runs, so the services below
    // enter the world after the turn object exists.
    EnemyTurn() : scope_(world_) {
        fakes_.Install(world_);
        battle_.AddFormationGroups(4);
        battle_.Install(world_);
        world_.Provide<IEnemyTurnAttacks>(attacks_);
        OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
        for (uint32_t id : {kDeckAttack, kObstacle, kHeal, kBallCount, kShuffle, kRootBack, kRevive, kStrongDeckAttack, kRootTopLoop}) {
            battle_.turnSkills->skills[id] = static_cast<int32_t>(id);  // the actuator is told the table id
        }
        room_ = &Ovani::AppNetworkManager::Of(world_);
        room_->OnLoadingBegin();
        room_->OnLoadingEnd();
        // The banner counts as finished from the start, so a test that does not care about it is
        // never held up; one that does puts a fresh source in its place.
        director_.banner.SetResult();
    }
    // Runs before the members are destroyed, so the network manager goes while the fakes it was
    // set up with are still there. room_ must not be used after this.
    ~EnemyTurn() override { world_.Reset<Ovani::AppNetworkManager>(); }

    // Adds an enemy that is both due and alive in its group. The order of these calls is the order
    // of the due list, and so the order inside a priority group. The reference stays useful for
    // giving the enemy other attacks before a later turn.
    FakeTurnEnemy& Enemy(int n, int group, int root, std::vector<T::EnemyTurnAttackInfo> attacks) {
        auto& e = battle_.Add<FakeTurnEnemy>(fmt::format("E{}", n), EnemyGuid(n), group, root);
        e.attacks = std::move(attacks);
        attacks_->due.push_back(&e);
        attacks_->alive[group].push_back(&e);
        return e;
    }
    // Steps frames of 1/30 s until the sub-state is left (or `limit` frames); the seconds spent.
    float RunWhile(EnemyAttackSubState state, int limit = 200) {
        // The frame that leaves the state is counted too, and a state already left gives 0. The
        // result moves in steps of 1/30 s, which is why callers compare it with a tolerance of one
        // frame.
        float t = 0;
        for (int i = 0; i < limit && turn_.subState() == state; ++i) {
            turn_.Update(1.0f / 30.0f);
            t += 1.0f / 30.0f;
        }
        return t;
    }
    void RunToExit() {
        // Gives up without a word after 400 frames, about 13 s of play, so a turn that hangs shows
        // up in the checks that follow and not as an endless loop.
        for (int i = 0; i < 400 && turn_.subState() != EnemyAttackSubState::Exit; ++i) turn_.Update(1.0f / 30.0f);
    }
    // The skills sent since the list was last cleared, over all turns, each as table id and caster
    // guids. One action for several casters has their guids joined by commas in a single entry.
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const auto& p : battle_.skills->actuated) {
            out.push_back(fmt::format("{}:{}", p.skillTableID, p.guidString.value_or("")));
        }
        return out;
    }
    // Matches by the start of the line only, so a short prefix takes in every call that begins
    // with it: "Switch" finds SwitchEnemyAttackCamera().
    std::vector<std::string> Calls(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& c : battle_.log->calls) {
            if (c.starts_with(prefix)) out.push_back(c);
        }
        return out;
    }
    // What the enemies were asked to do.
    std::vector<std::string> EnemyCalls() const {
        std::vector<std::string> out;
        for (const auto& c : battle_.log->calls) {
            // The digit after the E keeps out the lines of EnemyManager, which share the first
            // letter and the log. The cast is needed because isdigit is undefined for negative
            // char values.
            if (c.size() > 1 && c[0] == 'E' && std::isdigit(static_cast<unsigned char>(c[1]))) out.push_back(c);
        }
        return out;
    }

    // The order of declaration matters: the scope needs the world, the enemy side and the director
    // take the log of battle_, and the turn takes the world and the director. Destruction runs the
    // other way, so the turn goes before what it refers to.
    Engine::World world_;
    Engine::World::Scope scope_;
    RoomFakes fakes_;
    BattleFakes battle_;
    // Shares the log of battle_, as the director does, so calls from the enemies, the skills and
    // the presentation stand in one list in the order they happened.
    std::shared_ptr<FakeTurnAttacks> attacks_ = std::make_shared<FakeTurnAttacks>(battle_.log);
    Director director_{battle_.log};
    GameEnemyAttack turn_{world_, director_};
    Ovani::AppNetworkManager* room_ = nullptr;
};

TEST_F(EnemyTurn, GroupsRunByPriorityWithTheObstacleKindAddedAndKeepTheirOrderInside) {
    // Obstacle: priority 10 + the obstacle's object id 30 = 40, before heal (35) and the deck
    // attack (10).
    Enemy(1, 0, 0, {Attack(kDeckAttack, {0})});
    Enemy(2, 1, 0, {Attack(kHeal, {1}), Attack(kObstacle, {1})});
    Enemy(3, 2, 0, {Attack(kObstacle, {2})});
    turn_.Init();
    // The groups are formed on the first frame after Init, so they can be read from here on.
    turn_.Update(1.0f / 30.0f);
    std::vector<uint64_t> keys;
    for (const auto& [key, group] : turn_.groups()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<uint64_t>{40, 35, 10}));
    ASSERT_EQ(turn_.groups().begin()->second.size(), 2u);
    EXPECT_EQ(turn_.groups().begin()->second[0].enemy, EnemyGuid(2));
    // The entry keeps the attack's place in its enemy's own list: the obstacle is the second
    // attack of E2, although its group runs first.
    EXPECT_EQ(turn_.groups().begin()->second[0].index, 1);
    EXPECT_EQ(turn_.groups().begin()->second[1].enemy, EnemyGuid(3));
    RunToExit();
    const std::string e1 = EnemyGuid(1).ToString(), e2 = EnemyGuid(2).ToString(), e3 = EnemyGuid(3).ToString();
    // Sent group by group, from the highest key down, and by due order within a group. E2
    // therefore appears twice, once in the obstacle group and once for its heal.
    EXPECT_EQ(Sent(), (std::vector<std::string>{fmt::format("{}:{}", kObstacle, e2), fmt::format("{}:{}", kObstacle, e3),
                                                fmt::format("{}:{}", kHeal, e2), fmt::format("{}:{}", kDeckAttack, e1)}));
    EXPECT_EQ(EnemyCalls(), (std::vector<std::string>{"E2.OnTurnAttack(1,false,false,true)", "E3.OnTurnAttack(0,false,false,true)",
                                                   "E2.OnTurnAttack(0,false,false,true)", "E1.OnTurnAttack(0,true,false,true)"}));
    // The sent record.
    const auto& deck = battle_.skills->actuated.back();
    EXPECT_TRUE(deck.isEnemy);
    EXPECT_FALSE(deck.isSkillItem);
    EXPECT_EQ(deck.targetGroupIndices, (std::vector<int32_t>{0}));
    EXPECT_EQ(deck.groupCount, 1);
    EXPECT_EQ(deck.position, Engine::Vector3());
}

// Each turn's groups are made from the last turn's, emptied: a turn of fewer groups, of more, or
// of other kinds holds its own attacks alone, in priority order.
TEST_F(EnemyTurn, EachTurnsGroupsHoldThatTurnsAttacksAlone) {
    // The references are kept because the same two enemies stay due in all four turns and only
    // their attacks change.
    auto& e1 = Enemy(1, 0, 0, {Attack(kDeckAttack, {0})});
    auto& e2 = Enemy(2, 1, 0, {Attack(kHeal, {1}), Attack(kObstacle, {1})});
    const auto turn = [&] {
        turn_.Init();
        turn_.Update(1.0f / 30.0f);
        std::vector<std::string> out;
        for (const auto& [key, group] : turn_.groups()) {
            // Gives key, enemy and attack index in one text. The choice knows only two enemies, so
            // a third would be shown as E2.
            for (const auto& entity : group) out.push_back(fmt::format("{}:E{}/{}", key, entity.enemy == EnemyGuid(1) ? 1 : 2, entity.index));
        }
        RunToExit();
        return out;
    };
    using Texts = std::vector<std::string>;
    EXPECT_EQ(turn(), (Texts{"40:E2/1", "35:E2/0", "10:E1/0"}));
    e2.attacks = {Attack(kHeal, {1})};
    EXPECT_EQ(turn(), (Texts{"35:E2/0", "10:E1/0"}));
    // Both enemies now share two kinds: the obstacle and deck groups hold two entries each, the
    // heal group one. This turn needs more entries than either turn before it.
    e1.attacks = {Attack(kObstacle, {0}), Attack(kDeckAttack, {0})};
    e2.attacks = {Attack(kObstacle, {1}), Attack(kHeal, {1}), Attack(kDeckAttack, {1})};
    EXPECT_EQ(turn(), (Texts{"40:E1/0", "40:E2/0", "35:E2/1", "10:E1/1", "10:E2/2"}));
    // E1 stays in the due list without attacks and must add no entry, nor leave a group behind
    // from the turn before.
    e1.attacks.clear();
    e2.attacks = {Attack(kHeal, {1})};
    EXPECT_EQ(turn(), (Texts{"35:E2/0"}));
}

// A battle's enemy turn leaves its groups, entries and action storage to the next battle's on
// this thread: that one holds and sends its own attacks alone, lists it lacks included.
TEST_F(EnemyTurn, ALaterBattlesTurnKeepsNothingOfTheLastOnes) {
    // Uses a turn object of its own, built and destroyed on each call, in place of the fixture's.
    // Whatever reaches the second call must have outlived the first object.
    const auto battle = [&] {
        GameEnemyAttack turn{world_, director_};
        turn.Init();
        turn.Update(1.0f / 30.0f);
        std::vector<std::string> groups;
        for (const auto& [key, group] : turn.groups()) {
            for (const auto& entity : group) {
                groups.push_back(fmt::format("{}:{}/{}/{}", key, entity.enemy == EnemyGuid(1) ? "E1" : "E2", entity.index,
                                             entity.turnAttackInfo.TargetRootIndexes.has_value()));
            }
        }
        for (int i = 0; i < 400 && turn.subState() != EnemyAttackSubState::Exit; ++i) turn.Update(1.0f / 30.0f);
        turn.Exit();
        return groups;
    };
    using Texts = std::vector<std::string>;
    // All three attacks name roots, so each entry of this battle holds a root list that the next
    // battle's attack does not have.
    Enemy(1, 0, 0, {Attack(kObstacle, {0, 1}, {2}), Attack(kHeal, {0}, {1}), Attack(kDeckAttack, {0}, {2})});
    EXPECT_EQ(battle(), (Texts{"40:E1/0/true", "35:E1/1/true", "10:E1/2/true"}));
    ASSERT_EQ(battle_.skills->actuated.size(), 3u);
    EXPECT_EQ(battle_.skills->actuated.back().targetRootIndices, (std::vector<int32_t>{2}));

    battle_.skills->actuated.clear();
    // Only the due list is emptied. E1 remains alive in its group, but without being due it adds
    // no attack.
    attacks_->due.clear();
    Enemy(2, 1, 0, {Attack(kHeal, {1})});
    EXPECT_EQ(battle(), (Texts{"35:E2/0/false"}));
    ASSERT_EQ(battle_.skills->actuated.size(), 1u);
    const auto& sent = battle_.skills->actuated.front();
    EXPECT_EQ(sent.guidString, EnemyGuid(2).ToString());
    EXPECT_EQ(sent.targetGroupIndices, (std::vector<int32_t>{1}));
    // The absent list must be sent as absent: the last action of the battle before carried root 2,
    // and that must not show here.
    EXPECT_FALSE(sent.targetRootIndices.has_value());
}

// Each turn's entries take the storage of the last turn's: an entry carries its own attack's
// lists (absent, empty or not) and fields, whatever the entry it was made from carried.
TEST_F(EnemyTurn, AnEntryCarriesItsOwnAttacksListsWhateverTheLastTurnsEntryHeld) {
    auto& e = Enemy(1, 0, 0, {});
    // Prints an absent list as null and an empty one as [], so a mix-up of the two fails the
    // comparison.
    const auto listText = [](const T::IntList& list) {
        return list ? fmt::format("[{}]", fmt::join(*list, ",")) : std::string("null");
    };
    const auto turn = [&] {
        turn_.Init();
        turn_.Update(1.0f / 30.0f);
        std::vector<std::string> out;
        for (const auto& [key, group] : turn_.groups()) {
            for (const auto& entity : group) {
                const T::EnemyTurnAttackInfo& info = entity.turnAttackInfo;
                out.push_back(fmt::format("{}/{}/{}/{}", entity.index, listText(info.TargetGroupIndexes),
                                          listText(info.TargetRootIndexes), info.LimitCount));
            }
        }
        RunToExit();
        return out;
    };
    // Takes optional lists and assigns them afterwards, since the shared helper would turn an
    // empty list into an absent one.
    const auto attack = [](uint32_t skill, T::IntList groups, T::IntList roots, int32_t limit) {
        T::EnemyTurnAttackInfo a = Attack(skill);
        a.TargetGroupIndexes = std::move(groups);
        a.TargetRootIndexes = std::move(roots);
        a.LimitCount = limit;
        return a;
    };
    using Texts = std::vector<std::string>;
    using L = std::vector<int32_t>;
    // All attacks are of one kind, so they fall into one group and keep their order. From turn to
    // turn the same place changes between filled, empty and absent: the first entry's groups go
    // from [0,1] to null to [3], its roots from [2] to [] to [1,0]. The last turn adds a third
    // entry.
    e.attacks = {attack(kDeckAttack, L{0, 1}, L{2}, 1), attack(kDeckAttack, std::nullopt, std::nullopt, 2)};
    EXPECT_EQ(turn(), (Texts{"0/[0,1]/[2]/1", "1/null/null/2"}));
    e.attacks = {attack(kDeckAttack, std::nullopt, L{}, 3), attack(kDeckAttack, L{0, 1, 2}, std::nullopt, 4)};
    EXPECT_EQ(turn(), (Texts{"0/null/[]/3", "1/[0,1,2]/null/4"}));
    e.attacks = {attack(kDeckAttack, L{3}, L{1, 0}, 5), attack(kDeckAttack, L{}, L{2}, 6), attack(kDeckAttack, std::nullopt, std::nullopt, 7)};
    EXPECT_EQ(turn(), (Texts{"0/[3]/[1,0]/5", "1/[]/[2]/6", "2/null/null/7"}));
}

TEST_F(EnemyTurn, OneDeckAttackPerFormationGroupAndOneActionForAllBallCountAttacks) {
    // E1 and E2 stand in formation group 0 and E3 in group 1, so three deck attacks give two sent
    // ones, those of E1 and E3.
    Enemy(1, 0, 0, {Attack(kDeckAttack, {0}), Attack(kBallCount)});
    Enemy(2, 0, 1, {Attack(kStrongDeckAttack, {0}), Attack(kBallCount)});  // same group: not sent
    Enemy(3, 1, 0, {Attack(kDeckAttack, {1}), Attack(kBallCount)});
    turn_.Init();
    RunToExit();
    const std::string e1 = EnemyGuid(1).ToString(), e2 = EnemyGuid(2).ToString(), e3 = EnemyGuid(3).ToString();
    // The three ball-count attacks become one action that names all three casters in due order,
    // and it goes out before the deck attacks.
    EXPECT_EQ(Sent(), (std::vector<std::string>{fmt::format("{}:{},{},{}", kBallCount, e1, e2, e3),
                                                fmt::format("{}:{}", kDeckAttack, e1), fmt::format("{}:{}", kDeckAttack, e3)}));
    const auto& joined = battle_.skills->actuated.front();
    // The joined action belongs to no single target, so it carries no groups and a count of 0,
    // although each attack it was made from had a count of 1.
    EXPECT_FALSE(joined.targetGroupIndices.has_value());
    EXPECT_EQ(joined.groupCount, 0);
    // Every attack is performed, the one not sent too; the strong one says so.
    EXPECT_EQ(Calls("E2"), (std::vector<std::string>{"E2.OnTurnAttack(1,false,false,true)", "E2.OnTurnAttack(0,true,true,true)"}));
}

// The turn player runs its own actions as it sends them, the others as they arrive after their
// whole group has started: on the turn player too every attack of a group starts before the
// group's first action runs, or a caster with two attacks in the group would start its second
// over the state its first action set (a spider boss's charge taken back into its attack pose on
// one client only).
TEST_F(EnemyTurn, EveryAttackOfAGroupStartsBeforeItsFirstActionRuns) {
    // Three attacks of one kind make one group, two of them from the same caster, which is the
    // case where the order of start and action matters.
    Enemy(1, 0, 0, {Attack(kObstacle, {0}), Attack(kObstacle, {1})});
    Enemy(2, 1, 0, {Attack(kObstacle, {1})});
    turn_.Init();
    RunToExit();
    std::vector<std::string> order;
    for (const auto& c : battle_.log->calls) {
        // Both kinds of line come from the one shared log, so their order here is the order in
        // which they ran. The arguments are cut off because only that order is compared.
        if (c.find(".OnTurnAttack(") != std::string::npos) order.push_back(c.substr(0, c.find('(')));
        if (c.starts_with("SkillManager.ActuateEnemySkill(")) order.push_back("action");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"E1.OnTurnAttack", "E1.OnTurnAttack", "E2.OnTurnAttack", "action", "action", "action"}));
}

TEST_F(EnemyTurn, AGroupEndsAfterTheWaitOfWhatItHeld) {
    struct Case {
        uint32_t skill;
        float wait;
    };
    for (const Case c : {Case{kShuffle, 1.5f}, Case{kRootBack, 2.0f}, Case{kHeal, 0.1f}}) {
        SCOPED_TRACE(c.skill);
        // The cases share one fixture, so the enemy of the last case must not be due again. Init
        // then starts the turn afresh, though the last case was not run to its exit.
        attacks_->due.clear();
        Enemy(static_cast<int>(c.skill), 0, 0, {Attack(c.skill, {0})});
        turn_.Init();
        turn_.Update(1.0f / 30.0f);
        // With the banner already finished the path is fixed frame by frame: the first update
        // forms the groups and waits, the second runs the group and enters its end wait.
        ASSERT_EQ(turn_.subState(), EnemyAttackSubState::AttackWait);
        turn_.Update(1.0f / 30.0f);
        ASSERT_EQ(turn_.subState(), EnemyAttackSubState::TurnAttackEndWait);
        const float waited = RunWhile(EnemyAttackSubState::TurnAttackEndWait);
        // One frame of tolerance covers the rounding of the wait up to whole frames, and the small
        // extra the float sum of the steps.
        EXPECT_NEAR(waited, c.wait, 1.0f / 30.0f + 1e-4f);
        EXPECT_EQ(turn_.subState(), EnemyAttackSubState::Attack);
        // The ordinary attacks come after the interval.
        EXPECT_NEAR(RunWhile(EnemyAttackSubState::Attack), 1.2f, 1.0f / 30.0f + 1e-4f);
    }
}

TEST_F(EnemyTurn, WithoutDueAttacksThereIsNoPresentationAndTheTurnGoesOn) {
    turn_.Init();
    turn_.Update(1.0f / 30.0f);
    EXPECT_EQ(turn_.subState(), EnemyAttackSubState::ExitWait);
    EXPECT_NEAR(RunWhile(EnemyAttackSubState::ExitWait), 0.5f, 1.0f / 30.0f + 1e-4f);  // the turn-skill delay
    EXPECT_EQ(turn_.subState(), EnemyAttackSubState::ExitWait2);
    EXPECT_NEAR(RunWhile(EnemyAttackSubState::ExitWait2), 0.1f, 1.0f / 30.0f + 1e-4f);
    EXPECT_EQ(turn_.subState(), EnemyAttackSubState::Exit);
    // The three prefixes cover the camera switch, the turn sound and the banner, so a turn with
    // nothing due shows none of the presentation.
    EXPECT_TRUE(Calls("Switch").empty());
    EXPECT_TRUE(Calls("Play").empty());
    EXPECT_TRUE(Calls("Show").empty());
    // The turn must ask for the next one exactly once, so the whole list is compared and not just
    // searched.
    EXPECT_EQ(Calls("GameManager.WaitNextTurn"), (std::vector<std::string>{"GameManager.WaitNextTurn()"}));
    EXPECT_EQ(Calls("EnemyManager.UpdateTurnSkillStandbyEffect"), (std::vector<std::string>{"EnemyManager.UpdateTurnSkillStandbyEffect()"}));
}

TEST_F(EnemyTurn, InvalidAttacksRunWithoutPresentationAndAValidOneWaitsForTheBanner) {
    auto& healer = Enemy(1, 0, 0, {Attack(kHeal, {3})});  // nobody alive in group 3
    turn_.Init();
    RunToExit();
    EXPECT_FALSE(turn_.IsValidTurnAttack());
    // An attack without a valid target is still sent; only the camera and the banner are left out.
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_TRUE(Calls("Switch").empty());

    battle_.log->calls.clear();
    battle_.skills->actuated.clear();
    // A new source without a result replaces the finished one, so from here the banner plays until
    // the test ends it.
    director_.banner = Engine::TaskCompletionSource<void>();
    turn_.Init();
    // Changed after Init and still in force, because the attacks are gathered on the first update
    // and not in Init.
    healer.attacks = {Attack(kHeal, {0})};
    turn_.Update(1.0f / 30.0f);
    EXPECT_TRUE(turn_.IsValidTurnAttack());
    // This prefix would also match the lines of SkillManager, so the check stands before any
    // action has been sent.
    EXPECT_EQ(Calls("S"), (std::vector<std::string>{"SwitchEnemyAttackCamera()", "ShowEnemyTurnInfoAsync()"}));
    for (int i = 0; i < 5; ++i) turn_.Update(1.0f / 30.0f);
    EXPECT_EQ(turn_.subState(), EnemyAttackSubState::AttackWait);  // the banner still plays
    EXPECT_TRUE(Sent().empty());
    director_.banner.SetResult();
    turn_.Update(1.0f / 30.0f);
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(EnemyTurn, WaitsForTurnSkillsAndAwaitersAndEndsInTurnoverWhenTheDeckIsGone) {
    Enemy(1, 0, 0, {Attack(kDeckAttack, {0})});
    turn_.Init();
    attacks_->processing = true;
    RunWhile(EnemyAttackSubState::AttackCheck);
    RunWhile(EnemyAttackSubState::AttackWait);
    // The limit of 60 frames is 2 s, well past the wait this group would otherwise have, so
    // staying in the state shows that the running skill holds it.
    RunWhile(EnemyAttackSubState::TurnAttackEndWait, 60);
    EXPECT_EQ(turn_.subState(), EnemyAttackSubState::TurnAttackEndWait);  // a turn skill still runs
    attacks_->processing = false;
    // The awaiter does not hold the end wait or ExitWait; the turn passes both and stops in
    // ExitWait2.
    attacks_->awaitersDone = false;
    for (int i = 0; i < 200 && turn_.subState() != EnemyAttackSubState::ExitWait2; ++i) turn_.Update(1.0f / 30.0f);
    // 30 frames are 1 s, against the 0.1 s this state lasts when no awaiter is pending.
    RunWhile(EnemyAttackSubState::ExitWait2, 30);
    EXPECT_EQ(turn_.subState(), EnemyAttackSubState::ExitWait2);  // an attack's awaiter is pending
    director_.deckHp = 0;
    attacks_->awaitersDone = true;
    // One frame is enough once the awaiter is done, as its own time has long passed. With the deck
    // at 0 the turn checks the wave's remaining turns in place of asking for the next turn.
    turn_.Update(1.0f / 30.0f);
    EXPECT_EQ(turn_.subState(), EnemyAttackSubState::Exit);
    EXPECT_EQ(Calls("CheckWaveRemainingTurn"), (std::vector<std::string>{"CheckWaveRemainingTurn()"}));
    EXPECT_TRUE(Calls("GameManager.WaitNextTurn").empty());
}

// A turn skill whose mark is never cleared holds the enemy turn only until the time-out: the
// wait is logged and the turn goes on through both waits to its end.
TEST_F(EnemyTurn, AMarkLeftSetIsEndedByTheTimeOutWithAnError) {
    // Must exist before the turn runs, so that it catches the errors the time-outs log.
    Engine::LogCapture log;
    Enemy(1, 0, 0, {Attack(kDeckAttack, {0})});
    // A short time-out keeps the run within the frame limits: the 400 frames below are about 13 s,
    // so the wait ends by the time-out and not by the limit of the loop.
    turn_.processingTurnSkillTimeOut = 3.0f;
    turn_.Init();
    attacks_->processing = true;
    RunWhile(EnemyAttackSubState::AttackCheck);
    RunWhile(EnemyAttackSubState::AttackWait);
    const float waited = RunWhile(EnemyAttackSubState::TurnAttackEndWait, 400);
    EXPECT_NE(turn_.subState(), EnemyAttackSubState::TurnAttackEndWait);
    EXPECT_GE(waited, 3.0f);
    EXPECT_LT(waited, 6.0f);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "TurnAttackEndWait"));
    RunToExit();
    EXPECT_EQ(turn_.subState(), EnemyAttackSubState::Exit);
    // The mark is still set, so ExitWait is held and timed out as well. The name of the first wait
    // does not contain this text, so it takes an error of its own to satisfy the check.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "ExitWait"));
}

// Asks the check directly, without running a turn. Group 0 has living enemies on roots 0 and 2,
// group 1 has a dead one, group 2 one to revive, group 3 nobody, and group 9 does not exist.
TEST_F(EnemyTurn, ValidityByKindOfAttack) {
    auto& a0 = Enemy(1, 0, 0, {});
    auto& a1 = Enemy(2, 0, 2, {});
    attacks_->dead[1] = {&a0};
    attacks_->revive[2] = {&a1};
    // The group in each case is the attacker's own, which matters for the deck attack: it must aim
    // at that group first. A heal looks on through its list, so {3, 0} passes over the empty group
    // 3 and is valid by group 0.
    struct Case {
        const char* what;
        T::EnemyTurnAttackInfo info;
        int group;
        bool valid;
    } cases[] = {
        {"no target: any skill but the deck attack", Attack(kHeal), 0, true},
        {"no target: the deck attack", Attack(kDeckAttack), 0, false},
        {"heal of an alive group", Attack(kHeal, {3, 0}), 0, true},
        {"heal of an empty group", Attack(kHeal, {3}), 0, false},
        {"heal of a missing group", Attack(kHeal, {9}), 0, false},
        {"revive with someone to revive", Attack(kRevive, {2}), 0, true},
        {"revive with nobody", Attack(kRevive, {0}), 0, false},
        {"root back with a dead enemy", Attack(kRootBack, {1}), 0, true},
        {"root back with none", Attack(kRootBack, {0}), 0, false},
        {"root-top loop of a present group", Attack(kRootTopLoop, {0}), 0, false},
        {"root-top loop of a missing group", Attack(kRootTopLoop, {9}), 0, true},
        {"root-top shuffle never", Attack(kShuffle, {0, 9}), 0, false},
        {"deck attack on its own root", Attack(kDeckAttack, {0}, {2}), 0, true},
        {"deck attack on the first root by default", Attack(kDeckAttack, {0}), 0, true},
        {"deck attack on a root nobody holds", Attack(kDeckAttack, {0}, {5}), 0, false},
        {"deck attack aimed at another group", Attack(kDeckAttack, {1, 0}), 0, false},
        {"deck attack: an empty own group passes on", Attack(kDeckAttack, {3}), 3, false},
    };
    for (const auto& c : cases) EXPECT_EQ(turn_.CheckValidTurnAttack(c.info, c.group), c.valid) << c.what;
    // A revival starts only when it has someone to revive.
    attacks_->due = {&a0};
    // Only group 2 has anyone to revive, so a revival aimed at group 0 finds nobody.
    a0.attacks = {Attack(kRevive, {0})};
    turn_.Init();
    RunToExit();
    // The enemy is still told of its attack; the last value, false, says that it does not start.
    EXPECT_EQ(Calls("E1"), (std::vector<std::string>{"E1.OnTurnAttack(0,false,false,false)"}));
}

}  // namespace
