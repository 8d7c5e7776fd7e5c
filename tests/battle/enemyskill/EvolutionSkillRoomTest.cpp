// The evolving boss's two big attacks through the room (1050) in two worlds: the evolution swaps
// the forms on both, takes and gives back one share of the pause, and leaves the second form
// waiting in its saved direction; one cancelled by the first form's death before the swap gives
// the pause back, clears the mark and leaves the second form hidden. The second form's beam
// strikes the deck once, from the turn player, and leaves it waiting in its saved direction.
// A ball that stops while the evolution runs ends its turn on both worlds only once it is done.
#include <gtest/gtest.h>

#include <string>

#include "battle/enemy/EnemyFlags.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyEvolution1stController.h"
#include "battle/enemy/kinds/EnemyEvolution2ndController.h"
#include "battle/enemy/kinds/EnemyEvolutionParts.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/flow/GameManager.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"
#include "battle/enemy/kinds/WoodRoom.h"

namespace {

using battle_test::BattleSetup;
using First = Ovani::Battle::EnemyEvolution1stController;
using Second = Ovani::Battle::EnemyEvolution2ndController;
using Ovani::ObjectState;
using Ovani::Battle::EnemyFlags;

// The evolve family's gallery rows (tests/fixtures/master/gallery/evolve).
constexpr uint32_t kEvolutionSkill = 112011, kBigAttackSkill = 112012;

struct EvolutionSkillRoom : battle_test::WoodRoom {
    bool Start() { return WoodRoom::Start({{First::kObjectId, {0, 0, 4}}, {Second::kObjectId, {0, 0, 4}}}); }
    First& first(BattleSetup& s) { return One<First>(s); }
    Second& second(BattleSetup& s) { return One<Second>(s); }
    int32_t Pauses(BattleSetup& s) { return Ovani::Battle::EnemyManager::Of(s.world())->activeSkillPause.pauseCountActiveSkill; }
    void Send(BattleSetup& from, uint32_t skill, const std::string& guid) {
        from.Do([&] {
            Ovani::ActuateSkillParam p;
            p.isEnemy = true;
            p.skillTableID = skill;
            p.guidString = guid;
            Ovani::AppNetworkManager::Current().EnemyTurnAction(p);
        });
    }
};

const Engine::Quaternion kSaved = Engine::Quaternion::Euler(0.0f, 40.0f, 0.0f);

TEST(EvolutionSkillRoom, TheEvolutionSwapsTheFormsOnBothWorldsAndTheSecondLooksInItsSavedDirection) {
    EvolutionSkillRoom r;
    ASSERT_TRUE(r.Start());
    r.Both([&](BattleSetup& s) { r.second(s).transformCache()->set_localRotation(kSaved); });
    r.Send(*r.w.a, kEvolutionSkill, r.first(*r.w.a).guid().ToString());
    r.w.room.Frames(30);
    for (BattleSetup* s : {r.w.a.get(), r.w.b.get()}) {
        EXPECT_EQ(r.Pauses(*s), 1);
        EXPECT_TRUE(r.first(*s).IsEnemyFlags(EnemyFlags::ProcessingActiveSkill));
        EXPECT_TRUE(r.first(*s).isActuateActiveSkill);
    }
    r.w.room.Frames(60 * 5);
    for (BattleSetup* s : {r.w.a.get(), r.w.b.get()}) {
        EXPECT_EQ(r.Pauses(*s), 0);
        EXPECT_FALSE(r.first(*s).IsEnemyFlags(EnemyFlags::ProcessingActiveSkill));
        EXPECT_FALSE(r.first(*s).IsShown());
        EXPECT_TRUE(r.second(*s).IsShown());
        EXPECT_TRUE(r.second(*s).IsState(ObjectState::Wait));
        EXPECT_LT(Engine::Quaternion::Angle(r.second(*s).transformCache()->localRotation(), kSaved), 0.5f);
    }
    r.ExpectAlike();
}

// The turn ball stops a moment into the evolution: neither world leaves play while the form
// changes, and both move on to the item placement together once it has.
TEST(EvolutionSkillRoom, ABallStoppingMidEvolutionEndsItsTurnOnBothWorldsOnlyOnceItIsDone) {
    using Ovani::GameStateID;
    EvolutionSkillRoom r;
    ASSERT_TRUE(r.Start());
    // The turn's ball is there as play begins, as the serve leaves it.
    r.w.a->Do([&] {
        r.w.a->balls->Create(Ovani::ObjectIDs::Ball_Normal, 0, {3, 0, -5}, {0, 0, 0}, 3000, ObjectState::Wait, 1, 0.0f, 3000, 0.0f, 0,
                             0.0f);
    });
    r.w.room.Frames(3);
    r.w.a->ForcePlay();
    r.w.b->ForcePlay();
    r.w.room.Frames(2);
    Ovani::BallBaseController* ball = r.w.a->Do([&] { return r.w.a->balls->CurrentBallController(); });
    ASSERT_NE(ball, nullptr);
    r.Send(*r.w.a, kEvolutionSkill, r.first(*r.w.a).guid().ToString());
    r.w.room.Frames(10);
    r.w.a->Do([&] { ball->SetBallFlags(Ovani::Flag(Ovani::BallFlags::Finish)); });
    // Well into the evolution, long after the ball's end would have moved the turn on, both
    // worlds still play.
    r.w.room.Frames(40);
    for (BattleSetup* s : {r.w.a.get(), r.w.b.get()}) {
        EXPECT_EQ(s->director->CurrentState(), GameStateID::Play);
        EXPECT_TRUE(Ovani::Battle::EnemyManager::Of(s->world())->CheckProcessingActiveSkill());
    }
    ASSERT_TRUE(r.w.room.Until([&] {
        return r.w.a->director->CurrentState() == GameStateID::WaitItemNextPosition &&
               r.w.b->director->CurrentState() == GameStateID::WaitItemNextPosition;
    }, 60 * 4));
    for (BattleSetup* s : {r.w.a.get(), r.w.b.get()}) {
        EXPECT_FALSE(r.first(*s).IsEnemyFlags(EnemyFlags::ProcessingActiveSkill));
        EXPECT_TRUE(r.second(*s).IsShown());
    }
    r.ExpectAlike();
}

TEST(EvolutionSkillRoom, AnEvolutionCancelledBeforeTheSwapEndsThePauseAndClearsTheMark) {
    EvolutionSkillRoom r;
    ASSERT_TRUE(r.Start());
    r.Send(*r.w.a, kEvolutionSkill, r.first(*r.w.a).guid().ToString());
    r.w.room.Frames(30);
    ASSERT_EQ(r.Pauses(*r.w.a), 1);
    // The first form dies before the swap (at 3.17 s): its token ends the routine.
    r.Both([&](BattleSetup& s) { r.first(s).Damage(5000, Engine::Vector3(), true, true); });
    r.w.room.Frames(60 * 4);
    for (BattleSetup* s : {r.w.a.get(), r.w.b.get()}) {
        EXPECT_EQ(r.Pauses(*s), 0);
        EXPECT_FALSE(Ovani::Battle::EnemyManager::Of(s->world())->IsActiveSkillPaused());
        EXPECT_FALSE(r.first(*s).IsEnemyFlags(EnemyFlags::ProcessingActiveSkill));
        EXPECT_FALSE(r.second(*s).IsShown());
    }
    r.ExpectAlike();
}

TEST(EvolutionSkillRoom, TheSecondFormsBeamStrikesTheDeckOnceAndItWaitsInItsSavedDirection) {
    EvolutionSkillRoom r;
    ASSERT_TRUE(r.Start());
    r.Both([&](BattleSetup& s) {
        r.first(s).Evolution(true);
        r.second(s).Evolution(true);
        r.second(s).attackPower = 1234;
        // Its charge saved its direction and turned it to the front.
        r.second(s).transformCache()->set_localRotation(kSaved);
        r.second(s).BackupRotationAndRotateFront();
        s.director->deckHp->InitDeckHp(10000);
    });
    r.Send(*r.w.a, kBigAttackSkill, r.second(*r.w.a).guid().ToString());
    r.w.room.Frames(60 * 4);
    for (BattleSetup* s : {r.w.a.get(), r.w.b.get()}) {
        // 1234 x 1500 / 1000, sent once by the turn player.
        EXPECT_EQ(s->director->deckHp->DeckHp, 10000 - 1851);
        EXPECT_EQ(r.Pauses(*s), 0);
        EXPECT_TRUE(r.second(*s).IsState(ObjectState::Wait));
        EXPECT_LT(Engine::Quaternion::Angle(r.second(*s).transformCache()->localRotation(), kSaved), 0.5f);
    }
    r.ExpectAlike();
}

}  // namespace
