// The ball's transfix: after a Just return (and at a shot's launch) the ball passes through
// enemies for the ball manager's count of hits, kept in the manager's piercing register.
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"

namespace Ovani {

void BallBaseController::InitTransfix() {
    InitTransfixCounter();
    SetForceTransFix(true);
}

void BallBaseController::InitTransfixCounter() {
    BallManager* balls = ballManager();
    transfixCounter = balls ? balls->transfixCount : 1;
    if (!balls) return;
    // A ball holds one register entry: a second start (a Just return after the launch) replaces
    // the first rather than leaving it behind with nobody to remove it.
    if (addTransfixCountIndex != 0) balls->RemoveTransfixCount(addTransfixCountIndex);
    addTransfixCountIndex = balls->registers.AddTransfixCount(BallTransfixCount{ballSkillID, transfixCounter, 0});
}

}  // namespace Ovani
