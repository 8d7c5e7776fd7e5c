#pragma once
// The storage of an enemy action's target lists and Guid text, kept from one action to the next:
// an enemy's turn attacks and timed skills send an action every few turns, and each would
// otherwise make its lists and its text anew. The kept storage carries no values: every action
// taken from the room has its lists and text written over.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/core/GuidText.h"
#include "net/room/events/EventRecords.h"

namespace Ovani {

class ActuateSkillParamRoom {
public:
    // A fresh enemy action (every other field at its default) whose target lists are copies of
    // these and whose Guid text is `caster`'s, on the storage the last action gave back.
    ActuateSkillParam Take(const std::optional<std::vector<int32_t>>& targetGroups,
                           const std::optional<std::vector<int32_t>>& targetRoots, const Engine::Guid& caster) {
        ActuateSkillParam param;
        param.isEnemy = true;
        param.targetGroupIndices = std::move(targetGroups_);
        param.targetGroupIndices = targetGroups;
        param.targetRootIndices = std::move(targetRoots_);
        param.targetRootIndices = targetRoots;
        param.guidString = std::move(guidString_);
        Engine::AssignGuidText(caster, param.guidString ? *param.guidString : param.guidString.emplace());
        return param;
    }
    // The sent action's storage, for the next Take.
    void GiveBack(ActuateSkillParam& sent) {
        targetGroups_ = std::move(sent.targetGroupIndices);
        targetRoots_ = std::move(sent.targetRootIndices);
        guidString_ = std::move(sent.guidString);
    }

private:
    std::optional<std::vector<int32_t>> targetGroups_, targetRoots_;
    std::optional<std::string> guidString_;
};

}  // namespace Ovani
