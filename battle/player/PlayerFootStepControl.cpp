/*
 * Turns an animation's playing time into single footstep signals. Init files each animation's
 * sorted times under its hash, with one flag per time, and Update raises the flag of a time as it
 * reports it. The flags are cleared when another listed animation starts.
 */
#include "battle/player/PlayerFootStepControl.h"

#include <algorithm>

#include "battle/player/PlayerAnimID.h"

namespace Ovani::Battle {

void PlayerFootStepControl::Init(const std::vector<PlayerFooStep>& footSteps) {
    for (const PlayerFooStep& step : footSteps) {
        const auto id = ParsePlayerAnimID(step.playerAnimId);
        if (!id) continue;
        FootStepTimes times;
        times.times = step.animationTime;
        std::sort(times.times.begin(), times.times.end());
        times.flags.assign(times.times.size(), false);
        // A second record for the same animation replaces the first.
        _footStepLists[HashOf(*id)] = std::move(times);
    }
}

bool PlayerFootStepControl::Update(int playerAnimHash, float animationTime, float /*animationLength*/) {
    if (playerAnimHash == 0 || _footStepLists.empty()) return false;
    auto found = _footStepLists.find(playerAnimHash);
    if (found == _footStepLists.end()) return false;
    FootStepTimes& entry = found->second;
    if (playerAnimHash != currentPlayerAnimationHash) {
        std::fill(entry.flags.begin(), entry.flags.end(), false);
        currentPlayerAnimationHash = playerAnimHash;
    }
    // A time that runs backwards means a new pass. Going from 0.9 to 0.1 clears the flags, so a
    // step at 0.2 can sound again.
    if (animationTime < currentAnimationTime) std::fill(entry.flags.begin(), entry.flags.end(), false);
    currentAnimationTime = animationTime;
    for (size_t i = 0; i < entry.times.size(); ++i) {
        if (animationTime >= entry.times[i] && !entry.flags[i]) {
            entry.flags[i] = true;
            return true;
        }
    }
    return false;
}

}  // namespace Ovani::Battle
