#pragma once
// The shared parameter enums that master records carry. On the wire they are 32-bit numbers:
// written unsigned, read signed, never checked against the members (a newer server may send
// values this client does not name).
#include <cstdint>

namespace Ovani::Master {

enum class Language : int32_t { Ja = 1, En = 2 };

enum class CardAttribute : int32_t { None = 1, Red = 2, Blue = 3, Green = 4, Yellow = 5, Purple = 6 };

enum class ItemCategory : int32_t {
    Card = 1,
    Crystal = 2,
    StarPoint = 3,
    Coin = 4,
    GachaTicket = 5,
    CardExpUp = 6,
    CardSkillLevelUp = 7,
    CardGradeUp = 8,
    UserExp = 9,
    EventMedal = 10,
    SupportItem = 11,
    Charm = 12,
    StaminaRecoveryItem = 13,
    CardBox = 14,
    CharmBox = 15,
    CharmGradeUp = 16,
    SpecialBadge = 17,
    GachaPoint = 18,
    ExChallengeTicket = 19,
    GradeMaxBadge = 20,
    ProfileTitle = 21,
};

enum class CardAddExpBonusType : int32_t { Normal = 0, Good = 1, Great = 2 };

// Battle skill numbers as the skill lookups hand them out; the battle gives them their members.
enum class PlayerSkillID : int32_t { None = 0 };
enum class BallSkillID : int32_t { Invalid = 0 };

}  // namespace Ovani::Master
