#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    AudioEngineTest() : scope_(world_) {
        world_.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(0.1));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.Get<Engine::PlayerLoop>().Step();
    }
    Engine::AudioEngine& audio() { return world_.Get<Engine::AudioEngine>(); }
    const std::filesystem::path dir = std::filesystem::path(OVANI_FIXTURES_DIR) / "sound/packaged";
    Engine::World world_;
    Engine::World::Scope scope_;
};

TEST_F(AudioEngineTest, SheetsLoadLaterAndPlaybacksKeepTime) {
    auto sheet = audio().AddCueSheetAsync("sound_all_buildin", dir / "sound_all_buildin.acb", "");
    auto streaming = audio().AddCueSheetAsync("s", dir / "sound_all_buildin.acb", dir / "none.awb");
    EXPECT_TRUE(sheet->IsLoading());
    Frames(1);
    ASSERT_FALSE(sheet->IsLoading());
    EXPECT_FALSE(sheet->IsError());
    EXPECT_TRUE(streaming->IsError()) << "a streaming sheet needs its wave bank";
    ASSERT_NE(sheet->Find("se_sys_tap01"), nullptr);
    EXPECT_EQ(sheet->Find("se_sys_tap01")->samplingRate, 48000);

    Engine::CuePlayer se(audio());
    se.SetCue(sheet, "se_sys_tap01");
    const Engine::PlaybackId id = se.Start();
    se.SetCue(sheet, "no_such_cue");
    EXPECT_EQ(se.Start(), Engine::kInvalidPlayback);
    Frames(2);
    int64_t samples = 0;
    int rate = 0;
    ASSERT_TRUE(audio().GetNumPlayedSamples(id, samples, rate));
    EXPECT_EQ(rate, 48000);
    EXPECT_EQ(samples, 9600);
    Frames(1);
    EXPECT_EQ(audio().GetStatus(id), Engine::PlaybackStatus::Removed) << "ends after its 0.25 s";

    Engine::CuePlayer bgm(audio());
    bgm.SetCue(sheet, "bgm_title");
    const Engine::PlaybackId music = bgm.Start();
    bgm.SetFadeOutTime(300);
    bgm.Stop(music, false);
    Frames(2);
    EXPECT_EQ(audio().GetStatus(music), Engine::PlaybackStatus::Playing);
    Frames(2);
    EXPECT_EQ(audio().GetStatus(music), Engine::PlaybackStatus::Removed) << "after its release";
}

}  // namespace
