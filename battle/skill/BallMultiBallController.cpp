/*
 * Lets the child balls leave together with their parent, and marks the children as extra balls by
 * a flag. The parent does not store its children: it picks them out of the ball manager's list by
 * type whenever it needs them.
 */
#include "battle/skill/BallMultiBallController.h"

#include <array>

#include "battle/field/BallManager.h"

namespace Ovani {

FieldSnapshot<BallMultiBallChildController> BallMultiBallParentController::MultiOptionBallList() const {
    const auto asChild = [](BallBaseController* ball) { return dynamic_cast<BallMultiBallChildController*>(ball); };
    if (BallManager* balls = ballManager()) return {balls->BallsNow(), asChild};
    // Without a manager the snapshot is made over an empty array, so callers can loop without a
    // check.
    return {std::array<BallBaseController*, 0>{}, asChild};
}

void BallMultiBallParentController::ReturnNormalBall() {
    SpecialBallController::ReturnNormalBall();
    DestorySpecialBall();
}

void BallMultiBallParentController::Release() {
    // Taken before the release takes this ball off the lists.
    const auto children = MultiOptionBallList();
    SpecialBallController::Release();
    const auto* director = GameManager();
    // The battle's tear-down removes the children itself.
    if (director && director->IsExit()) return;
    BallManager* balls = ballManager();
    for (BallMultiBallChildController* child : children) {
        // The effect comes first, while the child is still in the field to show it.
        child->CreateVanishEffect(EffectIDs::BallTurnEnd, SoundID(70008));
        if (balls) balls->Destroy(child);
    }
}

void BallMultiBallChildController::Awake() {
    SpecialBallController::Awake();
    SetBallFlags(Flag(BallFlags::MultiOption));
}

void BallMultiBallChildController::Initialize() {
    SpecialBallController::Initialize();
    SetBallFlags(Flag(BallFlags::MultiOption));
    if (BallManager* balls = ballManager()) {
        // The first parent in the list counts. A child at (1, 0, 2) with its parent at (0, 0, 2)
        // gets (1, 0, 0).
        for (BallBaseController* ball : balls->ControlBallsNow()) {
            if (dynamic_cast<BallMultiBallParentController*>(ball)) {
                OffsetPosition = position() - ball->position();
                break;
            }
        }
    }
}

}  // namespace Ovani
