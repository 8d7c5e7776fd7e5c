#pragma once
// The daily schedule requests (their replies are the schedule records of the master data) and
// the two tutorial requests that read schedule records.
#include <memory>
#include <vector>

#include "data/master/schedules/GachaSchedules.h"
#include "data/master/schedules/HomeSchedules.h"
#include "data/master/schedules/QuestSchedules.h"
#include "data/master/schedules/RegularEventSchedules.h"
#include "data/master/schedules/ShopSchedules.h"
#include "data/master/schedules/TutorialGacha.h"
#include "net/api/common/HandledRequest.h"
#include "net/api/common/RequestFlow.h"
#include "pipeline/ApiRequest.h"
#include "serialization/Packable.h"

namespace Ovani::Api::Schedule {

// One daily schedule request per family: the reply goes to the user data's Apply<Family>.
// Create<Family>DailyScheduleFlow gives the flow step that sends it, for the title's and the
// day change's sequences.
#define OVANI_DAILY_SCHEDULE_REQUEST(Family, Path)                                                       \
    OVANI_API_REQUEST_HANDLED(Family##DailySchedule, Path, Ovani::Network::NoBody,                       \
                              Ovani::Master::Family##DailyScheduleResponse)                              \
    std::shared_ptr<Framework::Flow::ApiRequestFlow<Family##DailyScheduleRequest>>                       \
        Create##Family##DailyScheduleFlow(OnRequestComplete onComplete = {});

OVANI_DAILY_SCHEDULE_REQUEST(Quest, "/quest/daily_schedule")
OVANI_DAILY_SCHEDULE_REQUEST(Gacha, "/gacha/daily_schedule")
OVANI_DAILY_SCHEDULE_REQUEST(RegularEvent, "/regular_event/daily_schedule")
OVANI_DAILY_SCHEDULE_REQUEST(Shop, "/shop/daily_schedule")
OVANI_DAILY_SCHEDULE_REQUEST(Banner, "/banner/daily_schedule")
OVANI_DAILY_SCHEDULE_REQUEST(Home, "/home/daily_schedule")
#undef OVANI_DAILY_SCHEDULE_REQUEST

// The tutorial battle's quest: single records, each nil when the server has none.
struct TutorialQuestsResponse : Framework::IPackable, Framework::IUnpackable<TutorialQuestsResponse> {
    OVANI_PACKABLE(TutorialQuestsResponse, (1, std::shared_ptr<Ovani::Master::QuestGroupSchedule>, QuestGroupSchedule),
                   (2, std::shared_ptr<Ovani::Master::QuestGroup>, QuestGroup),
                   (3, std::shared_ptr<Ovani::Master::Quest>, Quest))
};
OVANI_API_REQUEST_PLAIN(TutorialQuests, "/tutorial/quests", Ovani::Network::NoBody, TutorialQuestsResponse)

struct TutorialGachaCardListResponse : Framework::IPackable, Framework::IUnpackable<TutorialGachaCardListResponse> {
    OVANI_PACKABLE(TutorialGachaCardListResponse, (1, std::vector<Ovani::Master::TutorialGachaGainCard>, CardList))
};
OVANI_API_REQUEST_PLAIN(TutorialGachaCardList, "/tutorial/gacha_card_list", Ovani::Network::NoBody,
                        TutorialGachaCardListResponse)

}  // namespace Ovani::Api::Schedule
