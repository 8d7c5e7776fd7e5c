// The codecs of the story master records, instantiated here only.
#include "data/master/StoryRecords.h"

namespace Ovani::Master {

OVANI_PACKABLE_DEFINE(StoryPart)
OVANI_PACKABLE_DEFINE(StoryChapter)
OVANI_PACKABLE_DEFINE(StorySection)
OVANI_PACKABLE_DEFINE(Scenario)
OVANI_PACKABLE_DEFINE(ScenarioFirstClearRewardItemSet)
OVANI_PACKABLE_DEFINE(ChapterCompleteRewardItemSet)

}  // namespace Ovani::Master
