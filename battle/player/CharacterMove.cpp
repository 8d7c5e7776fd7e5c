/*
 * Walks a character through its list of steps, one step per start signal. SetMoveParam loads the
 * step at moveIndex and takes the owner's present pose as its start; UpdateMoveParam then spends
 * the wait, moves the owner along and, on arrival, reports the next index and goes idle.
 * SetMoveIndex brings the answer to that report and loads the next step. The same members are
 * copied out to a snapshot and back, so a half-walked step can be resumed.
 */
#include "battle/player/CharacterMove.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "framework/utility/EasingRate.h"

namespace Ovani::Battle {

// True only for a looping list with steps of which none has a MoveTime above zero. WaitTime does
// not count, because SetMoveParam chains on MoveTime alone: two looping steps with MoveTime 0 and
// WaitTime 2 are still refused.
bool CharacterMove::LoopsWithoutTime(std::span<const Table::MoveParam> steps, bool loop) {
    if (!loop || steps.empty()) return false;
    for (const Table::MoveParam& s : steps) {
        if (s.MoveTime > 0.0f) return false;
    }
    return true;
}

// A missing list counts as an empty one: it clears the steps and still sets isMove, and the next
// SetMoveParam ends the movement at once. A refused list returns before any member changes, so the
// earlier list stays in force.
void CharacterMove::SetMoveParamItem(const Table::MoveParamItem& item) {
    std::span<const Table::MoveParam> steps;
    if (item.MoveParams) steps = *item.MoveParams;
    if (LoopsWithoutTime(steps, item.IsLoop)) {
        Engine::Debug::LogWarning("CharacterMove: a looping move list needs a step that takes time; the list is ignored");
        return;
    }
    moveParams.assign(steps.begin(), steps.end());
    isMoveLoop = item.IsLoop;
    isMove = true;
    moveIndex = 0;
}

// Dropping the timer makes UpdateMoveParam do nothing until SetMoveParam has loaded step 0.
void CharacterMove::RestartForAppear() {
    if (!moveParams.empty()) {
        moveIndex = 0;
        isMove = true;
        moveStateTimer.reset();
    } else {
        isMove = false;
    }
}

void CharacterMove::SetMoveIndex(ICharacterMoveOwner& owner, int32_t index) {
    if (index < 0) {
        Engine::Debug::LogWarning("CharacterMove: move index " + std::to_string(index) + " refused");
        return;
    }
    // The word for the next step comes from the turn player's client as its own step arrives. A
    // client whose clock runs behind lands the step it is still walking where that step ends, so
    // that the next one starts, and a list that ends stands, where they do on the turn player's.
    if (isMoveUpdate && moveStateTimer) owner.SetMovePose(endMovePosition, endMoveRotation);
    // Any landing above has to come first, because SetMoveParam reads the owner's pose as the
    // start of the new step. An index past the end is let through here and handled there as the
    // end of the list.
    moveIndex = index;
    SetMoveParam(owner);
}

void CharacterMove::SetMoveParam(ICharacterMoveOwner& owner) {
    // A step of no time lands at once and hands over to the next step; the loop runs these in
    // place of calling itself. Lists that could chain for ever are refused on the way in, so
    // this ends within one pass.
    for (;;) {
        isMoveSetMoveParam = false;
        // With three steps, index 3 wraps to 0 in a looping list; otherwise the movement ends and
        // the owner is told. An empty list ends even when it loops, as there is no step 0 to go
        // to.
        if (moveIndex < 0 || static_cast<size_t>(moveIndex) >= moveParams.size()) {
            if (!isMoveLoop || moveParams.empty()) {
                isMove = false;
                owner.OnMoveListEnd();
                return;
            }
            moveIndex = 0;
        }
        isMoveUpdate = true;
        const Table::MoveParam& step = moveParams[static_cast<size_t>(moveIndex)];
        moveWait = step.WaitTime;
        moveStateTimer.emplace(step.MoveTime, false, 0.0f);
        moveEase = step.Ease;
        startMovePosition = owner.MovePosition();
        startMoveRotation = owner.MoveRotation();
        // A World position is used as it stands, any other is an offset from the appear position:
        // appearing at (10, 0, 5) with a step of (2, 0, 0) ends at (12, 0, 5). The rotation is
        // absolute in both cases.
        endMovePosition = step.MoveSpaceTypeID == ObjectMeveSpaceTypeID::World ? step.Position
                                                                                : owner.MoveAppearPosition() + step.Position;
        endMoveRotation = Engine::Quaternion::Euler(step.Rotation);
        if (static_cast<int32_t>(step.SoundID) != 0) owner.PlayMoveSound(step.SoundID);
        // From here on moveIndex names the step after the one being walked. UpdateMoveParam
        // reports this value on arrival, and a snapshot taken during step 0 holds 1.
        ++moveIndex;
        if (step.MoveTime != 0.0f) return;
        owner.SetMovePose(endMovePosition, endMoveRotation);
    }
}

void CharacterMove::UpdateMoveParam(ICharacterMoveOwner& owner, float fixedDeltaTime) {
    if (isMovePaused || !isMoveUpdate || !moveStateTimer) return;
    const float dt = fixedDeltaTime * owner.MoveTimeScale();
    float advance = dt;
    if (moveWait > 0.0f) {
        // The wait is spent first; the update that ends it moves by what is left over.
        moveWait -= dt;
        // With a wait of 0.05 and updates of 0.02, the wait goes to 0.03, 0.01 and then -0.01, so
        // the third update moves by 0.01. The wait stays negative, which skips this block
        // afterwards.
        advance = moveWait >= 0.0f ? 0.0f : -moveWait;
    }
    float rate = moveStateTimer->Update(advance);
    if (!moveStateTimer->IsFinished()) {
        if (moveEase != Framework::EasingID::Linear) rate = Framework::Utility::EasingRate::Get(moveEase, rate);
        const Engine::Vector3 position = startMovePosition + (endMovePosition - startMovePosition) * rate;
        const Engine::Quaternion& a = startMoveRotation;
        const Engine::Quaternion& b = endMoveRotation;
        // The rotation is mixed component by component and then normalised, since such a mix is
        // shorter than a unit quaternion: halfway between identity and a half turn its length is
        // about 0.71.
        const Engine::Quaternion mixed(a.x + (b.x - a.x) * rate, a.y + (b.y - a.y) * rate, a.z + (b.z - a.z) * rate,
                                       a.w + (b.w - a.w) * rate);
        owner.SetMovePose(position, Engine::Quaternion::Normalize(mixed));
        return;
    }
    if (isMoveSetMoveParam) return;
    owner.SetMovePose(endMovePosition, endMoveRotation);
    // The step is closed before the owner is told. If the owner starts the next step from within
    // that call, the new timer and flags are kept; resetting them afterwards would wipe them out.
    isMoveSetMoveParam = true;
    moveStateTimer.reset();
    isMoveUpdate = false;
    owner.OnMoveStepArrived(moveIndex);
}

std::optional<CharacterMoveInterruptedData> CharacterMove::GetMoveInterruptedData() const {
    if (moveParams.empty()) return std::nullopt;
    CharacterMoveInterruptedData data;
    data.IsExistData = true;
    data.moveParams.assign(moveParams.begin(), moveParams.end());
    data.IsMove = isMove;
    data.IsMoveLoop = isMoveLoop;
    data.moveIndex = moveIndex;
    if (moveStateTimer) {
        data.IsExistMoveStateTimer = true;
        data.moveTime = moveStateTimer->Time();
        data.moveTimer = moveStateTimer->Timer();
    }
    data.moveWait = moveWait;
    data.moveEase = moveEase;
    data.IsMoveSetMoveParam = isMoveSetMoveParam;
    data.isMoveUpdate = isMoveUpdate;
    data.startMovePosition = startMovePosition;
    data.startMoveRotation = startMoveRotation;
    data.endMovePosition = endMovePosition;
    data.endMoveRotation = endMoveRotation;
    return data;
}

// An empty step list in the snapshot keeps the steps already installed, and the loop check runs on
// whichever list will be used. It runs before anything is assigned, so a refused snapshot leaves
// the movement as it was.
void CharacterMove::SetMoveInterruptedData(const CharacterMoveInterruptedData& data) {
    if (!data.IsExistData) return;
    const std::span<const Table::MoveParam> steps =
        data.moveParams.empty() ? std::span<const Table::MoveParam>(moveParams) : std::span<const Table::MoveParam>(data.moveParams);
    if (LoopsWithoutTime(steps, data.IsMoveLoop)) {
        Engine::Debug::LogWarning("CharacterMove: the saved looping move list has no step that takes time; ignored");
        return;
    }
    if (!data.moveParams.empty()) moveParams.assign(data.moveParams.begin(), data.moveParams.end());
    isMove = data.IsMove;
    isMoveLoop = data.IsMoveLoop;
    moveIndex = data.moveIndex;
    moveWait = data.moveWait;
    moveEase = data.moveEase;
    isMoveSetMoveParam = data.IsMoveSetMoveParam;
    isMoveUpdate = data.isMoveUpdate;
    startMovePosition = data.startMovePosition;
    startMoveRotation = data.startMoveRotation;
    endMovePosition = data.endMovePosition;
    endMoveRotation = data.endMoveRotation;
    if (data.IsExistMoveStateTimer) {
        // The timer is rebuilt with the step's full length and then set to the saved reading, so
        // the step goes on from where it was saved.
        moveStateTimer.emplace(data.moveTime, false, 0.0f);
        moveStateTimer->SetTimer(data.moveTimer);
    }
}

}  // namespace Ovani::Battle
