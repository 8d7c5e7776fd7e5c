// The baku on a loaded battle, its skills called as their routines will: a saucer shot fires the
// lowest saucers with their delays, each takes its share of the boss's attack from the deck, and
// the boss comes down by the saucers fired; the big attack's cancel limit comes from its row; a
// tea cup is drinkable only after a player change, and the drinking draws its cup from the turn
// action's seed without moving the shared random sequence; the summoned hat's "p_01" part wears
// the boss's colour, a copy of its own.
//
// The fixture loads the baku's templates before it makes them (BakuKindTable.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "BakuKindTable.h"
#include "MakeEnemy.h"
#include "battle/BattleRoom.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyBakuController.h"
#include "battle/enemy/kinds/EnemyBakuSaucerController.h"
#include "battle/enemy/kinds/EnemyBakuTeaCupController.h"
#include "battle/flow/GameDeckHp.h"
#include "battle/standin/PresentationStandIns.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/math/Random.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleWorld;
using Ovani::ObjectState;
using Baku = Ovani::Battle::EnemyBakuController;
using Saucer = Ovani::Battle::EnemyBakuSaucerController;
using Cup = Ovani::Battle::EnemyBakuTeaCupController;

constexpr float kFrame = 1.0f / 30.0f;

class BakuTest : public testing::Test {
protected:
    std::unique_ptr<BattleWorld> world = std::make_unique<BattleWorld>();
    BattleWorld& B() { return *world; }
    Baku* baku = nullptr;
    std::vector<Saucer*> saucers;  // top first

    void SetUp() override {
        B().Start();
        B().Frames(3);
        B().Do([&] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/served"); });
        ASSERT_TRUE(battle_test::UseBakuKindTemplates(B().world()));
    }


    template <class T>
    T* Make(int32_t objectId, uint32_t parameter, Engine::Vector3 at) {
        return battle_test::MakeEnemy<T>(B(), objectId, parameter, at);
    }

    // The high baku on `count` saucers.
    void Build(int count) {
        B().Do([&] {
            baku = Make<Baku>(Baku::kHighObjectId, 98003, {0, static_cast<float>(count), 6});
            ASSERT_NE(baku, nullptr);
            for (int i = 0; i < count; ++i) {
                auto* s = Make<Saucer>(Saucer::kHighObjectId, 98005, {0, static_cast<float>(count - 1 - i), 6});
                ASSERT_NE(s, nullptr);
                baku->AddChild(s);
                saucers.push_back(s);
            }
            baku->defaultChildObjectNum = count;
            baku->Appear();
        });
        B().Frames(40);
        ASSERT_TRUE(baku->IsState(ObjectState::Wait));
    }
    int32_t DeckHp() { return B().director->deckHp->DeckHp; }
};

TEST_F(BakuTest, ASaucerShotFiresTheLowestSaucersWhichTakeDeckHpOnArrival) {
    Build(3);
    ASSERT_EQ(baku->Saucers().size(), 3u);
    B().Do([&] { B().director->deckHp->InitDeckHp(10000); });
    const int32_t deckBefore = DeckHp();
    // Attack 1000 at a rate of 500 thousandths: 500 a saucer.
    B().Do([&] {
        baku->attackPower = 1000;
        // A plain attribute: the deck takes the power as it is.
        baku->attributeID = Ovani::AttributeID::None;
        baku->turnSkillMarks.Set(Ovani::Battle::TurnSkillMark::BakuSaucerShot);
        baku->Attack(2, 500);
    });
    ASSERT_TRUE(baku->IsState(ObjectState::Attack));
    EXPECT_EQ(baku->shotCount, 2);
    ASSERT_EQ(baku->shotList.size(), 2u);
    // The two lowest, the lowest first with no delay, the next one delay later.
    EXPECT_EQ(baku->shotList[0], saucers[2]->guid());
    EXPECT_EQ(baku->shotList[1], saucers[1]->guid());
    EXPECT_EQ(saucers[2]->power, 500);
    EXPECT_FLOAT_EQ(saucers[2]->timer.Delay(), 0.0f);
    EXPECT_FLOAT_EQ(saucers[1]->timer.Delay(), 0.25f);
    EXPECT_EQ(baku->Saucers().size(), 1u);

    // They fly once the jump is over; record the frame each arrives in.
    int frame = 0, firstArrives = -1, secondArrives = -1, shotAt = -1;
    while (frame < 200 && baku->IsState(ObjectState::Attack)) {
        B().Frames(1);
        ++frame;
        if (shotAt < 0 && saucers[2]->IsState(ObjectState::Attack)) shotAt = frame;
        if (firstArrives < 0 && saucers[2]->timer.IsFinish() && shotAt >= 0) firstArrives = frame;
        if (secondArrives < 0 && saucers[1]->timer.IsFinish() && shotAt >= 0) secondArrives = frame;
    }
    ASSERT_GE(shotAt, 0);
    // 0.5 s of flight, then 0.25 s later and one frame more (the frame the delay ends in does not fly).
    EXPECT_NEAR((firstArrives - shotAt) * kFrame, 0.5f, kFrame * 1.01f);
    EXPECT_NEAR((secondArrives - firstArrives) * kFrame, 0.25f + kFrame, kFrame * 1.01f);
    EXPECT_EQ(deckBefore - DeckHp(), 1000);
    EXPECT_TRUE(baku->IsState(ObjectState::Wait));
    // The boss and the saucer left came down by the two fired.
    EXPECT_NEAR(baku->position().y, 1.0f, 0.05f);
    EXPECT_NEAR(saucers[0]->position().y, 0.0f, 0.05f);
    EXPECT_FALSE(baku->IsProcessingTurnSkill());
}

TEST_F(BakuTest, AShotOfThreeFromTwoFiresTwoAndTheSaucerPowerNeverWraps) {
    Build(2);
    B().Do([&] {
        baku->attackPower = 2000000000;
        baku->Attack(3, 2000);
    });
    EXPECT_EQ(baku->shotCount, 2);
    // 2e9 × 2 overflows 32 bits: computed wide and clamped.
    EXPECT_EQ(saucers[0]->power, std::numeric_limits<int32_t>::max());
    B().Frames(150);
    EXPECT_TRUE(baku->IsState(ObjectState::Wait));
    EXPECT_TRUE(baku->Saucers().empty());
    EXPECT_NEAR(baku->position().y, 0.0f, 0.05f);
    // With no saucer the shot ends at once, the skill flag cleared.
    B().Do([&] {
        baku->turnSkillMarks.Set(Ovani::Battle::TurnSkillMark::BakuSaucerShot);
        baku->Attack(1, 500);
    });
    EXPECT_TRUE(baku->IsState(ObjectState::Wait));
    EXPECT_FALSE(baku->IsProcessingTurnSkill());
}

// Two turn skills of one step of the enemies' turn reach the boss one after the other in one
// frame. The second waits for the first rather than taking over its attack state; each plays whole
// and ends its own mark: a second shot keeps the shot's mark on until it has landed too, and a
// drinking that finds no cup ends as it starts, once the shot is over. The big attack's motion is
// no skill to wait for.
TEST_F(BakuTest, ASecondSkillOfOneStepWaitsForTheFirstAndEachEndsItsOwnMark) {
    using Ovani::Battle::TurnSkillMark;
    Build(3);
    B().Do([&] {
        B().director->deckHp->InitDeckHp(10000);
        baku->attackPower = 1000;
        baku->attributeID = Ovani::AttributeID::None;
    });
    // Runs the boss until it waits with nothing left to play; whether it was marked all along.
    const auto playOut = [&] {
        bool markedThroughout = true;
        for (int i = 0; i < 300 && (baku->IsState(ObjectState::Attack) || baku->QueuedAttackCount() > 0); ++i) {
            markedThroughout = markedThroughout && baku->IsProcessingTurnSkill();
            B().Frames(1);
        }
        return markedThroughout;
    };
    const auto mark = [&](TurnSkillMark m) { baku->turnSkillMarks.Set(m); };

    int32_t deck = DeckHp();
    B().Do([&] {
        mark(TurnSkillMark::BakuSaucerShot);
        baku->Attack(1, 500);
        mark(TurnSkillMark::BakuSaucerShot);
        baku->Attack(1, 500);
    });
    ASSERT_TRUE(baku->IsState(ObjectState::Attack));
    EXPECT_EQ(baku->shotList.size(), 1u);
    EXPECT_EQ(baku->QueuedAttackCount(), 1u);
    EXPECT_TRUE(playOut());
    // Two saucers of 500, one a shot; the boss is back on the one left.
    EXPECT_EQ(deck - DeckHp(), 1000);
    EXPECT_EQ(baku->Saucers().size(), 1u);
    EXPECT_TRUE(baku->IsState(ObjectState::Wait));
    EXPECT_FALSE(baku->IsProcessingTurnSkill());

    deck = DeckHp();
    bool bothMarked = false;
    B().Do([&] {
        mark(TurnSkillMark::BakuSaucerShot);
        baku->Attack(1, 500);
        mark(TurnSkillMark::BakuDrinkTea);
        baku->Attack(std::vector<int32_t>{0}, 7, 1500, 2);
        bothMarked = baku->turnSkillMarks.Has(TurnSkillMark::BakuSaucerShot) && baku->turnSkillMarks.Has(TurnSkillMark::BakuDrinkTea);
    });
    EXPECT_TRUE(bothMarked);
    EXPECT_EQ(baku->attackType, Baku::AttackType::SaucerShot);
    EXPECT_TRUE(playOut());
    EXPECT_EQ(deck - DeckHp(), 500);
    EXPECT_TRUE(baku->Saucers().empty());
    EXPECT_TRUE(baku->IsState(ObjectState::Wait));
    EXPECT_FALSE(baku->IsProcessingTurnSkill());
    // No cup to drink: no buff.
    EXPECT_EQ(baku->attackPower, 1000);

    // The big attack's motion stays on after its beam; a turn skill takes it over rather than
    // waiting for it (a shot with no saucer left ends at once).
    B().Do([&] {
        baku->Attack(Baku::AttackType::ActiveSkill);
        mark(TurnSkillMark::BakuSaucerShot);
        baku->Attack(1, 500);
    });
    EXPECT_EQ(baku->QueuedAttackCount(), 0u);
    EXPECT_TRUE(baku->IsState(ObjectState::Wait));
    EXPECT_FALSE(baku->IsProcessingTurnSkill());

    // A boss that is gone plays nothing, and its skill holds nothing.
    B().Do([&] {
        baku->Disappear(false);
        mark(TurnSkillMark::BakuSaucerShot);
        baku->Attack(1, 500);
    });
    EXPECT_FALSE(baku->IsState(ObjectState::Attack));
    EXPECT_FALSE(baku->IsProcessingTurnSkill());
}

TEST_F(BakuTest, TheBigAttackIsReservedOnlyWithNoSaucerAndItsLimitComesFromItsRow) {
    Build(1);
    B().Do([&] {
        Ovani::Table::EnemyActiveAttackInfo info;
        info.EnemySkillTableID = 98021;
        Ovani::Battle::CopySlotList(baku->activeAttackInfos, std::vector<Ovani::Table::EnemyActiveAttackInfo>{info});
        baku->maxlife = 200000;
        baku->SetSkillInfoParameter();
    });
    EXPECT_TRUE(baku->isUseActiveSkill);
    EXPECT_FLOAT_EQ(baku->activeSkillExecutionTime, 4.0f);
    // 30000 thousandths of a percent of 200000.
    EXPECT_EQ(baku->activeSkillCancelDamageLimit, 60000);
    // A saucer left at the player change: no reservation.
    B().Do([&] { baku->NotifyGameStateExitPlayerChange(); });
    EXPECT_FALSE(baku->isReservationOneTimeActiveSkill);
    B().Do([&] { saucers[0]->Damage(saucers[0]->life + 10, {0, 0, 1}, true, true); });
    B().Frames(40);
    ASSERT_TRUE(baku->Saucers().empty());
    B().Do([&] { baku->NotifyGameStateExitPlayerChange(); });
    EXPECT_TRUE(baku->isReservationOneTimeActiveSkill);
    // Charging: hits add up and reaching the limit cancels the charge with the damage motion.
    B().Do([&] {
        baku->life = baku->maxlife = 200000;
        baku->Event();
    });
    ASSERT_TRUE(baku->isEnableActiveSkill);
    B().Do([&] {
        baku->Damage(30000, {0, 0, 1}, true, false);
        EXPECT_FALSE(baku->isActiveSkillCancel);
        baku->Damage(30000, {0, 0, 1}, true, false);
    });
    EXPECT_EQ(baku->activeSkillCancelTakeDamage, 60000);
    EXPECT_TRUE(baku->isActiveSkillCancel);
    B().Frames(40);
    EXPECT_FALSE(baku->isEnableActiveSkill);
    EXPECT_TRUE(baku->IsState(ObjectState::Wait));
}

TEST_F(BakuTest, ACupIsDrunkOnlyAfterAPlayerChangeAndTheSeedPicksItAlike) {
    Build(0);
    std::vector<Cup*> cups;
    B().Do([&] {
        for (int i = 0; i < 4; ++i) {
            auto* c = Make<Cup>(Cup::kHighObjectId, 98006, {-3.0f + 2.0f * static_cast<float>(i), 0, 2});
            ASSERT_NE(c, nullptr);
            c->Appear();
            cups.push_back(c);
        }
    });
    B().Frames(30);
    ASSERT_EQ(cups.size(), 4u);
    for (Cup* c : cups) EXPECT_FALSE(c->IsTargetCup);
    // Every cup stands in group 0 of the stand-in's formation; none drinkable yet: the boss waits.
    std::vector<int32_t> groups;
    B().Do([&] {
        for (auto* e : Ovani::Battle::EnemyManager::Of(B().world())->Lists()) {
            if (dynamic_cast<Cup*>(e)) groups.push_back(e->enemyGroupIndex());
        }
    });
    B().Do([&] { baku->Attack(groups, 7, 1500, 2); });
    EXPECT_TRUE(baku->IsState(ObjectState::Wait));
    // After the player change each may be drunk; the same seed gives the same cup, and the shared
    // generator's next draw is what it would have been.
    B().Do([&] { Ovani::Battle::EnemyManager::Of(B().world())->OnGameStateExitPlayerChange.Invoke(); });
    for (Cup* c : cups) EXPECT_TRUE(c->IsTargetCup);
    uint32_t expectedNext = 0, next = 0;
    const Cup* expected = nullptr;
    B().Do([&] {
        Engine::Random& shared = B().world().Get<Engine::Random>();
        Engine::Random copy;
        copy.set_state(shared.state());
        expectedNext = copy.NextUInt();
        baku->Attack(groups, 7, 1500, 2);
        next = shared.NextUInt();
        std::vector<Cup*> ordered;
        for (auto* e : Ovani::Battle::EnemyManager::Of(B().world())->Lists()) {
            if (auto* c = dynamic_cast<Cup*>(e)) ordered.push_back(c);
        }
        Engine::Random seeded(7);
        expected = ordered.at(static_cast<size_t>(seeded.Range(0, static_cast<int>(ordered.size()))));
    });
    ASSERT_TRUE(baku->IsState(ObjectState::Attack));
    EXPECT_EQ(next, expectedNext);
    B().Do([&] { EXPECT_EQ(baku->TargetTeaCup(), expected); });
    // The drinking plays out: the cup dies and the boss has its buff, back where it started.
    const Engine::Vector3 home = baku->position();
    // Its height follows the jump curve on the way to the cup and back: above its start between.
    float highest = home.y;
    for (int i = 0; i < 150; ++i) {
        B().Frames(1);
        highest = std::max(highest, baku->position().y);
    }
    EXPECT_GT(highest, home.y + 0.5f);
    EXPECT_TRUE(baku->IsState(ObjectState::Wait));
    EXPECT_TRUE(expected->IsDown());
    EXPECT_NEAR(baku->position().x, home.x, 0.05f);
    EXPECT_NEAR(baku->position().z, home.z, 0.05f);
}

TEST_F(BakuTest, ASummonDropsItsHatOverAPlaceholderAndRaisesItAgain) {
    Build(0);
    // No placeholder in the group: the boss waits at once and the skill flag is cleared.
    Ovani::EnemyEliminationParam param;
    param.targetGroupIndices = std::vector<int32_t>{0};
    B().Do([&] {
        baku->turnSkillMarks.Set(Ovani::Battle::TurnSkillMark::BakuSummonTeaCup);
        baku->Attack(param);
    });
    EXPECT_TRUE(baku->IsState(ObjectState::Wait));
    EXPECT_FALSE(baku->IsProcessingTurnSkill());
    Ovani::Battle::EnemyBaseController* placeholder = nullptr;  // stands in group 0
    B().Do([&] {
        placeholder = Make<Ovani::Battle::EnemyBaseController>(Baku::kEmptyObjectId, 98004, {2, 0, 3});
        ASSERT_NE(placeholder, nullptr);
        placeholder->groupIndex = 0;
        placeholder->Appear();
    });
    B().Frames(30);
    B().Do([&] { baku->Attack(param); });
    ASSERT_TRUE(baku->IsState(ObjectState::Attack));
    EXPECT_EQ(baku->summonTeaCupState, Baku::SummonTeaCupState::HatMoveBaseUp);
    // The hat drops over the placeholder, rises again (the turn player asks the room to eliminate
    // the group under it as the hat reaches it) and the boss waits.
    int frames = 0;
    bool hatDown = false;
    while (frames < 150 && baku->IsState(ObjectState::Attack)) {
        B().Frames(1);
        ++frames;
        hatDown = hatDown || baku->summonTeaCupState == Baku::SummonTeaCupState::HatMoveCupUp;
    }
    EXPECT_TRUE(hatDown);
    EXPECT_TRUE(baku->IsState(ObjectState::Wait));
    EXPECT_EQ(baku->summonTeaCupState, Baku::SummonTeaCupState::None);
    // 0.5 s up, 0.5 + 0.16 s down, 0.2 + 0.16 s up, 0.5 s pause and 0.833 s back down.
    EXPECT_NEAR(frames * kFrame, 2.853f, 0.2f);
}

// The hat's model: its "p_01" part takes a copy of its own of the boss's attribute material as the
// hat is made, its other part keeps the hat's own. The pool keeps the hat once its boss has gone,
// and the next baku to summon takes that very hat in its own colour: a boss of no colour shows the
// hat's own look, not the last boss's.
TEST_F(BakuTest, TheSummonedHatsP01PartWearsACopyOfTheBossColourAndAKeptHatTheNextBossColour) {
    using Effect = Ovani::Battle::EffectRecorder::Effect;
    using Ovani::AttributeID;
    const Ovani::EffectID hatId = static_cast<Ovani::EffectID>(180);
    const auto ownP01 = Ovani::Battle::EffectModelBodies::PartMaterial(hatId, "p_01");
    const auto ownP02 = Ovani::Battle::EffectModelBodies::PartMaterial(hatId, "p_02");
    ASSERT_TRUE(ownP01 && ownP02);
    Ovani::EnemyEliminationParam param;
    param.targetGroupIndices = std::vector<int32_t>{0};
    auto parts = [](Effect& hat, std::string_view name) {
        std::vector<Engine::Renderer*> found;
        hat.VisitRenderers(name, [&](Engine::Renderer& r) { found.push_back(&r); });
        return found;
    };
    Build(0);
    Engine::SceneObject* body = nullptr;
    Effect* last = nullptr;
    for (AttributeID attribute : {AttributeID::Red, AttributeID::None, AttributeID::Blue}) {
        SCOPED_TRACE(static_cast<int>(attribute));
        if (last) {
            // The last boss goes back to the pool, its hat to the effects' kept bodies.
            B().Do([&] { B().registry->Remove(baku); });
            B().Frames(2);
            EXPECT_TRUE(last->destroyed);
            EXPECT_FALSE(body->activeSelf());
            B().Do([&] {
                baku = Make<Baku>(Baku::kHighObjectId, 98003, {0, 0, 6});
                ASSERT_NE(baku, nullptr);
                baku->Appear();
            });
            B().Frames(40);
            ASSERT_TRUE(baku->IsState(ObjectState::Wait));
        }
        // A placeholder in group 0, and the summon by a boss of that colour.
        B().Do([&] {
            auto* placeholder = Make<Ovani::Battle::EnemyBaseController>(Baku::kEmptyObjectId, 98004, {2, 0, 3});
            ASSERT_NE(placeholder, nullptr);
            placeholder->groupIndex = 0;
            placeholder->Appear();
        });
        B().Frames(30);
        B().Do([&] {
            baku->attributeID = attribute;
            baku->Attack(param);
        });
        ASSERT_EQ(baku->summonTeaCupState, Baku::SummonTeaCupState::HatMoveBaseUp);
        auto* hat = dynamic_cast<Effect*>(baku->summonHat);
        ASSERT_NE(hat, nullptr);
        ASSERT_NE(hat, last);
        ASSERT_EQ(hat->id, hatId);
        ASSERT_TRUE(hat->body);
        if (body) {
            EXPECT_EQ(hat->body.get(), body) << "the kept hat, not a new one";
        }
        body = hat->body.get();
        last = hat;
        EXPECT_TRUE(body->activeSelf());
        const auto p01 = parts(*hat, Baku::kHatModelMeshName);
        ASSERT_EQ(p01.size(), 1u);
        const auto worn = p01[0]->sharedMaterial();
        ASSERT_NE(worn, nullptr);
        if (const auto boss = baku->GetAttributeMaterial()) {
            EXPECT_NE(worn, boss) << "a copy of its own";
            EXPECT_EQ(worn->name(), boss->name());
            EXPECT_EQ(worn->color(), boss->color());
        } else {
            EXPECT_EQ(attribute, AttributeID::None);
            EXPECT_EQ(worn, ownP01);
        }
        const auto p02 = parts(*hat, "p_02");
        ASSERT_EQ(p02.size(), 1u);
        EXPECT_EQ(p02[0]->sharedMaterial(), ownP02);
    }
    EXPECT_EQ(B().standIns->effects->bodies.made(), 1);
}

}  // namespace
