#include <gtest/gtest.h>

#include <vector>

#include "app/movie/AndroidBridge.h"
#include "app/movie/Haptic.h"
#include "app/movie/MovieControllers.h"
#include "app/sound/SoundAssetManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

using namespace Engine;
using Framework::Movie::MovieControllerForUI;
using Ovani::Haptic;
using Ovani::NativeAudio;

namespace {

class MovieTest : public ::testing::Test {
protected:
    MovieTest() : scope_(world_) {
        world_.Get<PlayerLoop>().SetTimeSource(std::make_unique<FixedFrameTimeSource>(1.0 / 60.0));
    }
    void Step(int n = 1) { world_.Get<PlayerLoop>().Run(n); }
    MovieControllerForUI* MakeMovie(const std::string& path, bool playOnStart = true) {
        SceneObject* o = SceneObject::Create("Movie");
        auto* movie = o->AddComponent<MovieControllerForUI>();
        movie->moviePath = path;
        movie->playOnStart = playOnStart;
        return movie;
    }
    void SoundFolder(const std::string& folder) {
        auto* sound = SceneObject::Create("Sound")->AddComponent<Framework::Sound::SoundAssetManager>();
        sound->DownloadedAssetPath = folder;
    }
    World world_;
    World::Scope scope_;
};

TEST_F(MovieTest, PlaysFromTheSoundFolderToItsEnd) {
    SoundFolder("/data/RemoteSoundAssets");
    world_.Get<MovieLibrary>().Register("/data/RemoteSoundAssets/opening.usm", {90, 30000, 1000});
    MovieControllerForUI* movie = MakeMovie("opening.usm");
    std::vector<MovieStatus> seen;
    bool sawFrame60 = false;
    Step();  // the start
    EXPECT_EQ(movie->moviePath, "/data/RemoteSoundAssets/opening.usm");
    for (int i = 0; i < 400 && movie->Status() != MovieStatus::PlayEnd; ++i) {
        if (seen.empty() || seen.back() != movie->Status()) seen.push_back(movie->Status());
        if (movie->Status() == MovieStatus::Playing) {
            FrameInfo f;
            if (movie->player().GetFrameInfo(f) && f.frameNo == 60) {
                EXPECT_FLOAT_EQ(movie->GetTime(), 2.0f);
                sawFrame60 = true;
            }
        }
        Step();
    }
    EXPECT_EQ(movie->Status(), MovieStatus::PlayEnd);
    EXPECT_TRUE(sawFrame60);
    EXPECT_EQ(movie->GetLength(), 90u);
    EXPECT_EQ(movie->GetTime(), 0.0f);  // not playing any more
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), MovieStatus::Playing);
}

TEST_F(MovieTest, ASkippedMovieStopsAndNeverReportsItsEnd) {
    world_.Get<MovieLibrary>().Register("intro.usm", {300, 30000, 1000});
    MovieControllerForUI* movie = MakeMovie("intro.usm");  // no sound folder: the path as configured
    for (int i = 0; i < 60 && movie->Status() != MovieStatus::Playing; ++i) Step();
    ASSERT_EQ(movie->Status(), MovieStatus::Playing);
    movie->Stop();
    for (int i = 0; i < 700; ++i) {
        Step();
        ASSERT_NE(movie->Status(), MovieStatus::PlayEnd);
    }
    EXPECT_EQ(movie->Status(), MovieStatus::Stop);
    EXPECT_EQ(movie->GetTime(), 0.0f);
}

TEST_F(MovieTest, TheRendererMoviePlaysItsPathAsConfiguredUntilAskedToUseTheSoundFolder) {
    SoundFolder("/data/RemoteSoundAssets");
    world_.Get<MovieLibrary>().Register("movies/loop.usm", {30, 30000, 1000});
    world_.Get<MovieLibrary>().Register("/data/RemoteSoundAssets/movies/loop.usm", {45, 30000, 1000});
    auto* movie = SceneObject::Create("Screen")->AddComponent<Framework::Movie::MovieController>();
    movie->moviePath = "movies/loop.usm";
    Step(3);
    ASSERT_EQ(movie->moviePlayer(), &movie->player());
    EXPECT_EQ(movie->player().file(), "movies/loop.usm");
    EXPECT_EQ(movie->GetLength(), 30u);
    movie->ConvRemoteMovePath();
    movie->Play();
    Step(3);
    EXPECT_EQ(movie->player().file(), "/data/RemoteSoundAssets/movies/loop.usm");
    EXPECT_EQ(movie->GetLength(), 45u);
}

TEST_F(MovieTest, AMissingFileReportsErrorInsteadOfWaitingForEver) {
    LogCapture log;
    MovieControllerForUI* movie = MakeMovie("missing.usm");
    Step(3);
    EXPECT_EQ(movie->Status(), MovieStatus::Error);
    EXPECT_EQ(movie->GetLength(), 0u);
}

TEST_F(MovieTest, WithoutThePluginsEveryCallGivesTheNeutralAnswer) {
    LogCapture log;
    EXPECT_FALSE(Haptic::IsSupported());
    EXPECT_FALSE(Haptic::Vibrate(Haptic::VibrationType::SingleMedium, -1));
    EXPECT_EQ(NativeAudio::NativeAudioPlaying(), 0u);
    EXPECT_EQ(log.Count(LogType::Exception), 3u);
    auto& bridge = static_cast<Ovani::RecordingAndroidBridge&>(Ovani::AndroidBridge::Current());
    EXPECT_EQ(bridge.openHandles(), 0u);
}

TEST_F(MovieTest, ThePluginsAreCalledByNameWithOneHandlePerCall) {
    auto owned = std::make_unique<Ovani::RecordingAndroidBridge>();
    Ovani::RecordingAndroidBridge* bridge = owned.get();
    auto plugins = Ovani::InstallPluginStandIns(*bridge);
    Ovani::AndroidBridge::Install(std::move(owned));
    plugins->nativeAudioPlaying = 0xFFFFFFFFu;

    EXPECT_TRUE(Haptic::IsSupported());
    EXPECT_TRUE(Haptic::Vibrate(Haptic::VibrationType::SingleHeavy, -1));
    EXPECT_EQ(NativeAudio::NativeAudioPlaying(), 0xFFFFFFFFu);
    ASSERT_EQ(plugins->vibrations.size(), 1u);
    EXPECT_EQ(plugins->vibrations[0].type, 2);
    EXPECT_EQ(plugins->vibrations[0].duration, -1);
    ASSERT_EQ(bridge->calls().size(), 3u);
    EXPECT_EQ(bridge->calls()[0].className, "korva.plugins.haptic.HapticImpl");
    EXPECT_EQ(bridge->calls()[0].method, "isSupported");
    EXPECT_FALSE(bridge->calls()[0].onInstance);
    EXPECT_EQ(bridge->calls()[1].args, (std::vector<int32_t>{2, -1}));
    EXPECT_EQ(bridge->calls()[2].className, "korva.plugins.nativeaudio.NativeAudioImpl");
    EXPECT_TRUE(bridge->calls()[2].onInstance);
    EXPECT_EQ(bridge->handlesOpened(), 3u);
    EXPECT_EQ(bridge->openHandles(), 0u);

    // A plug-in that fails: false, logged, and the handle still released.
    LogCapture log;
    bridge->AddClass(Haptic::kClassName, {{"isSupported", [](const std::vector<int32_t>&) -> int64_t {
                                               throw Ovani::AndroidBridgeError("plug-in failure");
                                           }}});
    EXPECT_FALSE(Haptic::IsSupported());
    EXPECT_FALSE(Haptic::Vibrate(Haptic::VibrationType::SingleLight, -1));  // method now missing
    EXPECT_TRUE(log.Contains(LogType::Exception, "plug-in failure"));
    EXPECT_EQ(bridge->openHandles(), 0u);
}

}  // namespace
