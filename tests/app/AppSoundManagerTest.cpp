/*
 * Checks the sound manager's cue naming, playback, volumes, tempo callbacks and lifetime. Most
 * tests use the fixture's manager, controller and simulated audio, and step frames by hand where
 * an effect needs time to show. The initialisation and presence tests build their own world
 * instead, because they have to begin with no manager at all.
 */
#include "app/AppSoundManager.h"

#include <gtest/gtest.h>

#include "app/AppSoundManagerPresence.h"
#include "app/SoundCueNames.h"
#include "app/settings/GameSettings.h"
#include "engine/core/Debug.h"
#include "engine/scene/Templates.h"
#include "sound/AppSoundFixture.h"

namespace {

using Ovani::AppSoundManager;
using Ovani::BGMID;
using Ovani::SoundID;
using Framework::Sound::CallBackTiming;

using AppSoundManagerTest = sound_test::AppSoundTest;

TEST_F(AppSoundManagerTest, CueNamesComeFromMemberNamesAndUnknownValuesPlayNothing) {
    EXPECT_EQ(Ovani::CueNameOf(BGMID::bgm_title), "bgm_title");
    EXPECT_EQ(Ovani::CueNameOf(SoundID::se_sys_tap01), "se_sys_tap01");
    // A value without a name becomes its decimal digits. No cue is called that, so the play call
    // below returns null instead of a sound object.
    EXPECT_EQ(Ovani::CueNameOf(static_cast<SoundID>(123456)), "123456");
    EXPECT_EQ(sound_->PlaySEOneShot(static_cast<SoundID>(123456), 1.0f), nullptr);
    EXPECT_NE(sound_->PlaySEOneShot(SoundID::se_sys_tap01, 1.0f), nullptr);
    EXPECT_TRUE(sound_->IsPlaySE(SoundID::se_sys_tap01));
}

// The question the battle asks for each sound it plays answers as comparing the cue name with
// the id's number would, for every named id and the numbers around them.
TEST(AppSoundCueNames, AnIdsCueIsItsNumberExactlyWhenItHasNoName) {
    // The list adds values the loop cannot reach, such as -1 and 9000001. Those below 60000 are
    // simply checked twice.
    std::vector<int32_t> ids = {-1, 0, 1, 69, 70, 71, 123456, 9000001, 9000002, 9000003, 9000004};
    for (int32_t id = 0; id < 60000; ++id) ids.push_back(id);
    int named = 0;
    for (int32_t id : ids) {
        const SoundID sound = static_cast<SoundID>(id);
        const bool isNumber = Ovani::CueNameOf(sound) == std::to_string(id);
        EXPECT_EQ(Ovani::CueNameIsItsNumber(sound), isNumber) << id;
        named += isNumber ? 0 : 1;
    }
    // Keeps the loop from passing emptily: if no id had a name, both sides would be true
    // throughout and the named case would go untested.
    EXPECT_GT(named, 10);
}

TEST_F(AppSoundManagerTest, StopBgmFadesTheLastStartedCueWhichStaysCurrent) {
    auto bgm = sound_->PlayBGM(BGMID::bgm_title, true, 0.0f);
    ASSERT_NE(bgm, nullptr);
    EXPECT_EQ(sound_->currentBGMObject, bgm);
    EXPECT_TRUE(sound_->IsPlayBGM(BGMID::bgm_title));
    EXPECT_FLOAT_EQ(sound_->GetCurrentBGMVolume(), 1.0f);
    sound_->StopBGM(0.5f);
    // The manager takes seconds and the player milliseconds, so 0.5 becomes 500.
    EXPECT_EQ(controller_->playerBGM->fadeOutTime(), 500);
    ASSERT_TRUE(StepUntil([&] { return !sound_->IsPlayBGM("bgm_title"); }));
    EXPECT_EQ(sound_->currentBGMObject, bgm) << "stopping does not forget the current cue";
    // The object is still held, but its cue has ended, so the current volume reads 0 and not the
    // 1.0 it had while playing.
    EXPECT_FLOAT_EQ(sound_->GetCurrentBGMVolume(), 0.0f);

    // A failed start is remembered as none.
    EXPECT_EQ(sound_->PlayBGM("no_such_cue", true, 0.0f), nullptr);
    // The failed start replaces the earlier cue instead of leaving it current, so the stop below
    // has no target and must cope with that.
    EXPECT_EQ(sound_->currentBGMObject, nullptr);
    sound_->StopBGM(1.0f);  // nothing to stop
}

TEST_F(AppSoundManagerTest, NullObjectsAreIgnoredAndStopAllDropsTheFade) {
    EXPECT_FALSE(sound_->IsPlayVoice(nullptr));
    // These five calls return nothing to check; they pass by not crashing on null.
    sound_->StopSE(nullptr);
    sound_->StopVoice(nullptr);
    sound_->StopBgs(nullptr);
    sound_->SetSEPan(nullptr, 0.5f);
    sound_->SetSEVolume(nullptr, 0.5f);

    auto se = sound_->PlaySEOneShotPan(SoundID::se_sys_tap01, 0.5f, 0.0f, 1.0f);
    ASSERT_NE(se, nullptr);
    // Seeds a recognisable value. Had StopSEAll passed its 2 seconds on, the player would hold
    // 2000 instead of 700.
    controller_->playerSE->SetFadeOutTime(700);
    sound_->StopSEAll(2.0f);
    // No frame is stepped after the stop, so the effect has to end within the call itself.
    EXPECT_FALSE(sound_->IsPlaySE(SoundID::se_sys_tap01));
    EXPECT_EQ(controller_->playerSE->fadeOutTime(), 700) << "stopped at once: the 2 s never reach the player";
}

TEST_F(AppSoundManagerTest, TheSeCategoryControlReachesEverySoundEffectAndNothingElse) {
    // Returns an empty optional when the control was never applied, which keeps "not reached"
    // apart from a control set to 0.
    auto heard = [&](const AppSoundManager::SoundObjectPtr& so) -> std::optional<float> {
        const auto& controls = audio().Find(so->playback)->applied.controlsByName;
        auto it = controls.find("reverb_amount");
        return it == controls.end() ? std::nullopt : std::optional<float>(it->second);
    };
    auto playing = sound_->PlaySEOneShot(SoundID::se_sys_tap01, 1.0f);
    // The voice plays se_sys_cancel, the same cue that is started as a sound effect further down.
    // Only the way it is played differs, so the result cannot depend on the cue name.
    auto voice = sound_->PlayVoice("se_sys_cancel", 1.0f);
    auto bgm = sound_->PlayBGM(BGMID::bgm_title, true, 0.0f);
    ASSERT_TRUE(playing && voice && bgm);
    sound_->SetSEControl("reverb_amount", 0.25f);
    // A sound already playing picks the control up on the next frame. The one started later is
    // checked without a step, so it must carry the value from the start.
    Frames(1);
    EXPECT_EQ(heard(playing), 0.25f) << "a sound effect already playing";
    auto later = sound_->PlaySEOneShot(SoundID::se_sys_cancel, 1.0f);
    EXPECT_EQ(heard(later), 0.25f) << "one started later, from its start";
    auto withControl = sound_->PlaySEWithControl(SoundID::se_sys_tap01, 4, 0.5f);
    EXPECT_EQ(heard(withControl), 0.25f);
    // The sound's own control, set by id 4, has to sit beside the category's control, set by name,
    // without either displacing the other.
    EXPECT_FLOAT_EQ(audio().Find(withControl->playback)->applied.controlsById.at(4), 0.5f);
    Frames(3);
    EXPECT_EQ(heard(playing), 0.25f) << "the per-frame reset keeps the category's controls";
    EXPECT_EQ(heard(later), 0.25f);
    EXPECT_FALSE(heard(voice).has_value()) << "voices are another category";
    EXPECT_FALSE(heard(bgm).has_value());
    sound_->SetSEControl("reverb_amount", 0.75f);
    Frames(1);
    EXPECT_EQ(heard(playing), 0.75f);
}

TEST_F(AppSoundManagerTest, TempoSubscriptionsCountEachAddAndSurviveChangesInsideACall) {
    int a = 0, b = 0;
    auto callbackA = AppSoundManager::MakeTempoCallback([&](auto&, CallBackTiming t) {
        if (t == CallBackTiming::Beat) ++a;
    });
    // Declared before it is assigned so that the lambda can capture it by reference and later
    // remove itself by the same handle.
    AppSoundManager::TempoCallback callbackB;
    callbackB = AppSoundManager::MakeTempoCallback([&](auto&, CallBackTiming t) {
        if (t != CallBackTiming::Beat) return;
        ++b;
        // The removal happens while the manager is calling its subscribers, so that walk has to
        // survive a change to the list.
        sound_->RemoveTempoEvent(callbackB);  // once only
    });
    sound_->AddTempoEvent(callbackA);
    // The same callback added twice is called twice per beat, giving a == 2 after the first. One
    // removal takes away one of the two, so the second beat adds 1 and a ends at 3.
    sound_->AddTempoEvent(callbackA);
    sound_->AddTempoEvent(callbackB);
    ASSERT_NE(sound_->PlayBGM(BGMID::bgm_title, true, 0.0f), nullptr);
    Frames(2);  // the first beat
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    sound_->RemoveTempoEvent(callbackA);
    Frames(30);  // the second beat
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 1);
    // Drops the remaining subscription of callbackA as well, so 30 more frames leave a at 3.
    sound_->ClearTempoEvent();
    Frames(30);
    EXPECT_EQ(a, 3);
}

TEST_F(AppSoundManagerTest, MasterVolumesComeFromTheSettings) {
    Ovani::GameSettings settings;
    settings.MasterBGMVolume = 0.1f;
    settings.MasterSEVolume = 0.2f;
    settings.MasterVoiceVolume = 0.3f;
    settings.MasterBgsVolume = 0.4f;
    sound_->settings = &settings;
    sound_->SetupMasterVolume();
    EXPECT_FLOAT_EQ(sound_->MasterBGMVolume(), 0.1f);
    EXPECT_FLOAT_EQ(sound_->MasterSEVolume(), 0.2f);
    EXPECT_FLOAT_EQ(sound_->MasterVoiceVolume(), 0.3f);
    EXPECT_FLOAT_EQ(sound_->MasterBgsVolume(), 0.4f);
    auto se = sound_->PlaySEOneShot(SoundID::se_sys_tap01, 1.0f);
    Frames(1);
    // The effect was started at 1.0, so the applied 0.2 shows the master volume alone.
    EXPECT_FLOAT_EQ(audio().Find(se->playback)->applied.volume, 0.2f);
    // The settings object is a local and the fixture outlives the test body, so the manager must
    // let go of it before the test ends.
    sound_->settings = nullptr;
    sound_->SetupMasterVolume();
    EXPECT_FLOAT_EQ(sound_->MasterSEVolume(), 1.0f) << "no settings: the defaults";
}

TEST_F(AppSoundManagerTest, AControllerThatGoesFirstIsLeftAlone) {
    // Leaves a BGM current, so the manager has something it would stop when it is destroyed after
    // its controller.
    ASSERT_NE(sound_->PlayBGM(BGMID::bgm_title, true, 0.0f), nullptr);
    Engine::DestroyImmediate(controller_);
    EXPECT_FALSE(sound_->soundController);
    Engine::DestroyImmediate(sound_);  // stops the current BGM only when the controller is there
    EXPECT_EQ(AppSoundManager::Instance(), nullptr);
}

TEST(AppSoundManagerInit, WithoutAControllerInitializeOnlyLogs) {
    Engine::World world;
    Engine::World::Scope scope(world);
    Engine::LogCapture log;
    AppSoundManager::Initialize();
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[Sound] 初期化できません"));
    auto* host = Engine::SceneObject::Create("Sound");
    host->AddComponent<AppSoundManager>();
    AppSoundManager::Initialize();
    // The capture counts over the whole test: one error from the call with no manager, one from
    // the call with a manager that has no controller.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2u);
    EXPECT_FALSE(AppSoundManager::IsInit());
}

// The battle skips the scene search for a manager while none has woken, so the search must never
// find one then: every manager that can be found has woken, whether added or copied, and the
// answer turns false once all are gone.
TEST(AppSoundManagerPresence, EveryManagerTheSearchCanFindHasWoken) {
    Engine::World world;
    Engine::World::Scope scope(world);
    EXPECT_FALSE(Ovani::AnyAppSoundManagerAwake());

    auto* host = Engine::SceneObject::Create("Sound");
    // The host is switched off before the component is added; on an active object the manager
    // would wake at once and the sleeping state could not be observed.
    host->SetActive(false);
    auto* first = host->AddComponent<AppSoundManager>();
    EXPECT_FALSE(Ovani::AnyAppSoundManagerAwake()) << "not woken on an inactive object";
    EXPECT_EQ(AppSoundManager::Instance(), nullptr);
    host->SetActive(true);
    EXPECT_TRUE(Ovani::AnyAppSoundManagerAwake());
    EXPECT_EQ(AppSoundManager::Instance(), first);

    // A copy outlives its original.
    Engine::SceneObject* copyHost = Engine::Instantiate(host);
    auto* copy = copyHost->GetComponent<AppSoundManager>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, first);
    // Destroying the original must clear neither the presence answer nor the instance for good:
    // the copy is still awake and has to be the one Instance returns.
    Engine::DestroyImmediate(host);
    EXPECT_TRUE(Ovani::AnyAppSoundManagerAwake());
    EXPECT_EQ(AppSoundManager::Instance(), copy);
    Engine::DestroyImmediate(copyHost);
    EXPECT_FALSE(Ovani::AnyAppSoundManagerAwake());
    EXPECT_EQ(AppSoundManager::Instance(), nullptr);

    // A copy made of an inactive original wakes when it is activated.
    auto* dormant = Engine::SceneObject::Create("Dormant");
    dormant->SetActive(false);
    dormant->AddComponent<AppSoundManager>();
    // The original stays inactive to the end, so once the copy is activated it is the only manager
    // awake and Instance has to return it.
    Engine::SceneObject* dormantCopy = Engine::Instantiate(dormant);
    EXPECT_FALSE(Ovani::AnyAppSoundManagerAwake());
    dormantCopy->SetActive(true);
    EXPECT_TRUE(Ovani::AnyAppSoundManagerAwake());
    EXPECT_EQ(AppSoundManager::Instance(), dormantCopy->GetComponent<AppSoundManager>());
}

}  // namespace
