// The cut-ins' lines: each cue as the character (PlayerId ÷ 100, five digits) and the line's
// number make it, for the special move, the return shot, a member's stop at the union vorch's
// gauge and the navigator's word on its result.
#include <gtest/gtest.h>

#include <string>

#include "battle/player/CutInVoices.h"

namespace {

using namespace Ovani::Battle::CutInVoices;

TEST(CutInVoices, CuesNameTheCharacterAndTheLine) {
    struct Case {
        const char* what;
        std::string cue, want;
    };
    const Case cases[] = {
        {"special move of 10203", SpecialMoveCue(10203, 1), "vch_00102_shot_sp_cutin_01"},
        {"special move, third line", SpecialMoveCue(10101, 3), "vch_00101_shot_sp_cutin_03"},
        {"return shot", ReturnShotCue(10401, 2), "vch_00104_shot_return_02"},
        {"the only member, a perfect stop", UnionStopCue(10301, 100, 0, 1, 2), "vch_00103_shot_union_stop_05"},
        {"the only member, any other stop", UnionStopCue(10301, 99, 0, 1, 2), "vch_00103_shot_union_stop_06"},
        {"a room's first member", UnionStopCue(10101, 50, 0, 3, 0), "vch_00101_shot_union_stop_06"},
        // A later member of a room says the line of the first member's slot, whatever it scored.
        {"a room's second member", UnionStopCue(10201, 100, 1, 3, 2), "vch_00102_shot_union_stop_03"},
        {"a room's last member", UnionStopCue(10401, 60, 3, 4, 0), "vch_00104_shot_union_stop_01"},
        {"navigator, four perfect stops", UnionNaviCue(10901, 10301, 400, 4), "vch_00109_btl_union_400_01"},
        {"navigator, two perfect stops", UnionNaviCue(10901, 10301, 200, 2), "vch_00109_btl_union_100_03"},
        {"navigator, one perfect stop", UnionNaviCue(10901, 10101, 100, 1), "vch_00109_btl_union_100_01"},
        {"navigator, four short of perfect", UnionNaviCue(10901, 10401, 399, 4), "vch_00109_btl_union_04"},
        // The face is the character's last two digits: 123 of 12345 reads 23.
        {"navigator, a three-digit character", UnionNaviCue(1234567, 12345, 90, 1), "vch_12345_btl_union_23"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.cue, c.want) << c.what;
}

}  // namespace
