// The field object base: its first state, children, hit stops, the director's events, sound
// placement and its suspend record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/BattleWorld.h"
#include "battle/field/ObjectBaseController.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace battle_test {
namespace {

using Engine::Vector3;
using Ovani::ObjectBaseController;
using Ovani::ObjectState;
using Ovani::ObjectTypeID;
namespace StandIn = Ovani::Battle::StandInIDs;

// Puts objects into a running battle through its registry, sets their fields or calls their
// methods inside battle.Do, and checks the state they end in. SetUp starts the battle, runs two
// frames and forces play, so a test begins with the battle under way. Enter hands back a plain
// pointer to the object just listed, and the registry, director and hooks that the tests read are
// those of the fixture's one battle.
class FieldObject : public ::testing::Test {
protected:
    void SetUp() override {
        battle.Start();
        battle.Frames(2);
        battle.ForcePlay();
    }
    ObjectBaseController* Enter(Ovani::ObjectID id, ObjectTypeID type, const Vector3& at) {
        return battle.Do([&] {
            battle.registry->Entry(id, type, at, {0, 0, 0}, 0, std::nullopt);
            // The entered object is taken to be the last one listed, so the read belongs in the
            // same Do as the Entry, before anything else can be listed.
            return battle.registry->lists().back().get();
        });
    }
    BattleWorld battle;
};

TEST_F(FieldObject, FirstStateChildrenAndHitStop) {
    ObjectBaseController* item = Enter(StandIn::Item, ObjectTypeID::Item, {0, 0, 0});
    ObjectBaseController* child = Enter(StandIn::Item, ObjectTypeID::Item, {1, 0, 0});
    // Its first state is its manager's to give: the item manager sets an item waiting as it sets
    // it up.
    EXPECT_TRUE(item->IsState(ObjectState::Wait));
    EXPECT_FALSE(item->IsDamageOrDead());

    battle.Do([&] {
        item->AddChild(child);
        item->AddChild(child);
    });
    // The second AddChild of the same child adds no second entry, so the single RemoveChild below
    // is enough to empty the list.
    EXPECT_EQ(item->childObjectLists.size(), 1u);
    EXPECT_EQ(child->parentObject.get(), item);
    battle.Do([&] { item->RemoveChild(child); });
    EXPECT_TRUE(item->childObjectLists.empty());
    EXPECT_FALSE(item->isGravity);
    // With no children left, the object it carried falls to the ground.
    battle.Do([&] {
        // The removal above left isGravity false. This one starts with the child list already
        // empty and a ground height of 2, and ends with gravity on and the height at 0.
        item->groundHeight = 2.0f;
        item->RemoveChild(child);
    });
    EXPECT_TRUE(item->isGravity);
    EXPECT_EQ(item->groundHeight, 0.0f);

    struct Case {
        float left, set;
        bool active;
        float after;
    };
    // A new hit stop replaces the time left even when it is shorter (0.3 becomes 0.1), but a zero
    // does not clear it (0.3 stays), and an inactive object takes none.
    for (const Case c : {Case{0.3f, 0.0f, true, 0.3f}, Case{0.3f, 0.1f, true, 0.1f}, Case{0.0f, 0.5f, true, 0.5f},
                         Case{0.3f, 0.1f, false, 0.3f}}) {
        battle.Do([&] {
            child->hitStopTimer = c.left;
            child->sceneObject()->SetActive(c.active);
            child->SetHitStop(c.set);
            // The last row switches the child off; it is active again before its timer is read.
            child->sceneObject()->SetActive(true);
        });
        EXPECT_FLOAT_EQ(child->hitStopTimer, c.after) << c.left << " -> " << c.set << (c.active ? "" : " inactive");
    }
}

// A paused object sits out its physics step only while nothing is in play; an unpaused one
// takes it whatever the director says: it moves by its speed and counts its timers down.
TEST_F(FieldObject, APausedObjectSitsOutItsStepOnlyOutOfPlay) {
    struct Case {
        bool paused, inPlay, steps;
    };
    for (const Case c : {Case{false, true, true}, Case{false, false, true}, Case{true, true, true}, Case{true, false, false}}) {
        ObjectBaseController* item = Enter(StandIn::Item, ObjectTypeID::Item, {0, 0, 0});
        const Vector3 from = item->position();
        battle.Do([&] {
            battle.director->set_isPlay(c.inPlay);
            item->isPaused = c.paused;
            // Speed is the distance moved in one step, not per second: a step of 0.25 moves the
            // item the whole 0.5, while the timer drops by the step's time, from 1.0 to 0.75.
            item->speed = Vector3(0.5f, 0, 0);
            item->SetInvincibleTimer(1.0f);
            // The qualified name skips virtual dispatch, so the base class's step runs even if the
            // item's class overrides it.
            item->ObjectBaseController::FixedUpdateObject(0.25f);
        });
        const std::string what = std::string(c.paused ? "paused" : "unpaused") + (c.inPlay ? ", in play" : ", out of play");
        EXPECT_EQ(item->position().x, from.x + (c.steps ? 0.5f : 0.0f)) << what;
        EXPECT_EQ(item->invincibleTimer, c.steps ? 0.75f : 1.0f) << what;
    }
    // The last row leaves the director out of play.
    battle.Do([&] { battle.director->set_isPlay(true); });
}

TEST_F(FieldObject, TheDirectorsEventsAreSubscribedOnce) {
    ObjectBaseController* item = Enter(StandIn::Item, ObjectTypeID::Item, {0, 0, 0});
    auto& hooks = battle.director->battleHooks;
    battle.Do([&] { item->Initialize(); });
    // Other objects may listen as well, so the checks below compare with this count instead of a
    // fixed number. It is taken after one explicit Initialize, so the next call is certain to be a
    // repeat.
    const size_t listening = hooks.OnShotService.size();
    // Also keeps the unsigned listening - 1 below from wrapping round.
    ASSERT_GE(listening, 1u);
    battle.Do([&] { item->Initialize(); });
    EXPECT_TRUE(item->isActionEventRegistered);
    EXPECT_EQ(hooks.OnShotService.size(), listening);
    EXPECT_EQ(hooks.OnFinishBallReturn.size(), listening);
    // One subscription each: leaving once is enough to hear nothing more.
    battle.Do([&] { item->SubtractActionEvent(); });
    EXPECT_FALSE(item->isActionEventRegistered);
    EXPECT_EQ(hooks.OnShotService.size(), listening - 1);
    EXPECT_EQ(hooks.OnUpdateTeamSkill.size(), listening - 1);
}

TEST_F(FieldObject, SoundsFollowTheScreenWithinTheirBounds) {
    ObjectBaseController* item = Enter(StandIn::Item, ObjectTypeID::Item, {0, 0, 0});
    for (const Vector3 at : {Vector3(0, 0, 0), Vector3(5, 0, 4), Vector3(-5, 0, -8), Vector3(40, 0, 60), Vector3(-40, 0, -60)}) {
        // Both values are read in the Do that moves the item, so they belong to the same position.
        const auto pv = battle.Do([&] {
            item->set_position(at);
            return std::make_pair(item->UpdatePanValues(), item->GetVolume());
        });
        EXPECT_GE(pv.first.pan, -1.0f);
        EXPECT_LE(pv.first.pan, 1.0f);
        EXPECT_GE(pv.first.volume, 0.8f) << at.x;
        EXPECT_LE(pv.first.volume, 1.0f);
        EXPECT_GE(pv.second, 0.6f) << at.x;
        EXPECT_LE(pv.second, 1.0f);
    }
    // Left of the middle pans left.
    const float left = battle.Do([&] {
        item->set_position({-4, 0, 0});
        return item->UpdatePanValues().pan;
    });
    const float right = battle.Do([&] {
        item->set_position({4, 0, 0});
        return item->UpdatePanValues().pan;
    });
    EXPECT_LT(left, 0.0f);
    EXPECT_GT(right, 0.0f);
}

TEST_F(FieldObject, TheSuspendRecordRoundTripsAndABadOneIsRefused) {
    ObjectBaseController* enemy = Enter(battle_test::RecordingIDs::Enemy, ObjectTypeID::Enemy, {1.5f, 0, 2.5f});
    battle.Do([&] {
        enemy->life = 1234;
        enemy->objectBaseFlags = Ovani::Flag(Ovani::ObjectBaseFlags::Critical);
        enemy->ObjectRandSeed = 77;
        battle.registry->StackInterruptedDataAll();
    });
    auto& records = battle.registry->interruptedRecords();
    // Looked up by the owner's guid, as the record's place in the list is not known here.
    auto found = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.first == enemy->guid().ToString(); });
    ASSERT_NE(found, records.end());
    const std::string text = found->second;

    // A second enemy, entered at the origin, takes the record, so the values checked below have to
    // come from the text and not from the first enemy.
    ObjectBaseController* restored = Enter(battle_test::RecordingIDs::Enemy, ObjectTypeID::Enemy, {0, 0, 0});
    battle.Do([&] { restored->LoadInterruptedData(text); });
    ASSERT_TRUE(restored->interruptedData.has_value());
    EXPECT_EQ(restored->life, 1234);
    EXPECT_EQ(restored->objectBaseFlags, Ovani::Flag(Ovani::ObjectBaseFlags::Critical));
    EXPECT_EQ(restored->interruptedData->ObjectRandSeed, 77);
    // The position is checked in the loaded record, not on the object: loading is not shown here
    // to move the enemy.
    EXPECT_EQ(restored->interruptedData->Position(), Vector3(1.5f, 0, 2.5f));
    // The line names its owner's type, so the loader can tell it from the game line.
    EXPECT_EQ(restored->interruptedData->ObjectTypeId(), ObjectTypeID::Enemy);

    // A damaged record is reported and changes nothing.
    for (const char* bad : {"{", "[]", R"({"life": "many"})", ""}) {
        battle.Do([&] { restored->LoadInterruptedData(bad); });
        // The good load above left a record in place, so the first bad text shows that a refused
        // load empties interruptedData, while the life of 1234 it had already restored stays.
        EXPECT_FALSE(restored->interruptedData.has_value()) << bad;
        EXPECT_EQ(restored->life, 1234) << bad;
    }
}

}  // namespace
}  // namespace battle_test
