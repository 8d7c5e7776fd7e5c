/*
 * Defines, for each daily schedule family, the reply handler that passes the schedule on to the
 * user data and the function that wraps the request in a flow.
 */
#include "net/api/schedule/ScheduleRequests.h"

#include "data/user/UserDataManager.h"

OVANI_PACKABLE_DEFINE(Ovani::Api::Schedule::TutorialQuestsResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::Schedule::TutorialGachaCardListResponse)

namespace Ovani::Api::Schedule {

// With Family as Quest this gives QuestDailyScheduleRequest::ResponseCallback, which calls
// ApplyQuestDailySchedule, and CreateQuestDailyScheduleFlow. The empty braces stand where a body
// setup would go, as these requests have no body.
#define OVANI_DAILY_SCHEDULE_APPLY(Family)                                                    \
    void Family##DailyScheduleRequest::ResponseCallback() {                                   \
        Utility::UserDataManager::Instance().Apply##Family##DailySchedule(ResponseData);      \
    }                                                                                         \
    std::shared_ptr<Framework::Flow::ApiRequestFlow<Family##DailyScheduleRequest>>            \
        Create##Family##DailyScheduleFlow(OnRequestComplete onComplete) {                     \
        return MakeRequestFlow<Family##DailyScheduleRequest>({}, std::move(onComplete));      \
    }
// The families must match the header's list, which declares the classes and functions defined
// here.
OVANI_DAILY_SCHEDULE_APPLY(Quest)
OVANI_DAILY_SCHEDULE_APPLY(Gacha)
OVANI_DAILY_SCHEDULE_APPLY(RegularEvent)
OVANI_DAILY_SCHEDULE_APPLY(Shop)
OVANI_DAILY_SCHEDULE_APPLY(Banner)
OVANI_DAILY_SCHEDULE_APPLY(Home)
#undef OVANI_DAILY_SCHEDULE_APPLY

}  // namespace Ovani::Api::Schedule
