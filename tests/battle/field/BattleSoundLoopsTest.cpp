#include "battle/field/BattleSound.h"

#include <gtest/gtest.h>

#include "app/sound/AppSoundFixture.h"

namespace {

using Ovani::SoundID;

class BattleSoundLoops : public sound_test::AppSoundTest {};

// A world that provides no sound seam of its own (the shipping client's battle) plays the
// battle's loops, its bullets' and enemies' charge loops among them, through the application's
// sound manager: the loop sounds, its volume is its own to change, and it stops when asked; a loop
// that has stopped reads silent.
TEST_F(BattleSoundLoops, PlayThroughTheApplicationsManagerWhenTheWorldHasNoSeam) {
    const uint64_t loop = Ovani::Battle::PlaySELoop(SoundID::se_sys_cancel);
    ASSERT_NE(loop, 0u);
    EXPECT_TRUE(sound_->IsPlaySE(SoundID::se_sys_cancel));
    EXPECT_FLOAT_EQ(Ovani::Battle::GetSELoopVolume(loop), 1.0f);
    Ovani::Battle::SetSELoopVolume(loop, 0.0f);
    EXPECT_FLOAT_EQ(Ovani::Battle::GetSELoopVolume(loop), 0.0f);
    Ovani::Battle::SetSELoopVolume(loop, 0.75f);
    EXPECT_FLOAT_EQ(Ovani::Battle::GetSELoopVolume(loop), 0.75f);
    Ovani::Battle::StopSELoop(loop);
    EXPECT_FLOAT_EQ(Ovani::Battle::GetSELoopVolume(loop), 0.0f);
}

}  // namespace
