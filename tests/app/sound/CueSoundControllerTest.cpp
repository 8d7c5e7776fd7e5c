/*
 * Plays cues through the controller and checks what reaches the audio playback, frame by frame.
 * Setup hands over the key, initializes the controller and then waits until the cues are loaded,
 * because a cue that is not loaded yields no sound object. After that a test starts a sound, steps
 * frames and reads the applied values from the playback record. The timing string parser is tested
 * at the end without the fixture.
 */
#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "engine/core/Debug.h"

namespace {

using namespace Framework::Sound;
using Status = SoundAssetManager::Status;

class CueSoundControllerTest : public sound_test::SoundTest {
protected:
    void SetUp() override {
        // Set before Initialize, which passes it to the audio settings; a test below reads it back
        // from there.
        controller_->DecrypterKey = "1234567890123456";
        controller_->Initialize();
        assets_->Initialize(false);
        ASSERT_TRUE(StepUntil([&] { return assets_->GetCueInfo("bgm_title") != nullptr; }));
    }
    // Looks at the values applied to the playback, not at those held by the sound object, so step
    // a frame after a change before reading it.
    const Engine::PlaybackRecord* Record(const SoundObjectPtr& so) { return audio().Find(so->playback); }
};

TEST_F(CueSoundControllerTest, BgmAt120BpmRaisesEveryBeatAndOneBar) {
    std::vector<std::pair<int64_t, CallBackTiming>> events;
    controller_->OnTempoEvent = [&](SoundParameter& p, CallBackTiming t) {
        EXPECT_DOUBLE_EQ(p.CurrentSection()->Tempo, 120.0);
        events.emplace_back(Engine::Time::frameCount(), t);
    };
    auto bgm = controller_->PlayBGM("bgm_title", true, 0.0f);
    ASSERT_NE(bgm, nullptr);
    EXPECT_TRUE(controller_->IsPlayBGM("bgm_title"));
    const int64_t start = Engine::Time::frameCount();
    // Recounts the whole event list on each call, so the results are totals since the start and
    // not since the last count.
    auto count = [&](std::vector<int64_t>& beats, int& bars) {
        beats.clear();
        bars = 0;
        for (auto [frame, t] : events) {
            if (t == CallBackTiming::Beat) beats.push_back(frame - start);
            if (t == CallBackTiming::Bar) ++bars;
        }
    };
    // The first frame hears 1/60 s of music; a beat is 0.5 s (30 frames), a bar four beats.
    Frames(119);
    std::vector<int64_t> beats;
    int bars = 0;
    count(beats, bars);
    // The first beat falls on frame 1, when music is first heard. Frame 120, at 2.0 s, is still
    // one step away after 119 frames.
    EXPECT_EQ(beats, (std::vector<int64_t>{1, 30, 60, 90}));
    EXPECT_EQ(bars, 1);
    ASSERT_TRUE(controller_->JustTiming(bgm).has_value());
    // 119 frames are about 1.98 s, just short of four beats of 0.5 s, so the fourth beat (index 3)
    // is still running.
    EXPECT_EQ(controller_->JustTiming(bgm)->Beat, 3);
    Frames(1);  // 2.0 s: the second bar begins
    count(beats, bars);
    EXPECT_EQ(beats.back(), 120);
    EXPECT_EQ(bars, 2);
}

TEST_F(CueSoundControllerTest, MasterVolumeIsAppliedOnceAndPlayersKeepTheirLists) {
    controller_->MasterSEVolume = 0.5f;
    auto se = controller_->PlaySEOneShotPan("se_sys_tap01", 0.5f, 0.0f, 1.0f);
    ASSERT_NE(se, nullptr);
    Frames(1);
    EXPECT_FLOAT_EQ(Record(se)->applied.volume, 0.5f);
    EXPECT_FLOAT_EQ(Record(se)->applied.panAngle, 15.0f);
    controller_->SetSEVolume(se, 0.5f);
    Frames(1);
    // 0.5 of the sound times 0.5 of the master is 0.25; a master applied twice would give 0.125.
    EXPECT_FLOAT_EQ(Record(se)->applied.volume, 0.25f);
    controller_->Mute(true);
    EXPECT_FLOAT_EQ(controller_->playerSE->masterVolume, 0.0f);
    // Muting only brings the volume to zero: the sound runs on and ends by itself. The pointer
    // held here stays usable after the object has left the list.
    Frames(20);
    EXPECT_FALSE(controller_->IsPlaySE("se_sys_tap01")) << "ended after its length and left the list";
    EXPECT_TRUE(se->IsRemoved());

    EXPECT_EQ(controller_->PlaySEOneShotPan("not_loaded", 0, 0, 1), nullptr);
    controller_->playerSE->SetFadeOutTime(700);
    controller_->StopSEAll(1.5f);
    EXPECT_EQ(controller_->playerSE->fadeOutTime(), 700) << "an empty list leaves the fade-out alone";
    EXPECT_FLOAT_EQ(controller_->GetMasterVolume(SoundType::Invalid), 1.0f);

    auto a = controller_->PlayBGM("bgm_title", true, 1.0f);
    auto b = controller_->PlayBGM("bgm_title", true, 0.0f);
    controller_->SetBGMVolume("bgm_title", 0.3f, 0.0f);
    EXPECT_FLOAT_EQ(a->soundParameter.volume, 0.3f);
    EXPECT_FLOAT_EQ(b->soundParameter.volume, 1.0f) << "the earlier of two same-named objects";
    // Takes the earlier of the two as well, so the second keeps playing under the same name.
    controller_->StopBGM("bgm_title", 0.0f);
    Frames(1);
    EXPECT_TRUE(a->IsRemoved());
    EXPECT_FALSE(b->IsRemoved());
}

TEST_F(CueSoundControllerTest, DecrypterKeyReachesTheMiddlewareButNoLog) {
    EXPECT_EQ(audio().settings().decrypterKey, "1234567890123456");
    EXPECT_EQ(CueSoundController::DefaultDecrypterKey().size(), 16u);
    // Starts capturing before the second controller exists, so everything its Initialize logs is
    // searched.
    Engine::LogCapture log;
    auto* other = Engine::SceneObject::Create("Other")->AddComponent<CueSoundController>();
    other->Initialize();
    for (const auto& e : log.Entries()) EXPECT_EQ(e.message.find(other->DecrypterKey), std::string::npos);
}

TEST_F(CueSoundControllerTest, BandpassSweepAndControlsReachThePlayback) {
    SoundBandpassFilterParameter instant(240.0f, 2400.0f, 0.0f);
    // The rates fit a logarithmic scale from 24 to 24000, three decades wide: 240 is one decade up
    // and 2400 two.
    EXPECT_NEAR(instant.CofLow.CurrentRate, 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(instant.CofHigh.CurrentRate, 2.0f / 3.0f, 1e-5f);
    EXPECT_FALSE(instant.Update(0.1f)) << "no timer, nothing to advance";

    auto se = controller_->PlaySELoop("se_sys_cancel", 0.0f, 0.0f, 1.0f);
    ASSERT_NE(se, nullptr);
    // 0.05 s is three frames at 60 a second, so after one frame the low edge lies between zero and
    // its target.
    se->BandpassFilterParameter(240.0f, 2400.0f, 0.05f);
    Frames(1);
    const float first = Record(se)->applied.bandpassLow;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 1.0f / 3.0f);
    ASSERT_TRUE(StepUntil([&] { return se->bandpassFilterParameter == nullptr; }, 10)) << "an ended sweep is dropped";
    // Has to be read on the very frame the sweep ends, because the next update already drops the
    // filter.
    EXPECT_NEAR(Record(se)->applied.bandpassLow, 1.0f / 3.0f, 1e-5f) << "its last frame applies the end";
    Frames(1);
    EXPECT_FALSE(Record(se)->applied.bandpass) << "later updates leave the filter at its default";

    EXPECT_EQ(controller_->PlaySEWithControl("not_loaded", 3, 0.7f), nullptr);
    // The control value is stored on the player even though the cue was not found and nothing
    // plays.
    EXPECT_FLOAT_EQ(controller_->playerSE->parameters().controlsById.at(3), 0.7f);
    auto withControl = controller_->PlayBgsWithControl("se_sys_cancel", 5, 0.25f);
    ASSERT_NE(withControl, nullptr);
    EXPECT_FLOAT_EQ(Record(withControl)->applied.controlsById.at(5), 0.25f);
}

TEST(TimingStringTest, ParsingStopsAtTheFirstBadPiece) {
    struct Case {
        std::optional<std::string> text;
        int startBar, beat, bar;
        double tempo;
    };
    // Pieces are read from left to right. The first bad one ends the parsing, but values read
    // before it stay: "beatunits=3,foo=1,bpm=100" keeps 3 and leaves the tempo at 150. Empty
    // pieces between commas are skipped, spaces are trimmed and the case of a key does not matter.
    const Case cases[] = {
        {std::nullopt, 0, 4, 16, 150.0},
        {"", 0, 4, 16, 150.0},
        {"startbar=0,beatunits=4,barunits=16,bpm=128", 0, 4, 16, 128.0},
        {"BPM=90, startbar=2", 2, 4, 16, 90.0},
        {"bpm=abc,startbar=3", 0, 4, 16, 150.0},
        {"beatunits=3,foo=1,bpm=100", 0, 3, 16, 150.0},
        {"a=b=c,bpm=100", 0, 4, 16, 150.0},
        {" , bpm = 60 ,", 0, 4, 16, 60.0},
        {"word,bpm=60", 0, 4, 16, 150.0},
    };
    for (const Case& c : cases) {
        const TimingSection t = ParseTimingString(c.text);
        // The text may be nullopt, so the failure message needs a substitute to print.
        EXPECT_EQ(t.startBar, c.startBar) << c.text.value_or("<none>");
        EXPECT_EQ(t.unitsPerBeat, c.beat) << c.text.value_or("<none>");
        EXPECT_EQ(t.unitsPerBar, c.bar) << c.text.value_or("<none>");
        EXPECT_DOUBLE_EQ(t.tempo, c.tempo) << c.text.value_or("<none>");
    }
}

}  // namespace
