/*
 * Drives one character with 10 life through hits, death, gauge display and movement, and checks
 * the state, life and flags it is left with. The fixture registers recording gauges in the test
 * world, adds the character and puts it at rest. Each test then calls the character's operations
 * directly, or through StateChange as the room does, and reads the outcome from its fields. Time
 * passes only where a test calls Frames or FixedUpdateObject, so a timed state lasts until enough
 * frames have been run by hand.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/field/FieldIds.h"
#include "battle/player/BattleWorld.h"
#include "battle/player/CharacterBaseController.h"
#include "battle/ports/LifeGaugePorts.h"
#include "engine/scene/Transform.h"

namespace {

using Engine::Vector3;
using Ovani::CharacterBaseController;
using Ovani::ObjectState;
namespace GaugePorts = Ovani::Battle::Ports;

// The battle screen's gauges, recording what the characters ask of them.
struct RecordingGauges final : GaugePorts::ILifeGauges {
    // Keeps the last value of each setter. It starts visible, so a later false proves that the
    // character asked for the hide.
    struct Item final : GaugePorts::ILifeGaugeItem {
        Vector3 position;
        int32_t life = 0;
        bool visible = true;
        void SetPosition(const Vector3& p) override { position = p; }
        void SetLife(int32_t l) override { life = l; }
        void SetVisible(bool v) override { visible = v; }
    };
    // Each item sits behind its own pointer, so the address handed to a character stays valid when
    // the vector grows.
    std::vector<std::unique_ptr<Item>> items;
    int removed = 0;
    int bossDamage = 0;
    GaugePorts::ILifeGaugeItem* AddLifeGauge(const Vector3& p, int32_t life, int32_t maxLife, Ovani::EnemyHpGaugeSize) override {
        // A maximum life of 0 yields no gauge, which makes the character under test cope with a
        // null item.
        if (maxLife == 0) return nullptr;
        items.push_back(std::make_unique<Item>());
        items.back()->position = p;
        items.back()->life = life;
        return items.back().get();
    }
    // Counts the return but keeps the item in the list, so a reference a test took to it can still
    // be read.
    void RemoveLifeGauge(GaugePorts::ILifeGaugeItem*) override { ++removed; }
    // A running total over all hits: expectations on it add up from one hit to the next within a
    // test.
    void AddDamageLifeTargetLifeGauge(int32_t d) override { bossDamage += d; }
};

class CharacterBaseTest : public OvaniTest::BattleWorldTest {
protected:
    // The gauges member is initialised before this body runs, so Provide gets a live object. Life
    // and maximum are both set to 10 by hand, and Wait() gives every test the same starting state.
    CharacterBaseTest() {
        world_.Provide<GaugePorts::ILifeGauges>(gauges);
        object = Make("Character");
        character = object->AddComponent<CharacterBaseController>();
        character->life = character->maxlife = 10;
        character->Wait();
    }
    // Runs UpdateObject alone, at 30 frames a second by default. The fixed step that walks a
    // movement has to be called separately.
    void Frames(int n, float dt = 1.0f / 30.0f) {
        for (int i = 0; i < n; ++i) character->UpdateObject(dt);
    }
    ObjectState State() const { return character->stateMachine.GetCurrentState(); }
    bool LifeZeroFlag() const { return character->IsObjectBaseFlags(Ovani::Flag(Ovani::ObjectBaseFlags::LifeZero)); }

    std::shared_ptr<RecordingGauges> gauges = std::make_shared<RecordingGauges>();
    // Both are plain pointers that the fixture does not own; once a test has destroyed the object,
    // neither may be used again.
    Engine::SceneObject* object = nullptr;
    CharacterBaseController* character = nullptr;
};

TEST_F(CharacterBaseTest, AHitDealsAtMostTheLifeLeftAndDiesOnlyWhenAskedTo) {
    // With this flag set, the damage dealt is also expected on the boss gauge, where it adds up
    // below: 3, then 3 + 7 = 10, then 10 + 4 = 14.
    character->SetObjectBaseFlags(Ovani::Flag(Ovani::ObjectBaseFlags::DispBossGauge));
    character->Damage(3, Vector3(0, 0, 1), true, true);
    EXPECT_EQ(character->life, 7);
    EXPECT_EQ(character->damageValue, 3);
    EXPECT_EQ(character->addForce, Vector3(0, 0, 1));
    EXPECT_EQ(State(), ObjectState::Damage);
    // 14 frames of 1/30 s make about 0.47 s, just short of the half second that the damage state
    // lasts; the 15th frame ends it.
    Frames(14);
    EXPECT_EQ(State(), ObjectState::Damage);
    Frames(1);  // half a second later the character is back at rest
    EXPECT_EQ(State(), ObjectState::Wait);

    // Emptying life without leave to die keeps the state at life 0.
    character->Damage(15, Vector3(), true, false);
    // A hit of 15 on 7 life deals 7: damageValue holds what was really taken, not what was asked
    // for.
    EXPECT_EQ(character->life, 0);
    EXPECT_EQ(character->damageValue, 7);
    EXPECT_EQ(State(), ObjectState::Wait);
    EXPECT_EQ(gauges->bossDamage, 10);

    // The hit before left life at 0, so some is given back for a last hit that can kill: 15 on 4
    // deals 4.
    character->life = 4;
    character->Damage(15, Vector3(), true, true);
    EXPECT_EQ(character->damageValue, 4);
    EXPECT_EQ(gauges->bossDamage, 14);
    EXPECT_EQ(State(), ObjectState::Dead);
    EXPECT_TRUE(LifeZeroFlag());
    EXPECT_FALSE(character->isHit);
    EXPECT_FLOAT_EQ(character->invincibleTimer, 0.8f);
}

// The life left is taken in 64 bits, and a negative hit heals nothing.
TEST_F(CharacterBaseTest, HitsAtTheLimitsNeitherWrapTheLifeNorHeal) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t life, damage, lifeAfter, dealt;
    };
    // In 32 bits, 10 minus kMin would be 2147483658, past the largest value, and would wrap. The
    // rows also show that life is not cut to maxlife: it starts at kMax here while maxlife is 10,
    // and a hit of 1 leaves kMax - 1.
    const Case cases[] = {
        {10, kMin, 10, 0}, {10, -50, 10, 0}, {kMax, kMax, 0, kMax}, {kMax, 1, kMax - 1, 1}, {0, kMax, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.life) + " hit by " + std::to_string(c.damage));
        character->life = c.life;
        character->Damage(c.damage, Vector3(), false, false);
        EXPECT_EQ(character->life, c.lifeAfter);
        EXPECT_EQ(character->damageValue, c.dealt);
    }
}

TEST_F(CharacterBaseTest, DeadAndVanishingCharactersStayPutAndHittabilityFollowsTheState) {
    using Op = void (*)(CharacterBaseController&);
    // Operations that must do nothing to a character held in Dead or DisAppear. Both kinds of hit
    // are among them, so life is checked along with the state.
    const std::vector<Op> ignored = {
        [](CharacterBaseController& c) { c.Wait(); },
        [](CharacterBaseController& c) { c.Attack(); },
        [](CharacterBaseController& c) { c.Move(); },
        [](CharacterBaseController& c) { c.Damage(1, Vector3(), true, true); },
        [](CharacterBaseController& c) { c.RandaDamage(1, Vector3(), true); },
    };
    for (ObjectState held : {ObjectState::Dead, ObjectState::DisAppear}) {
        for (size_t i = 0; i < ignored.size(); ++i) {
            character->life = 10;
            character->stateMachine.SetState(held);
            ignored[i](*character);
            EXPECT_EQ(State(), held) << i;
            EXPECT_EQ(character->life, 10) << i;
        }
    }
    // A rapid hit in progress takes no single hit.
    character->stateMachine.SetState(ObjectState::RandaDamage);
    // Asks for every effect of a hit, with leave to die, so the untouched life can only come from
    // the state that is in progress.
    character->Damage(5, Vector3(), true, true);
    EXPECT_EQ(character->life, 10);

    struct Case {
        Op op;
        bool hittable;
        ObjectState state;
    };
    const std::vector<Case> cases = {
        {[](CharacterBaseController& c) { c.Dead(0, Vector3()); }, false, ObjectState::Dead},
        {[](CharacterBaseController& c) { c.Wait(); }, true, ObjectState::Wait},
        {[](CharacterBaseController& c) { c.SkillAfterDead(0, Vector3()); }, false, ObjectState::SkillAfterDead},
        {[](CharacterBaseController& c) { c.RandaDamage(2, Vector3(), true); }, true, ObjectState::RandaDamage},
        {[](CharacterBaseController& c) { c.Sleep(); }, false, ObjectState::Sleep},
        {[](CharacterBaseController& c) { c.Damage(1, Vector3(), true, true); }, true, ObjectState::Damage},
        {[](CharacterBaseController& c) { c.Appear(); }, false, ObjectState::Appear},
        {[](CharacterBaseController& c) { c.Disappear(true); }, false, ObjectState::DisAppear},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        character->life = 10;
        character->stateMachine.SetState(ObjectState::Wait);
        // Starts from the opposite of the expected value, so a match proves that the operation
        // wrote isHit itself. It also shows that Damage and RandaDamage, called directly, land
        // while isHit is false; that check belongs to StateChange.
        character->isHit = !cases[i].hittable;
        cases[i].op(*character);
        EXPECT_EQ(character->isHit, cases[i].hittable) << i;
        EXPECT_EQ(State(), cases[i].state) << i;
    }
    EXPECT_TRUE(character->IsObjectBaseFlags(Ovani::Flag(Ovani::ObjectBaseFlags::AfterRemove)));
}

TEST_F(CharacterBaseTest, TheRoomsDamageSkipsAnInvincibleOrUnhittableCharacterButDeathAlwaysLands) {
    // The two conditions are tried one at a time: first the invincible timer with isHit still
    // true, then isHit false with the timer at 0. Either is enough to refuse the damage.
    character->SetInvincibleTimer(0.5f);
    character->StateChange(ObjectState::Damage, 4, Vector3(), false);
    character->StateChange(ObjectState::RandaDamage, 4, Vector3(), false);
    EXPECT_EQ(character->life, 10);
    EXPECT_EQ(State(), ObjectState::Wait);

    character->SetInvincibleTimer(0.0f);
    character->isHit = false;
    character->StateChange(ObjectState::Damage, 4, Vector3(), false);
    EXPECT_EQ(character->life, 10);

    character->isHit = true;
    character->StateChange(ObjectState::Damage, 4, Vector3(), false);
    EXPECT_EQ(character->life, 6);
    EXPECT_EQ(State(), ObjectState::Damage);
    character->StateChange(ObjectState::Stop, 0, Vector3(), false);  // not one the room changes
    EXPECT_EQ(State(), ObjectState::Damage);

    // Both conditions that refuse damage hold at once here, and Dead still goes through. DisAppear
    // is then accepted from Dead, although Wait, Attack, Move and hits are not.
    character->SetInvincibleTimer(0.5f);
    character->isHit = false;
    character->StateChange(ObjectState::Dead, 0, Vector3(), false);
    EXPECT_EQ(State(), ObjectState::Dead);
    character->StateChange(ObjectState::DisAppear, 0, Vector3(), true);
    EXPECT_EQ(State(), ObjectState::DisAppear);
}

TEST_F(CharacterBaseTest, ADamageStateWithoutLifeIsReportedAndBecomesDeath) {
    character->life = 0;
    // Sets the state directly, without going through Damage(), so it is entering the state that
    // notices the empty life and turns it into Dead.
    character->stateMachine.SetState(ObjectState::Damage);
    EXPECT_EQ(State(), ObjectState::Dead);
}

TEST_F(CharacterBaseTest, TheGaugeFollowsItsAnchorShowsLifeHidesOnLeavingAndGoesBackAtTheEnd) {
    Engine::SceneObject* head = object->CreateChild("Head");
    // The gauge is placed at the anchor's world position plus the offset: 2 + 0.5 gives a height
    // of 2.5. After the object moves to (3, 0, 1), one frame brings the gauge to (3, 2.5, 1).
    head->transform()->set_localPosition(Vector3(0, 2, 0));
    character->dispLifeGaugeTransform = head->transform();
    character->dispLifeGaugeOffset = Vector3(0, 0.5f, 0);
    character->AddLifeGauge();
    ASSERT_EQ(gauges->items.size(), 1u);
    RecordingGauges::Item& item = *gauges->items[0];
    EXPECT_EQ(item.position, Vector3(0, 2.5f, 0));

    object->transform()->set_position(Vector3(3, 0, 1));
    Frames(1);
    EXPECT_EQ(item.position, Vector3(3, 2.5f, 1));
    character->Damage(4, Vector3(), false, false);
    EXPECT_EQ(item.life, 6);
    character->Disappear(false);
    EXPECT_FALSE(item.visible);
    // The gauge was hidden by Disappear but not yet given back; destroying the object returns it,
    // exactly once.
    Engine::DestroyImmediate(object);
    EXPECT_EQ(gauges->removed, 1);

    // A character of no maximum life gets no gauge, and every gauge step passes it by.
    Engine::SceneObject* other = Make("Prop");
    // Its maxlife is left unset, so the recorder hands back null, and the hit and the destruction
    // below must get by without a gauge. The removal count stays at 1.
    auto* prop = other->AddComponent<CharacterBaseController>();
    prop->AddLifeGauge();
    EXPECT_EQ(prop->lifeGaugeItemController, nullptr);
    prop->Damage(1, Vector3(), true, true);
    Engine::DestroyImmediate(other);
    EXPECT_EQ(gauges->removed, 1);
}

TEST_F(CharacterBaseTest, AWaitingCharacterWithAMovementWalksItInTheFixedStep) {
    Ovani::Table::MoveParam step;
    step.MoveTime = 0.5f;
    // A local step is measured from appearPosition: (1, 0, 0) + (0, 0, 4) ends at (1, 0, 4).
    step.Position = Vector3(0, 0, 4);
    step.MoveSpaceTypeID = Ovani::ObjectMeveSpaceTypeID::Local;
    Ovani::Table::MoveParamItem item;
    item.IsLoop = false;
    item.MoveParams = std::vector<Ovani::Table::MoveParam>{step};
    character->appearPosition = Vector3(1, 0, 0);
    character->SetMoveParamItem(item);
    // One ordinary frame is enough for the waiting character to notice its movement and change to
    // Move; no distance is covered until the fixed steps run.
    Frames(1);
    EXPECT_EQ(State(), ObjectState::Move);
    // 30 fixed steps of 1/60 s add up to the 0.5 s of MoveTime, so the step is finished when the
    // loop ends.
    for (int i = 0; i < 30; ++i) character->FixedUpdateObject(1.0f / 60.0f);
    EXPECT_EQ(object->transform()->position(), Vector3(1, 0, 4));
    EXPECT_EQ(State(), ObjectState::Move);  // resting until the room starts the next step

    // The room's start of the next step runs off the end of the list: the character waits.
    character->SetMoveIndex(1);
    // Index 1 is past the end of a list of one step, and IsLoop is false, so the movement stops
    // instead of wrapping.
    EXPECT_EQ(State(), ObjectState::Wait);
    EXPECT_FALSE(character->move.isMove);

    // Appear starts the movement over from its first step.
    character->Appear();
    EXPECT_TRUE(character->move.isMove);
    EXPECT_EQ(character->move.moveIndex, 0);
}

}  // namespace
