#pragma once
// What the battle screen shows of a battle card while its picked-up skill panel holds the battle:
// the card, its skill level and its player skills. The quest data provides it.
#include <cstdint>
#include <string>
#include <vector>

namespace Ovani::Network::Ports {

// A player skill of the card, as its master record describes it.
struct PlayerSkillShow {
    uint32_t id = 0;
    std::string description;
    uint32_t categoryId = 0;
    uint32_t level = 0;
};

struct CardSkillInfo {
    uint32_t cardID = 0;
    uint32_t skillLevel = 0;
    std::vector<PlayerSkillShow> playerSkills;
};

class ICardSkillInfo {
public:
    virtual ~ICardSkillInfo() = default;
    // All empty without a card at `cardIndex`. Written into `out`, whose skills' texts are
    // reused, so that a screen showing it at every pick-up keeps one record's room.
    virtual void SkillInfoOfCard(int32_t cardIndex, CardSkillInfo& out) const = 0;
    CardSkillInfo SkillInfoOfCard(int32_t cardIndex) const {
        CardSkillInfo info;
        SkillInfoOfCard(cardIndex, info);
        return info;
    }
};

// Sets `out` to the card and the skills of `skills` (pointers to master rows with Id,
// Description, PlayerSkillCategoryId and Level; null ones left out), over the room `out` has.
template <class Skills>
void FillCardSkillInfo(CardSkillInfo& out, uint32_t cardID, uint32_t skillLevel, const Skills& skills) {
    out.cardID = cardID;
    out.skillLevel = skillLevel;
    size_t n = 0;
    for (const auto& skill : skills) {
        if (!skill) continue;
        if (n == out.playerSkills.size()) out.playerSkills.emplace_back();
        PlayerSkillShow& show = out.playerSkills[n++];
        show.id = skill->Id;
        show.description = skill->Description;
        show.categoryId = skill->PlayerSkillCategoryId;
        show.level = skill->Level;
    }
    out.playerSkills.resize(n);
}

// Empties `out`, keeping its room.
inline void ClearCardSkillInfo(CardSkillInfo& out) {
    out.cardID = 0;
    out.skillLevel = 0;
    out.playerSkills.clear();
}

}  // namespace Ovani::Network::Ports
