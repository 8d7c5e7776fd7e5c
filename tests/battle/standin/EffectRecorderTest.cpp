/*
 * Drives one effect recorder through a thousand Create calls, a CreateDelay, some late moves and a
 * destroy, then reads its records back. The handles from Create are kept outside the recorder and
 * used after the list has stopped growing, so a record that moved in memory would no longer match
 * its handle. The expected values follow from the loop index: the id from i % 3, the layer from i
 * % 2 and the moves from i % 97.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/standin/PresentationStandIns.h"
#include "engine/core/World.h"

namespace {

using Ovani::EffectID;
using Ovani::Battle::EffectRecorder;

// A battle's worth of effects and more: every handle the recorder gave stays the record it
// names (moved, stopped and destroyed long after), and the records read back in order.
TEST(EffectRecorderRecords, HandlesStayTheirRecordsAcrossManyEffects) {
    Engine::World world;
    Engine::World::Scope scope(world);
    EffectRecorder recorder(world);
    // Id 2 alone gets its own duration; 0 and 1 fall back to defaultDuration.
    recorder.durations[EffectID(2)] = 0.25f;
    const Engine::Vector3 one{1.0f, 1.0f, 1.0f};
    std::vector<Ovani::Network::Ports::IEffectItem*> handles;
    constexpr int kEffects = 1000;
    for (int i = 0; i < kEffects; ++i) {
        handles.push_back(recorder.Create(EffectID(i % 3), Engine::Vector3(static_cast<float>(i), 0.0f, 0.0f), {}, one,
                                          i % 2 ? "SkillEvent" : "a layer name longer than a short string's room"));
    }
    recorder.CreateDelay(EffectID(7), {}, {}, one, 0.5f, true, Engine::Color32());
    // Moves eleven records, 0, 97 and so on up to 970; record 3, destroyed next, is not among
    // them.
    for (int i = 0; i < kEffects; i += 97) handles[static_cast<size_t>(i)]->SetPosition(Engine::Vector3(-1.0f, 0.0f, 0.0f));
    recorder.Destroy(handles[3], true, true);

    // The extra record is the delayed one, made last, so index i below is still the loop's i.
    ASSERT_EQ(recorder.effects.size(), static_cast<size_t>(kEffects) + 1);
    for (int i = 0; i < kEffects; ++i) {
        const EffectRecorder::Effect* e = recorder.effects[static_cast<size_t>(i)];
        ASSERT_EQ(static_cast<const Ovani::Network::Ports::IEffectItem*>(e), handles[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(e->id, EffectID(i % 3));
        EXPECT_EQ(e->moves, i % 97 == 0 ? 1 : 0) << i;
        EXPECT_EQ(e->position.x, i % 97 == 0 ? -1.0f : static_cast<float>(i)) << i;
        EXPECT_EQ(e->layer, i % 2 ? "SkillEvent" : "a layer name longer than a short string's room");
        EXPECT_EQ(e->duration, i % 3 == 2 ? 0.25f : recorder.defaultDuration);
        EXPECT_EQ(e->destroyed, i == 3) << i;
    }
    const auto twos = recorder.Of(EffectID(2));
    // i % 3 == 2 holds for 2, 5, ... 998, which is 333 indexes, and the k-th of them is 3k + 2.
    ASSERT_EQ(twos.size(), static_cast<size_t>(kEffects / 3));
    for (size_t k = 0; k < twos.size(); ++k) EXPECT_EQ(twos[k], recorder.effects[3 * k + 2]) << k;
    const auto delayed = recorder.Of(EffectID(7));
    ASSERT_EQ(delayed.size(), 1u);
    EXPECT_TRUE(delayed[0]->changeColor);
    EXPECT_EQ(delayed[0]->layer, "TransparentFX");
    EXPECT_EQ(delayed[0]->delay, 0.5f);
}

}  // namespace
