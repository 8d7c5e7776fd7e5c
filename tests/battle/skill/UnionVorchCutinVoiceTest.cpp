// The cut-in's voice track: lines due by their time from the cut-in's start, at most one a frame,
// in the chosen voice; a set that is missing or empty is finished at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/skill/UnionVorchCutinVoice.h"

namespace cutin_voice_test {

using Ovani::Battle::UnionVorchCutinVoice;
using Ovani::Battle::VoiceParam;

TEST(UnionVorchCutinVoice, LinesPlayByTheirTimeOneAFrame) {
    const struct {
        const char* what;
        std::vector<VoiceParam> lines;
        // The update (from 1, a quarter second each) on which each line plays.
        std::vector<int> playsOn;
    } cases[] = {
        {"a first line at 0 plays on the first update", {{"a", 0.0f}, {"b", 0.5f}}, {1, 3}},
        {"two lines due in one frame play on two frames", {{"a", 0.5f}, {"b", 0.5f}}, {3, 4}},
        {"a line due between frames waits for the next", {{"a", 0.3f}}, {3}},
        {"three lines due at once", {{"a", 0.0f}, {"b", 0.0f}, {"c", 0.0f}}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, int>> spoken;
        std::vector<int> on;
        int update = 0;
        UnionVorchCutinVoice voice(&c.lines, 2, [&](const std::string& cue, int index) {
            spoken.emplace_back(cue, index);
            on.push_back(update);
        });
        EXPECT_FALSE(voice.isFinish());
        for (update = 1; update <= 8; ++update) voice.Update(0.25f);
        EXPECT_EQ(on, c.playsOn);
        ASSERT_EQ(spoken.size(), c.lines.size());
        for (size_t i = 0; i < spoken.size(); ++i) {
            EXPECT_EQ(spoken[i].first, c.lines[i].CueKey);
            EXPECT_EQ(spoken[i].second, 2);
        }
        EXPECT_TRUE(voice.isFinish());
    }
}

TEST(UnionVorchCutinVoice, AMissingOrEmptySetIsFinishedAtOnce) {
    const std::vector<VoiceParam> empty;
    for (const std::vector<VoiceParam>* set : {static_cast<const std::vector<VoiceParam>*>(nullptr), &empty}) {
        int spoken = 0;
        UnionVorchCutinVoice voice(set, 3, [&](const std::string&, int) { ++spoken; });
        EXPECT_TRUE(voice.isFinish());
        voice.Update(1.0f);
        EXPECT_EQ(spoken, 0);
    }
}

}  // namespace
