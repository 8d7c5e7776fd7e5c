/*
 * Keeps the skills, special shots and transfix counts a ball carries, each found again by its add
 * index. Skills arrive with their index already in the parameter, while the other two registers
 * number their entries themselves and return the index. Each register has its own counter, so the
 * same index can occur in several.
 */
#include "battle/field/BallRegisters.h"

#include <algorithm>

namespace Ovani {

namespace {

// The pointer leads to the stored entry, so changes through it last. Fetch it again after adding
// or removing, as the entry may have moved or gone.
template <class List>
typename List::value_type* FindByAddIndex(List& list, int32_t addIndex) {
    auto it = std::find_if(list.begin(), list.end(), [addIndex](const auto& e) { return e.addIndex == addIndex; });
    return it == list.end() ? nullptr : &*it;
}

// Removes the entry; once the register is empty its add indices start again at 1.
template <class List>
void RemoveByAddIndex(List& list, int32_t& counter, int32_t addIndex) {
    // Numbering starts at 1, so 0 means no entry.
    if (addIndex == 0) return;
    std::erase_if(list, [addIndex](const auto& e) { return e.addIndex == addIndex; });
    if (list.empty()) counter = 0;
}

}  // namespace

// An index already present is overwritten, yet the counter still advances.
void BallRegisters::AddSkill(const BallSkillParam& param, int32_t cardIndex) {
    ballSkills_[param.AddIndex] = {param, cardIndex};
    ++skillAddIndex_;
}

void BallRegisters::RestoreSkills(const std::vector<std::pair<BallSkillParam, int32_t>>& skills) {
    ClearSkill();
    for (const auto& [param, cardIndex] : skills) {
        ballSkills_[param.AddIndex] = {param, cardIndex};
        // Ends one past the highest index whatever the order: 2 and 5 give 6.
        skillAddIndex_ = std::max(skillAddIndex_, param.AddIndex + 1);
    }
}

BallSkillParam* BallRegisters::GetSkill(int32_t addIndex) {
    auto it = ballSkills_.find(addIndex);
    return it == ballSkills_.end() ? nullptr : &it->second.param;
}

// Unlike the other registers, removing the last skill does not restart the numbering; ClearSkill
// does.
void BallRegisters::RemoveSkill(int32_t addIndex) { ballSkills_.erase(addIndex); }

void BallRegisters::ClearSkill() {
    ballSkills_.clear();
    skillAddIndex_ = 0;
}

int32_t BallRegisters::AddSpecialShot(BallSpecialShot entry) {
    // Overwrites any index the caller filled in, so only the returned one is valid.
    entry.addIndex = ++specialShotlAddIndex_;
    specialShots_.push_back(entry);
    return entry.addIndex;
}

BallSpecialShot* BallRegisters::GetSpecialShot(int32_t addIndex) { return FindByAddIndex(specialShots_, addIndex); }

void BallRegisters::RemoveSpecialShot(int32_t addIndex) { RemoveByAddIndex(specialShots_, specialShotlAddIndex_, addIndex); }

// True once any shot's life differs from its maximum; an empty register gives false.
bool BallRegisters::IsContinueSpecialAttack() const {
    return std::any_of(specialShots_.begin(), specialShots_.end(), [](const BallSpecialShot& e) { return e.life != e.maxLife; });
}

int32_t BallRegisters::AddTransfixCount(BallTransfixCount entry) {
    entry.addIndex = ++ballTransfixCountAddIndex_;
    transfixCounts_.push_back(entry);
    return entry.addIndex;
}

BallTransfixCount* BallRegisters::GetTransfixCount(int32_t addIndex) { return FindByAddIndex(transfixCounts_, addIndex); }

void BallRegisters::RemoveTransfixCount(int32_t addIndex) {
    RemoveByAddIndex(transfixCounts_, ballTransfixCountAddIndex_, addIndex);
}

}  // namespace Ovani
