#pragma once
// The shared parameter enums that master records carry. On the wire they are 32-bit numbers:
// written unsigned, read signed, never checked against the members (a newer server may send
// values this client does not name).
#include <cstdint>

#include "pipeline/SharedEnums.h"

namespace Ovani::Master {

// The shared enums belong to the API layer; master records name them here. `ShopCategory` is
// left out on purpose: in this namespace it is the shop page record, and the enum of the same
// name is `Ovani::ShopCategory`.
using ::Ovani::Language;
using ::Ovani::CardAttribute;
using ::Ovani::ItemCategory;
using ::Ovani::QuestCategory;
using ::Ovani::StoryQuestType;
using ::Ovani::CardAddExpBonusType;
using ::Ovani::SourceType;
using ::Ovani::LoginBonusType;
using ::Ovani::MissionType;
using ::Ovani::MissionTarget;
using ::Ovani::ProfileTitleType;
using ::Ovani::ProfileTitleGrade;
using ::Ovani::InfoType;
using ::Ovani::ConstantValueType;

// Battle skill numbers as the skill lookups hand them out; the battle gives them their members.
enum class PlayerSkillID : int32_t { None = 0 };
enum class BallSkillID : int32_t { Invalid = 0 };

}  // namespace Ovani::Master
