// The replay of a remote ball's samples: the first sample shown at once, the fixed delay, one
// stale sample dropped per frame, late and repeated samples ignored, nothing kept on the turn
// player's client.
#include <gtest/gtest.h>

#include "battle/field/PositionInterpolator.h"
#include "engine/core/Debug.h"

namespace {

using Engine::Vector3;

struct Replay {
    double now = 50.0;
    std::vector<Vector3> shown;
    Ovani::PositionInterpolator p;
    Replay() {
        p.localTime = [this] { return now; };
        p.onPosition = [this](const Vector3& v) { shown.push_back(v); };
    }
    float xAt(double local) {
        now = local;
        p.Update();
        return shown.back().x;
    }
};

TEST(PositionInterpolatorTest, ReplaysTheSendersPathOneGapBehind) {
    Replay r;
    r.p.AddTimePosition(10.0f, {0, 0, 0});
    ASSERT_EQ(r.shown.size(), 1u);  // placed at the first sample at once
    r.p.Update();
    EXPECT_EQ(r.shown.size(), 1u);  // and no movement until a second one arrives
    r.p.AddTimePosition(10.1f, {2, 0, 0});
    EXPECT_EQ(r.shown.size(), 1u);

    struct Step {
        double local;
        float x;
        size_t samples;
    };
    r.p.AddTimePosition(10.2f, {4, 0, 6});
    const Step steps[] = {
        {50.0, 0.0f, 3},   // the offset is fixed here: -40
        {50.05, 1.0f, 3},  // halfway between the first two
        {50.15, 3.0f, 2},  // past the second: the oldest goes, halfway between the second and third
        {50.5, 4.0f, 2},   // past the newest: rests on it
    };
    for (const auto& s : steps) {
        EXPECT_NEAR(r.xAt(s.local), s.x, 1e-3f) << s.local;
        EXPECT_EQ(r.p.samples().size(), s.samples) << s.local;
    }
    EXPECT_NEAR(r.p.timeOffset(), -40.0f, 1e-4f);

    // Late and repeated samples are ignored.
    r.p.AddTimePosition(10.2f, {9, 9, 9});
    r.p.AddTimePosition(10.1f, {9, 9, 9});
    EXPECT_EQ(r.p.samples().size(), 2u);
}

TEST(PositionInterpolatorTest, BacklogIsWorkedOffOneSamplePerFrame) {
    Replay r;
    for (int i = 0; i < 6; ++i) r.p.AddTimePosition(10.0f + 0.1f * static_cast<float>(i), {static_cast<float>(i), 0, 0});
    r.now = 50.0;
    r.p.Update();
    r.now = 50.45;  // four gaps on: the replay is at 10.45
    for (size_t left : {5u, 4u, 3u, 2u}) {
        r.p.Update();
        EXPECT_EQ(r.p.samples().size(), left);
    }
    EXPECT_NEAR(r.shown.back().x, 4.5f, 1e-3f);
}

TEST(PositionInterpolatorTest, ClearStartsAFreshReplayAndTheTurnPlayerKeepsNothing) {
    Replay r;
    r.p.AddTimePosition(10.0f, {1, 0, 0});
    r.p.AddTimePosition(10.1f, {2, 0, 0});
    r.p.Update();
    r.p.Clear();
    EXPECT_TRUE(std::isnan(r.p.timeOffset()));
    r.p.AddTimePosition(3.0f, {7, 0, 0});  // an earlier time is fine after a clear
    EXPECT_EQ(r.shown.back().x, 7.0f);
    r.p.AddTimePosition(3.2f, {9, 0, 0});
    r.now = 60.0;
    r.p.Update();
    EXPECT_NEAR(r.p.timeOffset(), -57.0f, 1e-4f);

    Replay mine;
    mine.p.acceptsSamples = [] { return false; };
    Engine::LogCapture log;
    mine.p.AddTimePosition(1.0f, {1, 1, 1});
    EXPECT_TRUE(mine.p.samples().empty());
    EXPECT_TRUE(mine.shown.empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Invalid call"));
}

}  // namespace
