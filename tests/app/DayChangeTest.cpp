/*
 * Checks that the game's day turns over at 05:00 JST and that noticing it raises a single fatal
 * error. The current time is the last server time plus the real seconds since it was stored, so a
 * test stores a server time, moves the fake real-time reading on and then asks for the date check.
 * The fatal error travels through the connection dialogs port to a recorder, whose strings the
 * tests compare. The device clock matters only until a server time has been stored.
 */
#include "app/SystemTimeManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/text/DateTime.h"
#include "pipeline/HttpConnectionManager.h"
#include "pipeline/ports/ConnectionDialogs.h"

namespace {

using Ovani::SystemTimeManager;
using Engine::DateTimeOffset;
using Engine::TimeSpan;

const TimeSpan kJst(9, 0, 0);

// Reads the fields as a wall clock at UTC+9: 2024-03-01 04:59:50 here is the instant 2024-02-29
// 19:59:50 UTC.
int64_t JstUnix(int y, int mo, int d, int h, int mi, int s) {
    return DateTimeOffset(y, mo, d, h, mi, s, kJst).ToUnixTimeSeconds();
}

// The pipeline's fatal-error dialogs, as "title|message".
class FatalRecorder : public Ovani::Network::IConnectionDialogs {
public:
    // Holds a reference to the caller's vector, so the vector must live as long as the recorder is
    // in use.
    explicit FatalRecorder(std::vector<std::string>& out) : out_(out) {}
    void ShowRetry(const std::string&, const std::string&, std::function<void()>, std::function<void()>) override {}
    void ShowForceRetry(const std::string&, const std::string&, std::function<void()>) override {}
    // The callback is not run: a test sees the text alone and nothing that would follow from
    // closing the dialog.
    void ShowFatal(const std::string& title, const std::string& message, std::function<void()>) override {
        out_.push_back(title + "|" + message);
    }
    void CloseRetryDialogs() override {}
    void CloseAll() override {}

private:
    std::vector<std::string>& out_;
};

// A fresh world whose device clock is stopped, a fake real-time clock and a recorder of fatal
// errors in place of the dialog.
class SystemTimeTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the scope is in force and realtime already
    // reads 50 when the time manager is first reached.
    SystemTimeTest() {
        clock().SetLocalOffset(TimeSpan(-5, 0, 0));
        clock().SetFixed(Engine::DateTime(2024, 3, 1, 12, 0, 0, Engine::DateTimeKind::Utc));
        time().SetRealtimeSource([this] { return realtime; });
        world.Provide<Ovani::Network::IConnectionDialogs>(std::make_shared<FatalRecorder>(fatal));
    }
    Engine::SystemClock& clock() { return world.Get<Engine::SystemClock>(); }
    SystemTimeManager& time() { return SystemTimeManager::Instance(); }

    // Declared before scope, which is built from it; members are destroyed in reverse order, so
    // the scope ends while the world still exists.
    Engine::World world;
    Engine::World::Scope scope{world};
    float realtime = 50.0f;
    std::vector<std::string> fatal;
};

TEST_F(SystemTimeTest, TenSecondsPastFiveInTheMorningIsADayChangeWithOneFatalError) {
    time().SetSystemTime(static_cast<uint64_t>(JstUnix(2024, 3, 1, 4, 59, 50)));
    EXPECT_FALSE(time().CheckDateChange());
    // 04:59:50 plus 9 s is 04:59:59, still the old day; the tenth second below reaches 05:00:00,
    // which already counts as the new one.
    realtime += 9.0f;
    EXPECT_FALSE(time().CheckDateChange());
    EXPECT_TRUE(fatal.empty());
    realtime += 1.0f;
    // Captures from here on, so the two log lines must come from the check that finds the change.
    Engine::LogCapture log;
    EXPECT_TRUE(time().CheckDateChange());
    ASSERT_EQ(fatal.size(), 1u);
    EXPECT_EQ(fatal[0], "日付更新|日付が変わりました\nタイトルへ戻ります");
    EXPECT_TRUE(log.Contains("[Http] 日付変更のチェックを行います now: "));
    EXPECT_TRUE(log.Contains("[Http] 日付変更を検知しました"));
}

TEST_F(SystemTimeTest, TheBoundaryIsTheFirstFiveOClockStrictlyAfterTheServerTime) {
    struct Case {
        int h, mi, s;       // last server time on 2024-03-01 (game zone)
        double later;       // real seconds until the check
        bool changed;
    };
    const Case cases[] = {
        {4, 59, 59, 1.0, true},                   // 05:00:00 the same day
        {4, 59, 59, 0.5, false},
        {5, 0, 0, 24 * 3600.0 - 1, false},        // exactly 05:00: the next day's
        {5, 0, 0, 24 * 3600.0, true},
        {23, 30, 0, 5.5 * 3600 - 60, false},      // 04:59 the next day
        {23, 30, 0, 5.5 * 3600, true},
    };
    for (const Case& c : cases) {
        // Rewound before the server time is stored, because elapsed time is measured from the
        // reading at that moment; each case then starts from 50.
        realtime = 50.0f;
        fatal.clear();
        world.Get<Ovani::Network::HttpConnectionManager>().Cleanup();  // the session starts again
        time().SetSystemTime(static_cast<uint64_t>(JstUnix(2024, 3, 1, c.h, c.mi, c.s)));
        realtime = static_cast<float>(50.0 + c.later);
        EXPECT_EQ(time().CheckDateChange(), c.changed) << c.h << ":" << c.mi << ":" << c.s << " + " << c.later;
        EXPECT_EQ(fatal.size(), c.changed ? 1u : 0u);
    }
}

// A server time at 05:00 or later gets the next day's reset, an earlier one the same day's: 04:00
// gives 1 March, 05:00 gives 2 March.
TEST_F(SystemTimeTest, NextResetAndIndependenceFromTheDeviceClock) {
    struct Case {
        int h;
        int expectedDay;
    };
    for (const Case& c : {Case{4, 1}, Case{5, 2}, Case{23, 2}, Case{0, 1}}) {
        time().SetSystemTime(static_cast<uint64_t>(JstUnix(2024, 3, 1, c.h, 0, 0)));
        const DateTimeOffset next = time().GetNearToResetTime();
        EXPECT_EQ(next, DateTimeOffset(2024, 3, c.expectedDay, 5, 0, 0, kJst)) << c.h;
        EXPECT_EQ(next.Offset(), kJst);
    }
    time().SetSystemTime(static_cast<uint64_t>(JstUnix(2024, 3, 1, 12, 0, 0)));
    // Moves the device clock one whole day while realtime stands still, so a time taken from the
    // device would cross the boundary.
    clock().Advance(TimeSpan(1, 0, 0, 0));
    EXPECT_EQ(time().GetTime(), DateTimeOffset(2024, 3, 1, 12, 0, 0, kJst)) << "the device clock moved a day";
    EXPECT_FALSE(time().CheckDateChange());

    // Zero is an ordinary server time, the Unix epoch, and reads as 09:00 at the game's zone.
    time().SetSystemTime(0);
    EXPECT_EQ(time().GetTime().ClockDateTime(), Engine::DateTime(1970, 1, 1, 9, 0, 0));
}

TEST_F(SystemTimeTest, BeforeTheFirstServerTimeTheDeviceDayIsReadAtTheGameZone) {
    // Device local 2024-03-01 07:00 at UTC-5: the boundary is 2024-03-02 05:00 JST, which is
    // already past in real terms (2024-03-01 20:00 UTC).
    EXPECT_EQ(time().GetTime().ClockDateTime(), Engine::DateTime(2024, 3, 1, 7, 0, 50)) << "50 s of real time so far";
    EXPECT_FALSE(time().CheckDateChange());
    // Twelve hours on it is 2024-03-02 00:00:50 UTC, past the 20:00 UTC boundary. Had 05:00 been
    // taken at the device's UTC-5, the boundary would be 10:00 UTC on 2 March and this check would
    // still say no.
    realtime += 12.0f * 3600;
    EXPECT_TRUE(time().CheckDateChange());
}

}  // namespace
