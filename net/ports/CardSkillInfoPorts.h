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
    // All empty without a card at `cardIndex`.
    virtual CardSkillInfo SkillInfoOfCard(int32_t cardIndex) const = 0;
};

}  // namespace Ovani::Network::Ports
