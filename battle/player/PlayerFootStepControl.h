#pragma once
// Footsteps of a player character: at which times of which animation a step sounds, and which
// sound a floor gives a man or a woman.
#include <map>
#include <string>
#include <vector>

#include "app/AppSoundManager.h"
#include "assets/tables/TableBase.h"

namespace Ovani::Battle {

// One animation's footstep times (editor data of the character).
struct PlayerFooStep {
    std::string playerAnimId;  // a PlayerAnimID member's name
    std::vector<float> animationTime;
};

class PlayerFootStepControl {
public:
    struct FootStepTimes {
        std::vector<bool> flags;  // sounded in this pass of the animation
        std::vector<float> times;  // ascending
    };

    // Records whose name is no animation are left out.
    void Init(const std::vector<PlayerFooStep>& footSteps);
    // True when a step is due now: the first time the animation has reached whose step has not
    // sounded in this pass. One step per call; steps passed at once sound on the next calls.
    bool Update(int playerAnimHash, float animationTime, float animationLength);

    const std::map<int, FootStepTimes>& footStepLists() const { return _footStepLists; }

private:
    std::map<int, FootStepTimes> _footStepLists;
    float currentAnimationTime = 0.0f;
    int currentPlayerAnimationHash = 0;
};

enum class StageFloorMaterial : int32_t {
    Invalid = 0, Default = 1, Beach = 2, BeachWet = 3, River = 4, Carpet = 6, Grass = 8, MetalWet = 9, Wood = 10,
};

struct PlayerFootStepSoundTableEntity : TableEntityBase<StageFloorMaterial> {
    SoundID manSoundId = SoundID::Invalid;
    SoundID womanSoundId = SoundID::Invalid;
};
struct PlayerFootStepSoundTable : TableBase<PlayerFootStepSoundTableEntity, StageFloorMaterial> {
    using TableBase::TableBase;
};

}  // namespace Ovani::Battle
