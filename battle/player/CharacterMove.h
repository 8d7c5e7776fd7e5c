#pragma once
// A character's scripted movement: a list of timed steps that the character walks one by one.
// Each step waits, then moves from where the character stands to its end pose in the fixed step,
// eased; then the character rests at the end pose until the room starts the next step on every
// client at once (the owner is told so that the turn player's client can raise that event). The
// whole movement is snapshotted into the suspend file and restored from it.
//
// The movement belongs to the character base and is driven by it: `SetMoveParam` when the Move
// state starts, `UpdateMoveParam` in each fixed step of that state.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "battle/field/CharacterMoveRecord.h"
#include "engine/core/RecycledFrames.h"
#include "engine/core/Members.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "framework/TimeController.h"
#include "framework/utility/EasingID.h"
#include "net/room/tables/WaveTables.h"

namespace Ovani::Battle {

// What the movement asks of the character that walks it.
class ICharacterMoveOwner {
public:
    virtual Engine::Vector3 MovePosition() const = 0;
    virtual Engine::Quaternion MoveRotation() const = 0;
    virtual void SetMovePose(const Engine::Vector3& position, const Engine::Quaternion& rotation) = 0;
    // Where the character appeared: Local steps end relative to it.
    virtual Engine::Vector3 MoveAppearPosition() const = 0;
    virtual float MoveTimeScale() const = 0;
    // A list without loop has run out: the character waits.
    virtual void OnMoveListEnd() = 0;
    virtual void PlayMoveSound(SoundID sound) = 0;
    // A step reached its end pose; `nextIndex` is the step the room should start next.
    virtual void OnMoveStepArrived(int32_t nextIndex) = 0;

protected:
    ~ICharacterMoveOwner() = default;
};

class CharacterMove {
public:
    // Installs the steps and marks the movement pending at step 0. A looping list without any
    // step that takes time would restart itself for ever within one frame: it is refused, with
    // a warning, and the character stays where it is.
    void SetMoveParamItem(const Table::MoveParamItem& item);
    // The Appear entry: a list restarts at step 0, an empty one leaves the movement off.
    void RestartForAppear();
    // The room's start of step `index` (everyone, the sender included). A negative index from a
    // peer is refused with a warning.
    void SetMoveIndex(ICharacterMoveOwner& owner, int32_t index);
    // Starts the step at `moveIndex`; a step of no time lands at once and the next one follows
    // without a room event.
    void SetMoveParam(ICharacterMoveOwner& owner);
    // One fixed step of `fixedDeltaTime` (scaled by the owner's time scale).
    void UpdateMoveParam(ICharacterMoveOwner& owner, float fixedDeltaTime);

    std::optional<CharacterMoveInterruptedData> GetMoveInterruptedData() const;
    // Nothing unless the snapshot holds a movement; a looping list of no-time steps is refused
    // as SetMoveParamItem refuses it.
    void SetMoveInterruptedData(const CharacterMoveInterruptedData& data);

    bool HasSteps() const { return !moveParams.empty(); }
    bool HasStepTimer() const { return moveStateTimer.has_value(); }
    const Framework::Utility::TimeController* StepTimer() const {
        return moveStateTimer ? &*moveStateTimer : nullptr;
    }

    // On recycled blocks: every battle's enemies take their slots' lists anew, and a later
    // battle's walkers take the blocks the last one's gave back.
    Engine::RecycledFrames::Vector<Table::MoveParam> moveParams;
    bool isMove = false;
    bool isMoveLoop = false;
    int32_t moveIndex = 0;
    std::optional<Framework::Utility::TimeController> moveStateTimer;
    float moveWait = 0.0f;
    Framework::EasingID moveEase = Framework::EasingID::Linear;
    bool isMoveSetMoveParam = false;
    bool isMoveUpdate = false;
    bool isMovePaused = false;
    Engine::Vector3 startMovePosition;
    Engine::Vector3 endMovePosition;
    Engine::Quaternion startMoveRotation = Engine::Quaternion::identity();
    Engine::Quaternion endMoveRotation = Engine::Quaternion::identity();

private:
    static bool LoopsWithoutTime(std::span<const Table::MoveParam> steps, bool loop);
};

}  // namespace Ovani::Battle
