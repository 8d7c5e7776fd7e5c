#pragma once
// Master records of the story: parts, chapters, sections and scenarios.
#include <cstdint>
#include <string>

#include "data/master/MasterEnums.h"
#include "data/master/MasterItemSet.h"
#include "serialization/Packable.h"

namespace Ovani::Master {

// One part of the story (table "story_parts").
struct StoryPart : Framework::IPackable, Framework::IUnpackable<StoryPart> {
    OVANI_PACKABLE(StoryPart,
        (1, uint32_t, Id),
        (2, uint32_t, Part),
        (3, std::string, Title),
        (4, uint32_t, ChapterGroupId),
        (5, uint32_t, StartAt))
};

// One chapter of a part (table "story_chapters").
struct StoryChapter : Framework::IPackable, Framework::IUnpackable<StoryChapter> {
    OVANI_PACKABLE(StoryChapter,
        (1, uint32_t, Id),
        (2, uint32_t, GroupId),
        (3, uint32_t, Chapter),
        (4, std::string, Title),
        (5, uint32_t, SectionGroupId),
        (6, uint32_t, StartAt),
        (7, uint32_t, ChapterCompleteRewardItemSetId))
};

// One stage of a chapter's map (table "story_sections").
struct StorySection : Framework::IPackable, Framework::IUnpackable<StorySection> {
    OVANI_PACKABLE(StorySection,
        (1, uint32_t, Id),
        (2, uint32_t, GroupId),
        (3, ::Ovani::Master::StoryQuestType, StoryQuestType),
        (4, uint32_t, StoryQuestId),
        (5, bool, IsBonus))
};

// One story episode, read as a comic (table "scenarios").
struct Scenario : Framework::IPackable, Framework::IUnpackable<Scenario> {
    OVANI_PACKABLE(Scenario,
        (1, uint32_t, Id),
        (2, uint32_t, Episode),
        (3, std::string, Title),
        (4, uint32_t, FirstClearRewardItemSetId),
        (5, uint32_t, TotalPageNum))
};

// The first-clear reward of a story episode (table "scenario_first_clear_reward_item_sets").
OVANI_MASTER_ITEM_SET(ScenarioFirstClearRewardItemSet)
// The reward for completing a chapter (table "chapter_complete_reward_item_sets").
OVANI_MASTER_ITEM_SET(ChapterCompleteRewardItemSet)

}  // namespace Ovani::Master
