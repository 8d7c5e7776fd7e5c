// Stamina over the recovery clock: one point per 180 s up to the rank's maximum, overflow on top,
// a clock behind the record counted as no time, callbacks only on change, the stamina-full time
// handed on at each recount.
#include <gtest/gtest.h>

#include "UserDataFixture.h"
#include "data/ports/StaminaRecoverTimeSink.h"

using namespace Ovani::Utility;
using Seconds = std::chrono::seconds;

namespace {

class StaminaTest : public user_test::UserDataTest {};

struct RecordingSink : IStaminaRecoverTimeSink {
    std::vector<uint32_t> times;
    void SetStaminaRecoverTime(uint32_t unixSeconds) override { times.push_back(unixSeconds); }
};

struct Calls {
    std::vector<uint32_t> stamina;
    std::vector<int64_t> next, all;
    void Clear() { *this = {}; }
};

}  // namespace

TEST_F(StaminaTest, ValuesCallbacksAndNotificationTimeOverTheClock) {
    user_test::UserSession s(root_);
    auto& u = s.user();
    auto sink = std::make_shared<RecordingSink>();
    s.client.world().Provide<IStaminaRecoverTimeSink>(sink);
    Calls calls;
    u.AddOnChangeCurrentStaminaAction([&](uint32_t v) { calls.stamina.push_back(v); });
    u.AddOnChangeNextStaminaRecoverTimeSpanAction([&](Seconds v) { calls.next.push_back(v.count()); });
    u.AddOnChangeAllStaminaRecoverTimeSpanAction([&](Seconds v) { calls.all.push_back(v.count()); });

    const uint32_t start = 1'700'000'000;
    UserStamina record;
    record.RecoverStartAt = start;
    u.InitializeStamina(record, start - 5);  // rank 1 at no experience: maximum 20, full after 3600 s
    ASSERT_EQ(u.MaxStamina(), 20u);
    EXPECT_EQ(sink->times, (std::vector<uint32_t>{start + 3600})) << "the notification's time goes to the app";

    struct Row {
        int64_t elapsed;
        uint32_t current;
        int64_t next, all;
        std::vector<uint32_t> staminaCalls;
        std::vector<int64_t> nextCalls, allCalls;
    } rows[] = {
        {-5, 0, 180, 3600, {}, {}, {}},  // (the values the record was stored with)
        {0, 0, 180, 3600, {}, {}, {}},
        {179, 0, 1, 3421, {}, {1}, {3421}},
        {180, 1, 180, 3420, {1}, {180}, {3420}},
        {180, 1, 180, 3420, {}, {}, {}},
        {3599, 19, 1, 1, {19}, {1}, {1}},
        {3600, 20, 0, 0, {20}, {0}, {0}},
        {90000, 20, 0, 0, {}, {}, {}},
        {-5, 0, 180, 3600, {0}, {180}, {3600}},  // the clock went back behind the record
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("elapsed " + std::to_string(r.elapsed));
        calls.Clear();
        u.Tick(static_cast<uint32_t>(int64_t{start} + r.elapsed));
        EXPECT_EQ(u.CurrentStamina(), r.current);
        EXPECT_EQ(u.NextStaminaRecoverTimeSpan().count(), r.next);
        EXPECT_EQ(u.AllStaminaRecoverTimeSpan().count(), r.all);
        EXPECT_EQ(u.StaminaRecoverNotificationTime(), start + 3600);
        EXPECT_EQ(calls.stamina, r.staminaCalls);
        EXPECT_EQ(calls.next, r.nextCalls);
        EXPECT_EQ(calls.all, r.allCalls);
    }

    // Overflow from a reward: on top of the recovered points, and no stamina-full notification.
    record.OverflowStamina = 7;
    calls.Clear();
    u.InitializeStamina(record, start + 3600 + 500);
    EXPECT_EQ(u.CurrentStamina(), 27u);
    EXPECT_EQ(u.NextStaminaRecoverTimeSpan().count(), 0);
    EXPECT_EQ(u.StaminaRecoverNotificationTime(), 0u);
    EXPECT_EQ(sink->times.back(), 0u);
    EXPECT_EQ(calls.stamina, (std::vector<uint32_t>{27}));
}

TEST_F(StaminaTest, TickBeforeAnyRecordDoesNothing) {
    user_test::UserSession s(root_);
    int calls = 0;
    s.user().AddOnChangeCurrentStaminaAction([&](uint32_t) { ++calls; });
    s.user().Tick(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(s.user().CurrentStamina(), 0u);
    EXPECT_EQ(s.user().userStamina(), nullptr);
}
