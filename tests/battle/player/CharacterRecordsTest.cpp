/*
 * Checks the voice cue names that characters play and the values written to their toon materials.
 * Cue names are built from character, category and variant; the variant is asked for, drawn at
 * random or taken in turn, and the tutorial forces the first one. A finished name is kept and
 * handed out by reference, so its address has to stay the same across threads and later names. The
 * material test steps the world and reads the brightness ranges and light directions back from the
 * material.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "battle/player/BattleWorld.h"
#include "battle/player/ObjectRandomPlaySE.h"
#include "battle/player/OvaniCharacterToneShaderController.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"

namespace {

using Ovani::Battle::ObjectRandomPlaySE;
using Ovani::Battle::OvaniCharacterToneShaderController;

class CharacterRecordsTest : public OvaniTest::BattleWorldTest {};

TEST_F(CharacterRecordsTest, VoiceCuesNameCharacterCategoryAndVariantInTwoDigits) {
    // The fields are the category, the number of variants and the index of the next cue in turn.
    ObjectRandomPlaySE shot{"shot_pull", 3, 0};
    EXPECT_EQ(shot.GetPlayCue(1, 1), "vch_00101_shot_pull_01");
    EXPECT_EQ(shot.GetPlayCue(3, 2), "vch_00103_shot_pull_02");
    EXPECT_EQ(ObjectRandomPlaySE::CueName(12, "btl_result", 10), "vch_00112_btl_result_10");

    // A random variant lies in 1..itemNum; all of them come up.
    std::set<std::string> seen;
    // Variant 0 asks for a random one. If the three are equally likely, 60 draws miss one of them
    // less than once in a billion runs.
    for (int i = 0; i < 60; ++i) seen.insert(shot.GetPlayCue(2, 0));
    EXPECT_EQ(seen, (std::set<std::string>{"vch_00102_shot_pull_01", "vch_00102_shot_pull_02", "vch_00102_shot_pull_03"}));
}

TEST_F(CharacterRecordsTest, AVoiceCueIsFormattedOnceAndTheSameNameServesEveryThread) {
    // Held as a reference, not a copy, because the test compares addresses: a second request must
    // return the same string object and not merely an equal one.
    const std::string& first = ObjectRandomPlaySE::CueName(5, "shot_pull", 1);
    EXPECT_EQ(&ObjectRandomPlaySE::CueName(5, "shot_pull", 1), &first);
    const std::string* fromThread = nullptr;
    const std::string* otherCharacter = nullptr;
    const std::string* otherCategory = nullptr;
    std::thread asker([&] {
        fromThread = &ObjectRandomPlaySE::CueName(5, "shot_pull", 1);
        otherCharacter = &ObjectRandomPlaySE::CueName(6, "shot_pull", 1);
        // This category begins with the other one's full name, so a lookup that confused the two
        // would return the wrong string.
        otherCategory = &ObjectRandomPlaySE::CueName(5, "shot_pull_x", 1);
    });
    // The pointers written by the thread may be read only after the join.
    asker.join();
    EXPECT_EQ(fromThread, &first);
    // Names made after it leave it where it is.
    for (int variant = 1; variant <= 40; ++variant) ObjectRandomPlaySE::CueName(7, "btl_result", variant);
    EXPECT_EQ(&ObjectRandomPlaySE::CueName(5, "shot_pull", 1), &first);
    EXPECT_EQ(first, "vch_00105_shot_pull_01");
    EXPECT_EQ(*otherCharacter, "vch_00106_shot_pull_01");
    EXPECT_EQ(*otherCategory, "vch_00105_shot_pull_x_01");
    EXPECT_EQ(ObjectRandomPlaySE::CueName(7, "btl_result", 40), "vch_00107_btl_result_40");
}

TEST_F(CharacterRecordsTest, AFixedVariantStillTakesItsRandomDrawFromTheLooksAlone) {
    ObjectRandomPlaySE voice{"emo_pain", 4, 0};
    Engine::Random& looks = Engine::PresentationRandom::Current();
    // Taken before any cue is made, to show at the end that choosing a voice leaves the shared
    // generator untouched.
    const auto shared = Engine::Random::Current().state();
    looks.InitState(7);
    // Variant 2 is fixed, yet one number is still drawn, so the generator moves on the same way
    // whether or not a variant was given. Seeding with 7 again and drawing once over the 4
    // variants must reach the same state.
    voice.GetPlayCue(1, 2);
    const auto afterOne = looks.state();
    looks.InitState(7);
    looks.Range(0, 4);
    EXPECT_EQ(looks.state(), afterOne);
    EXPECT_EQ(Engine::Random::Current().state(), shared);
}

TEST_F(CharacterRecordsTest, InOrderCuesWrapAndTheTutorialStaysOnTheFirst) {
    ObjectRandomPlaySE skill{"shot_skill", 3, 0};
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) order.push_back(skill.GetPlayInOrderCue(4));
    EXPECT_EQ(order, (std::vector<std::string>{"vch_00104_shot_skill_01", "vch_00104_shot_skill_02",
                                               "vch_00104_shot_skill_03", "vch_00104_shot_skill_01"}));
    // The next cue in turn would be 02 after the wrap, so getting 01 shows that the reset took
    // effect.
    skill.ResetPlayIndex();
    EXPECT_EQ(skill.GetPlayInOrderCue(4), "vch_00104_shot_skill_01");

    fakes_.director->tutorial = true;
    EXPECT_EQ(skill.GetPlayInOrderCue(4), "vch_00104_shot_skill_01");
    EXPECT_EQ(skill.GetPlayInOrderCue(4), "vch_00104_shot_skill_01");
    EXPECT_EQ(skill.playIndex, 1);  // the turn does not move in the tutorial
    // The tutorial overrides even a variant that is asked for by number: 3 is requested and 01
    // comes back.
    EXPECT_EQ(skill.GetPlayCue(4, 3), "vch_00104_shot_skill_01");
}

TEST_F(CharacterRecordsTest, ToonMaterialsGetBrightnessRangesAndTurnedLightDirections) {
    Engine::SceneObject* body = Make("Body");
    auto* tone = body->AddComponent<OvaniCharacterToneShaderController>();
    tone->_HalftoneEularOffsetY = 90.0f;
    tone->_RampEularOffsetX = 90.0f;
    auto* skin = body->CreateChild("Skin")->AddComponent<Engine::MeshRenderer>();
    skin->set_sharedMaterial(std::make_shared<Engine::Material>("Character/OvaniCharacterToonOutline"));
    auto* eyes = body->CreateChild("Eyes")->AddComponent<Engine::MeshRenderer>();
    // A material with another shader must be neither collected nor written to, which the size of 1
    // and the missing property on it confirm.
    eyes->set_sharedMaterial(std::make_shared<Engine::Material>("Standard"));

    Step();  // without a light only the ranges are written
    ASSERT_EQ(tone->materials().size(), 1u);
    auto& m = *tone->materials()[0];
    EXPECT_FLOAT_EQ(m.GetFloat("baseBrightRangeLow"), 0.0f);
    // The inverse is 1 / (high - low), so 2.5 stands for a range 0.4 wide: 0 to 0.4 for the base
    // and 0.6 to 1 for the highlight.
    EXPECT_FLOAT_EQ(m.GetFloat("baseInvBrightRange"), 2.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("highlightBrightRangeLow"), 0.6f);
    EXPECT_FLOAT_EQ(m.GetFloat("highlightInvBrightRange"), 2.5f);
    EXPECT_FALSE(m.HasProperty("halftoneLightDirection"));
    EXPECT_EQ(eyes->sharedMaterial()->HasProperty("baseBrightRangeLow"), false);

    // A light shining straight down: reversed, it points up; the ramp offset of 90 degrees about
    // the horizontal axis turns it toward +z, the halftone offset about the vertical leaves it.
    Engine::SceneObject* sun = Make("Sun");
    // Turning 90 degrees about x points the light's forward axis, +z, straight down.
    sun->transform()->set_rotation(Engine::Quaternion::Euler(90, 0, 0));
    tone->set_MainLight(sun->AddComponent<Engine::Light>());
    tone->_BaseBrightRangeHigh = tone->_BaseBrightRangeLow;  // an empty range: infinite, no fault
    // The ranges are written again on this step, so the change to the high end reaches the
    // material along with the light directions.
    Step();
    const Engine::Vector4 h = m.GetVector("halftoneLightDirection");
    const Engine::Vector4 r = m.GetVector("rampLightDirection");
    EXPECT_NEAR(h.y, 1.0f, 1e-5);
    EXPECT_NEAR(r.z, 1.0f, 1e-5);
    EXPECT_NEAR(r.y, 0.0f, 1e-5);
    EXPECT_FLOAT_EQ(r.w, 0.0f);
    // The width is now 0, and a float division of 1 by 0 gives infinity.
    EXPECT_TRUE(std::isinf(m.GetFloat("baseInvBrightRange")));
}

}  // namespace
