/*
 * Runs a movement list against a recording owner and checks poses, timers and the calls made back
 * to the owner. A list is handed over with SetMoveParamItem, SetMoveParam starts a step, and
 * UpdateMoveParam spends the step's wait and then moves the owner. When a timed step ends, the
 * owner is told the next index and the movement rests until SetMoveIndex starts that step. The
 * snapshot test carries a half-finished step through JSON into a second movement and lets both run
 * on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/player/CharacterMove.h"
#include "engine/json/JsonUtility.h"
#include "framework/utility/EasingRate.h"

namespace {

using namespace Ovani::Battle;
using Engine::Quaternion;
using Engine::Vector3;
using Ovani::Table::MoveParam;
using Ovani::Table::MoveParamItem;

// Records what the movement does to its character.
struct RecordingOwner final : ICharacterMoveOwner {
    // Written by SetMovePose and read back by MovePosition, so a new step starts from wherever the
    // last one left the owner.
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    Vector3 appear;
    float timeScale = 1.0f;
    // Counts how often a list without loop ran out; a looping list that wraps must leave it at 0.
    int listEnds = 0;
    // The next index reported at the end of each timed step, in order. Tests feed the last entry
    // back through SetMoveIndex, as the room's event would.
    std::vector<int32_t> arrivals;
    std::vector<int32_t> sounds;

    Vector3 MovePosition() const override { return position; }
    Quaternion MoveRotation() const override { return rotation; }
    void SetMovePose(const Vector3& p, const Quaternion& r) override {
        position = p;
        rotation = r;
    }
    Vector3 MoveAppearPosition() const override { return appear; }
    float MoveTimeScale() const override { return timeScale; }
    void OnMoveListEnd() override { ++listEnds; }
    void PlayMoveSound(Ovani::SoundID s) override { sounds.push_back(static_cast<int32_t>(s)); }
    void OnMoveStepArrived(int32_t next) override { arrivals.push_back(next); }
};

// Leaves Rotation and Ease at the defaults of MoveParam, so a test that depends on either sets it
// on the returned step.
MoveParam Step(float wait, float time, Vector3 position,
               Ovani::ObjectMeveSpaceTypeID space = Ovani::ObjectMeveSpaceTypeID::World, int32_t sound = 0) {
    MoveParam p;
    p.WaitTime = wait;
    p.MoveTime = time;
    p.Position = position;
    p.MoveSpaceTypeID = space;
    p.SoundID = static_cast<Ovani::SoundID>(sound);
    return p;
}

MoveParamItem Item(std::vector<MoveParam> steps, bool loop) {
    MoveParamItem item;
    item.IsLoop = loop;
    item.MoveParams = std::move(steps);
    return item;
}

TEST(CharacterMoveTest, TheWaitIsSpentFirstAndOnlyItsOvershootMoves) {
    RecordingOwner owner;
    CharacterMove move;
    move.SetMoveParamItem(Item({Step(0.3f, 1.0f, Vector3(10, 0, 0))}, false));
    move.SetMoveParam(owner);
    // The wait of 0.3 s takes all of the first 0.2 s. The second update needs 0.1 s more of it and
    // moves with the other 0.1 s, so x is 10 * 0.1 = 1.
    move.UpdateMoveParam(owner, 0.2f);
    EXPECT_FLOAT_EQ(move.StepTimer()->Timer(), 0.0f);
    move.UpdateMoveParam(owner, 0.2f);
    EXPECT_NEAR(move.StepTimer()->Timer(), 0.1f, 1e-6f);
    EXPECT_NEAR(owner.position.x, 1.0f, 1e-5f);
    move.UpdateMoveParam(owner, 0.2f);
    EXPECT_NEAR(move.StepTimer()->Timer(), 0.3f, 1e-6f);

    // The time scale of the character scales the fixed step.
    owner.timeScale = 0.5f;
    // At half speed an update of 0.2 s counts as 0.1 s, taking the timer from 0.3 to 0.4.
    move.UpdateMoveParam(owner, 0.2f);
    EXPECT_NEAR(move.StepTimer()->Timer(), 0.4f, 1e-6f);
}

TEST(CharacterMoveTest, AFinishedStepRestsAtItsEndPoseAndAsksTheRoomForTheNextOnce) {
    RecordingOwner owner;
    CharacterMove move;
    move.SetMoveParamItem(Item({Step(0, 0.4f, Vector3(4, 0, 0)), Step(0, 0.4f, Vector3(8, 0, 0))}, false));
    move.SetMoveParam(owner);
    // Two updates of 0.2 s finish the step of 0.4 s. The other three find no step timer and must
    // neither move the owner nor report the arrival again.
    for (int i = 0; i < 5; ++i) move.UpdateMoveParam(owner, 0.2f);
    EXPECT_EQ(owner.position, Vector3(4, 0, 0));
    // The step was built without a rotation of its own, and the end pose for such a step faces 180
    // degrees about the vertical axis.
    EXPECT_EQ(owner.rotation, Quaternion::Euler(0, 180, 0));
    EXPECT_EQ(owner.arrivals, std::vector<int32_t>{1});
    EXPECT_FALSE(move.HasStepTimer());

    // The room's event starts the next step; running off the end of a list without loop waits.
    move.SetMoveIndex(owner, 1);
    for (int i = 0; i < 3; ++i) move.UpdateMoveParam(owner, 0.2f);
    EXPECT_EQ(owner.position, Vector3(8, 0, 0));
    // The second arrival reported index 2, which is past the last step of the two.
    move.SetMoveIndex(owner, owner.arrivals.back());
    EXPECT_EQ(owner.listEnds, 1);
    EXPECT_FALSE(move.isMove);
}

TEST(CharacterMoveTest, StepsOfNoTimeLandAtOnceAndChainWithoutRoomEvents) {
    RecordingOwner owner;
    CharacterMove move;
    move.SetMoveParamItem(Item({Step(0, 0, Vector3(1, 0, 0), Ovani::ObjectMeveSpaceTypeID::World, 7),
                                Step(0, 0, Vector3(2, 0, 0)), Step(0, 1.0f, Vector3(3, 0, 0))},
                               true));
    move.SetMoveParam(owner);
    EXPECT_EQ(owner.position, Vector3(2, 0, 0));
    // moveIndex names the step to start next, not the one in progress: the third step, index 2, is
    // running here.
    EXPECT_EQ(move.moveIndex, 3);
    EXPECT_TRUE(owner.arrivals.empty());
    // Starting a step plays its sound. The second and third steps carry sound 0 and play nothing.
    EXPECT_EQ(owner.sounds, std::vector<int32_t>{7});
    ASSERT_TRUE(move.HasStepTimer());
    EXPECT_FLOAT_EQ(move.StepTimer()->Time(), 1.0f);

    // A looping list wraps to its first step.
    move.SetMoveIndex(owner, 3);
    EXPECT_EQ(move.moveIndex, 3);
    EXPECT_EQ(owner.position, Vector3(2, 0, 0));
    EXPECT_EQ(owner.listEnds, 0);
}

TEST(CharacterMoveTest, LocalStepsEndFromTheAppearPointAndRotationsAreAbsolute) {
    for (auto space : {Ovani::ObjectMeveSpaceTypeID::Local, Ovani::ObjectMeveSpaceTypeID::World}) {
        RecordingOwner owner;
        owner.appear = Vector3(5, 0, 5);
        // The owner stands away from its appear point, so the two possible origins can be told
        // apart: a local step ends at (5, 0, 5) + (1, 0, 2) = (6, 0, 7), while both kinds start
        // from the current (9, 0, 9).
        owner.position = Vector3(9, 0, 9);
        CharacterMove move;
        MoveParam step = Step(0, 1, Vector3(1, 0, 2), space);
        step.Rotation = Vector3(0, 90, 0);
        move.SetMoveParamItem(Item({step}, false));
        move.SetMoveParam(owner);
        EXPECT_EQ(move.endMovePosition,
                  space == Ovani::ObjectMeveSpaceTypeID::Local ? Vector3(6, 0, 7) : Vector3(1, 0, 2));
        EXPECT_EQ(move.endMoveRotation, Quaternion::Euler(0, 90, 0));
        EXPECT_EQ(move.startMovePosition, Vector3(9, 0, 9));
    }
}

TEST(CharacterMoveTest, EasedStepsFollowTheSineCurveAndRotationsLerpNormalised) {
    RecordingOwner owner;
    CharacterMove move;
    MoveParam step = Step(0, 1.0f, Vector3(10, 0, 0));
    step.Ease = Framework::EasingID::EaseIn;
    step.Rotation = Vector3(0, 90, 0);
    move.SetMoveParamItem(Item({step}, false));
    move.SetMoveParam(owner);
    move.UpdateMoveParam(owner, 0.25f);
    // A quarter of the step's time has passed, so the position and the rotation both use the eased
    // rate for 0.25.
    const float rate = Framework::Utility::EasingRate::Get(Framework::EasingID::EaseIn, 0.25f);
    EXPECT_NEAR(owner.position.x, 10.0f * rate, 1e-5f);
    const Quaternion end = Quaternion::Euler(0, 90, 0);
    // Blends each component from identity (0, 0, 0, 1) towards the end and then restores unit
    // length. At a rate of 0.5 the blend would be about (0, 0.354, 0, 0.854), whose length is only
    // 0.92.
    const Quaternion expect = Quaternion::Normalize(Quaternion(end.x * rate, end.y * rate, end.z * rate, 1 + (end.w - 1) * rate));
    EXPECT_NEAR(owner.rotation.y, expect.y, 1e-6f);
    EXPECT_NEAR(owner.rotation.w, expect.w, 1e-6f);
}

TEST(CharacterMoveTest, PausedMovementsAndRefusedInputLeaveEverythingAlone) {
    RecordingOwner owner;
    CharacterMove move;
    move.SetMoveParamItem(Item({Step(0, 1.0f, Vector3(10, 0, 0))}, false));
    move.SetMoveParam(owner);
    // The step has already started when the pause comes, so its timer exists and only the flag
    // keeps the update from moving the owner.
    move.isMovePaused = true;
    move.UpdateMoveParam(owner, 0.5f);
    EXPECT_EQ(owner.position, Vector3());

    // A peer's negative index is refused.
    move.SetMoveIndex(owner, -1);
    // Still 1, the value left by starting the only step; the refused index has not replaced it.
    EXPECT_EQ(move.moveIndex, 1);

    // A looping list whose steps all take no time is refused rather than chained for ever.
    CharacterMove endless;
    // Steps of no time start one another at once, so in a loop the chain would never return. The
    // whole list is dropped when it is set, which HasSteps shows.
    endless.SetMoveParamItem(Item({Step(0, 0, Vector3(1, 0, 0)), Step(0, 0, Vector3(2, 0, 0))}, true));
    EXPECT_FALSE(endless.isMove);
    EXPECT_FALSE(endless.HasSteps());
}

TEST(CharacterMoveTest, AppearRestartsAListAndClearsAnEmptyOne) {
    RecordingOwner owner;
    CharacterMove move;
    // With no list set there is nothing to restart, so isMove stays false.
    move.RestartForAppear();
    EXPECT_FALSE(move.isMove);
    move.SetMoveParamItem(Item({Step(0, 1.0f, Vector3(10, 0, 0))}, false));
    move.SetMoveParam(owner);
    move.RestartForAppear();
    EXPECT_TRUE(move.isMove);
    EXPECT_EQ(move.moveIndex, 0);
    // The running step's timer is dropped as well, so the list begins again from its first step
    // and not from the middle of the old one.
    EXPECT_FALSE(move.HasStepTimer());
}

TEST(CharacterMoveTest, TheSnapshotCarriesTheSuspendFileKeysAndRestoresMidStep) {
    RecordingOwner owner;
    CharacterMove move;
    move.SetMoveParamItem(Item({Step(0.1f, 1.0f, Vector3(10, 0, 0)), Step(0, 1.0f, Vector3(0, 0, 5))}, true));
    move.SetMoveParam(owner);
    // 0.1 s of this goes to the wait and 0.25 s to the move, so the snapshot is taken in the
    // middle of the first step.
    move.UpdateMoveParam(owner, 0.35f);
    const auto data = move.GetMoveInterruptedData();
    ASSERT_TRUE(data.has_value());
    const std::string json = CharacterMoveInterruptedData::ToJson(*data);

    size_t at = 0;
    for (const char* key : {"IsExistData", "moveParams", "IsMove", "IsMoveLoop", "moveIndex", "IsExistMoveStateTimer",
                            "moveTime", "moveTimer", "moveWait", "moveEase", "IsMoveSetMoveParam", "isMoveUpdate",
                            "startMovePosition", "startMoveRotation", "endMovePosition", "endMoveRotation"}) {
        // Each search begins at the key found before, so the keys must appear in this order. The
        // quotes and the exact case keep moveTime from matching the MoveTime inside the listed
        // steps.
        const size_t found = json.find("\"" + std::string(key) + "\":", at);
        ASSERT_NE(found, std::string::npos) << key << " in " << json;
        at = found;
    }
    EXPECT_NE(json.find("\"WaitTime\":0.1,\"MoveTime\":1"), std::string::npos) << json;

    CharacterMove restored;
    restored.SetMoveInterruptedData(CharacterMoveInterruptedData::FromJson(json));
    ASSERT_TRUE(restored.HasStepTimer());
    EXPECT_NEAR(restored.StepTimer()->Timer(), 0.25f, 1e-6f);
    EXPECT_EQ(restored.moveParams.size(), 2u);
    EXPECT_EQ(restored.moveIndex, 1);
    EXPECT_EQ(restored.endMovePosition, Vector3(10, 0, 0));
    // This owner stands at the origin while the first is already at x = 2.5. They can only end at
    // the same place if the pose is worked out from the restored start, end and timer, not added
    // to where the owner stands.
    RecordingOwner copy;
    restored.UpdateMoveParam(copy, 0.25f);
    move.UpdateMoveParam(owner, 0.25f);
    EXPECT_EQ(copy.position, owner.position);

    // A snapshot without a movement changes nothing; neither does an empty move list give one.
    restored.SetMoveInterruptedData(CharacterMoveInterruptedData{});
    EXPECT_EQ(restored.moveIndex, 1);
    EXPECT_FALSE(CharacterMove{}.GetMoveInterruptedData().has_value());
    EXPECT_THROW(CharacterMoveInterruptedData::FromJson("{\"moveIndex\":\"one\"}"), Engine::JsonException);
}

}  // namespace
