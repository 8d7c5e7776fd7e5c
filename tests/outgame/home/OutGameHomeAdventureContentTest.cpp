// Talk content checked as it loads: a broken setting loses the events that would break its scene
// or is left out, each with a log line, and the rest of the day's scenes load and play.
#include <gtest/gtest.h>

#include "HomeTalkFixture.h"
#include "engine/core/Debug.h"
#include "engine/scene/Templates.h"
#include "outgame/home/OutGameHomeAdventureContentCheck.h"

namespace {

using home_test::HomeTalkTest;
using namespace Ovani::OutGame;
using Type = OutGameHomeAdventureEventType;

// Feeds faulty talk settings to the loader, the content check and the JSON factory, and pins down
// what each lets through. The first case goes the whole way, from a load of several ids through
// the log and the kept events to a played scene. The second calls the check directly on a setting
// built in the test, and the third calls the factory alone. The log capture has to be alive before
// the load or check it reads, since the warnings are written during that call.
class OutGameHomeAdventureContentTest : public HomeTalkTest {};

TEST_F(OutGameHomeAdventureContentTest, BrokenSettingsLoseTheirBadEventsOrAreLeftOutAndTheRestLoads) {
    Engine::LogCapture log;
    Manager& m = Load({9005, 9006, 9007, 9008, 9999, 70});
    EXPECT_TRUE(m.IsLoaded(70));

    const OutGameHomeAdventureSetting* broken = m.PlayableSetting(9005);
    ASSERT_TRUE(broken);
    // Kept: four balloons of id 1 out together, a sixth after the first two are back, the voice.
    ASSERT_EQ(broken->Events().size(), 6u);
    EXPECT_EQ(broken->Events().back().SoundText(), "kept");
    struct Line {
        const char* fragment;
    };
    // Event numbers in these lines are positions in the setting as it was loaded, before the bad
    // events are taken out. That is why event 8 can be named although six events remain.
    for (Line line : {Line{"9005: event 0 drives a buddy"}, Line{"9005: event 1 names face 5 of 2"},
                      Line{"9005: event 2 names balloon place 7 of 2"}, Line{"9005: event 3 names balloon 42, which did not load"},
                      Line{"9005: event 8 would be balloon 1's fifth at once"}, Line{"9006: frame 99 did not load; left out"},
                      Line{"9007: its buddy did not load"}, Line{"9007: event 0 drives a buddy"},
                      Line{"9008: its setting did not load"}, Line{"9999: its setting did not load"}}) {
        EXPECT_TRUE(log.Contains(Engine::LogType::Warning, line.fragment)) << line.fragment;
    }
    EXPECT_FALSE(m.IsLoaded(9006));
    EXPECT_FALSE(m.IsLoaded(9008));
    EXPECT_FALSE(m.IsLoaded(9999));
    // A buddy that fails to load does not cost the scene: the setting stays playable with buddy id
    // 0, and the event that drove the buddy is dropped.
    const OutGameHomeAdventureSetting* noBuddy = m.PlayableSetting(9007);
    ASSERT_TRUE(noBuddy);
    EXPECT_EQ(noBuddy->BuddyAIId(), 0u);
    ASSERT_EQ(noBuddy->Events().size(), 1u);

    // What is left plays to its end.
    ASSERT_TRUE(m.Play(9005, false));
    // The highest number of balloons out in one frame. A peak of 4 shows that the kept events
    // overlap as far as the pool allows, and 4 parked afterwards shows that they all came back.
    // The limit of 600 frames ends the loop if the scene hangs.
    int most = 0;
    for (int i = 0; i < 600 && m.IsPlay(); ++i) {
        Frames(1);
        most = std::max(most, static_cast<int>(m.activeBalloons().size()));
    }
    EXPECT_FALSE(m.IsPlay());
    EXPECT_EQ(most, 4);
    EXPECT_EQ(m.parkedBalloons(1), 4);
}

TEST_F(OutGameHomeAdventureContentTest, FacesWithTooFewMouthShapesDoNotTalkAndTooFewEyeFramesDoNotBlink) {
    Engine::SceneObject* made = Engine::Instantiate("homeadventure/frames/advf0001/advf0001");
    ASSERT_TRUE(made);
    auto* frame = made->GetComponent<OutGameHomeAdventureFrameView>();
    frame->characterSettings[1].mouthSprites.resize(1);
    frame->characterSettings[0].leftEyeSprites.resize(2);
    OutGameHomeAdventureSetting setting("t");
    setting.frameTemplateId = 1;
    OutGameHomeAdventureEventSetting talk;
    talk.eventType = Type::Voice;
    talk.talkCharacterIndices = {0, 1};
    OutGameHomeAdventureEventSetting talkFirst = talk;
    talkFirst.talkCharacterIndices = {0, -1};
    setting.events = {talk, talkFirst};
    Engine::LogCapture log;
    auto checked = CheckHomeAdventureContent(7, {&setting, frame, false, nullptr});
    ASSERT_TRUE(checked);
    ASSERT_EQ(checked->Events().size(), 1u);
    // The event for faces 0 and 1 is dropped whole because face 1 cannot talk. The one for 0 and
    // -1 stays, since -1 names no face. The short eye costs no event, just a warning.
    EXPECT_EQ(checked->Events()[0].TalkCharacterIndices()[1], -1);
    EXPECT_TRUE(log.Contains("event 0 makes face 1 talk with fewer than two mouth shapes"));
    EXPECT_TRUE(log.Contains("face 0 has an eye with fewer than three blink frames"));
}

TEST_F(OutGameHomeAdventureContentTest, TheSettingFactoryReadsEveryFieldAndRefusesWhatCannotBeWaitedOn) {
    const auto* factory = world_.Get<Engine::DataAssetFactories>().Find("OutGameHomeAdventureSetting");
    ASSERT_TRUE(factory);
    auto asset = (*factory)("advs0003", R"({"frameTemplateId":2,"buddyAIId":1001,"events":[
        {"delay":1.5,"eventType":1,"talkCharacterIndices":[0,-1],"soundFileName":"vo","soundCharaName":"N","soundText":"T"},
        {"eventType":2,"balloonId":3,"balloonLocatorIndex":1,"balloonInterval":2.5}]})");
    auto* setting = dynamic_cast<OutGameHomeAdventureSetting*>(asset.get());
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->FrameTemplateId(), 2);
    EXPECT_EQ(setting->BuddyAIId(), 1001u);
    ASSERT_EQ(setting->Events().size(), 2u);
    const auto& voice = setting->Events()[0];
    EXPECT_FLOAT_EQ(voice.Delay(), 1.5f);
    EXPECT_EQ(voice.EventType(), Type::Voice);
    EXPECT_EQ(voice.TalkCharacterIndices(), (std::vector<int32_t>{0, -1}));
    EXPECT_EQ(voice.SoundCharaName(), "N");
    const auto& balloon = setting->Events()[1];
    EXPECT_EQ(balloon.BalloonId(), 3);
    EXPECT_EQ(balloon.BalloonLocatorIndex(), 1);
    EXPECT_FLOAT_EQ(balloon.BalloonInterval(), 2.5f);
    // The second event has no delay key, and a missing delay reads as 0.
    EXPECT_FLOAT_EQ(balloon.Delay(), 0.0f);

    // In turn: a string for a number, an event type out of range, a negative delay, a huge
    // interval, a negative id, an object where the event list belongs, and a root that is no
    // object.
    for (const char* bad : {R"({"frameTemplateId":"one"})", R"({"events":[{"eventType":8}]})", R"({"events":[{"delay":-1}]})",
                            R"({"events":[{"balloonInterval":1e9}]})", R"({"buddyAIId":-3})", R"({"events":{}})", "[]"}) {
        EXPECT_ANY_THROW((*factory)("bad", bad)) << bad;
    }
}

}  // namespace
