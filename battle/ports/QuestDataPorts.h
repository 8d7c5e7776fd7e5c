#pragma once
// What the players and the cut-ins read of the running battle's quest data (InGameDataManager):
// the character of each battle slot, the navigator, and the room's player names by slot.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Ovani::Battle::Ports {

class IBattleQuestData {
public:
    virtual ~IBattleQuestData() = default;
    // The PlayerID of each battle slot, in slot order.
    virtual const std::vector<int32_t>& characterIds() const = 0;
    virtual int32_t naviCharacterId() const = 0;
    virtual bool isHideNavigationCharacter() const = 0;
    virtual bool isTutorial() const = 0;
    // The name of the player at an order slot (0..3); empty when there is none. Read in place:
    // a player set up copies it into the name its pooled body keeps.
    virtual std::string_view PlayerName(int32_t orderIndex) const = 0;
};

}  // namespace Ovani::Battle::Ports
