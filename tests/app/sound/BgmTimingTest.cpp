/*
 * Feeds sample positions straight into SoundParameter and checks the musical position, the events
 * and the volume fade, without playing any audio. Most numbers rest on one section: 150 beats a
 * minute, 4 units to a beat and 16 to a bar, at 44100 samples a second.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/sound/SoundParameter.h"
#include "engine/core/Debug.h"

namespace {

using namespace Framework::Sound;

struct Recorded {
    std::vector<CallBackTiming> events;
};

SoundParameter Armed(Recorded& r, int startBar = 0, double tempo = 150.0) {
    SoundParameter p;
    p.SetSection(startBar, 4, 16, tempo);
    // Captures only the recorder, not the parameter, so the parameter can be returned by value.
    // The recorder must outlive it.
    p.OnTempoEvent = [&r](SoundParameter&, CallBackTiming t) { r.events.push_back(t); };
    return p;
}

TEST(BgmTimingTest, PositionsSizesAndEvents) {
    Recorded r;
    SoundParameter p = Armed(r);
    p.UpdateTiming(0, 44100);
    // A beat lasts 60 / 150 = 0.4 s, or 17640 samples; a quarter of that is a unit, and four beats
    // make a bar.
    EXPECT_EQ(p.SamplesPerUnit(), 4410);
    EXPECT_EQ(p.SamplesPerBeat(), 17640);
    EXPECT_EQ(p.SamplesPerBar(), 70560);
    EXPECT_EQ(p.Just(), BGMTiming(0, 0, 0));
    EXPECT_EQ(r.events, (std::vector<CallBackTiming>{CallBackTiming::Beat, CallBackTiming::Bar}));

    r.events.clear();
    // Half a unit is 2205 samples: at 2204 the nearest unit is still the current one, at 2205 it
    // is the next.
    p.UpdateTiming(2204, 44100);
    EXPECT_EQ(p.Near(), p.Just());
    p.UpdateTiming(2205, 44100);
    EXPECT_FALSE(p.IsFormerHalf());
    EXPECT_EQ(p.Near(), BGMTiming(0, 0, 1));
    EXPECT_TRUE(r.events.empty());
    p.UpdateTiming(30000, 44100);
    r.events.clear();
    p.UpdateTiming(70560, 44100);
    EXPECT_EQ(p.Just(), BGMTiming(1, 0, 0));
    EXPECT_EQ(r.events, (std::vector<CallBackTiming>{CallBackTiming::Beat, CallBackTiming::Bar}));

    // Going backwards counts a repeat.
    p.UpdateTiming(200000, 44100);
    // 200000 is two bars (141120), three beats (52920) and one unit (4410), with 1550 samples left
    // over.
    EXPECT_EQ(p.Just(), BGMTiming(2, 3, 1));
    r.events.clear();
    p.UpdateTiming(1000, 44100);
    EXPECT_EQ(p.Just(), BGMTiming(0, 0, 0));
    EXPECT_EQ(r.events, (std::vector<CallBackTiming>{CallBackTiming::Beat, CallBackTiming::Bar}));
    EXPECT_EQ(p.NumRepeat(), 1);
    EXPECT_NEAR(p.MusicalTime(), 1000.0 / 4410.0, 1e-4);
}

TEST(BgmTimingTest, StartBarAboveZeroKeepsCountingAndBadUnitsAreRefused) {
    Recorded r;
    SoundParameter p = Armed(r, 2, 150.0);
    // Steps one unit at a time through two bars, both ends included. That gives bar events at 0,
    // 70560 and 141120, and 8 + 1 = 9 beats.
    for (int64_t s = 0; s <= 70560 * 2; s += 4410) p.UpdateTiming(s, 44100);
    EXPECT_EQ(p.Just(), BGMTiming(4, 0, 0));
    EXPECT_EQ(std::count(r.events.begin(), r.events.end(), CallBackTiming::Bar), 3);
    EXPECT_EQ(std::count(r.events.begin(), r.events.end(), CallBackTiming::Beat), 9);

    Engine::LogCapture log;
    SoundParameter bad;
    bad.SetSection(0, 0, 16, 120.0);
    EXPECT_EQ(bad.CurrentSection(), nullptr);
    bad.SetSection(0, 4, -1, 120.0);
    EXPECT_EQ(bad.CurrentSection(), nullptr);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2u);

    SoundParameter still;
    // Unlike bad units, a tempo of zero is accepted as a section, but its sizes are zero and the
    // position stays put.
    still.SetSection(0, 4, 16, 0.0);
    still.UpdateTiming(50000, 44100);
    EXPECT_EQ(still.Just(), BGMTiming(0, 0, 0));
    EXPECT_EQ(still.MusicTimeUnit(), 0.0);
    EXPECT_EQ(still.SamplesPerBar(), 0);
}

TEST(BgmTimingTest, TimingArithmeticAndVolumeFade) {
    const BGMSection s(0, 4, 16, 150.0);
    BGMTiming t;
    t.Decrement(s);
    // Decrement does not borrow from the beat; Fix is what carries, turning five beats into one
    // bar and one beat.
    EXPECT_EQ(t, BGMTiming(0, 0, -1));
    BGMTiming u(0, 5, 0);
    u.Fix(s);
    EXPECT_EQ(u, BGMTiming(1, 1, 0));
    EXPECT_EQ(u.ToString(), "1 1 0");
    EXPECT_TRUE(BGMTiming(1, 0, 0) > BGMTiming(0, 3, 3));
    EXPECT_EQ(BGMTiming(0, 0, 1).CompareTo(BGMTiming(0, 0, 2)), -1);

    SoundParameter p;
    p.SetVolume(0.2f, 0.0f);
    EXPECT_FLOAT_EQ(p.volume, 0.2f);
    p.SetVolume(1.0f, 0.0f);
    p.SetVolume(0.2f, 1.0f);
    p.Update(1.0f / 60.0f);
    EXPECT_LT(p.volume, 1.0f);
    EXPECT_GT(p.volume, 0.2f);
    float last = p.volume;
    // With the update above this makes 59 of the 60 frames. The last step is slightly longer so
    // that rounding cannot leave the one-second fade unfinished.
    for (int i = 0; i < 58; ++i) {
        p.Update(1.0f / 60.0f);
        EXPECT_LE(p.volume, last);
        last = p.volume;
    }
    p.Update(1.0f / 60.0f + 1e-4f);
    EXPECT_EQ(p.volume, 0.2f) << "ends exactly on the target";
}

}  // namespace
