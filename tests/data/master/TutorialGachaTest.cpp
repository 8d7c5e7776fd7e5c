// The tutorial gacha draws on the client by walking its pool's weights.
#include <gtest/gtest.h>

#include "MasterTestSupport.h"
#include "data/master/schedules/TutorialGacha.h"
#include "engine/core/Debug.h"

namespace {

using Ovani::Master::TutorialGachaGainCard;

std::vector<TutorialGachaGainCard> Pool(std::initializer_list<uint32_t> weights) {
    std::vector<TutorialGachaGainCard> pool;
    uint32_t id = 1;
    for (uint32_t w : weights) {
        TutorialGachaGainCard c;
        c.Id = id;
        c.CardId = 1000 + id++;
        c.Weight = w;
        pool.push_back(c);
    }
    return pool;
}

TEST(TutorialGachaTest, EachDrawLandsOnTheRowItsWeightCovers) {
    auto pool = Pool({1, 2, 3});
    const std::pair<uint64_t, std::optional<size_t>> cases[] = {
        {0, std::nullopt}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {6, 2}, {7, std::nullopt}};
    for (auto [r, index] : cases) EXPECT_EQ(Ovani::Master::PickTutorialGachaCard(pool, r), index) << r;
    // A zero-weight row is never drawn.
    auto gap = Pool({2, 0, 1});
    EXPECT_EQ(Ovani::Master::PickTutorialGachaCard(gap, 3), 2u);
}

TEST(TutorialGachaTest, WeightsSumInSixtyFourBitsAndEmptyPoolsDrawNothing) {
    auto heavy = Pool({4294967295u, 4294967295u, 2});
    EXPECT_EQ(Ovani::Master::TutorialGachaWeightSum(heavy), 8589934592ull);
    uint64_t asked = 0;
    auto last = Ovani::Master::DrawTutorialGachaCard(heavy, [&](uint64_t sum) { return asked = sum; });
    EXPECT_EQ(asked, 8589934592ull);
    EXPECT_EQ(last, 2u);

    for (const auto& pool : {Pool({}), Pool({0, 0})}) {
        Engine::LogCapture log;
        bool called = false;
        EXPECT_EQ(Ovani::Master::DrawTutorialGachaCard(pool, [&](uint64_t) { called = true; return 1; }), std::nullopt);
        EXPECT_FALSE(called);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].type, Engine::LogType::Error);
    }
}

TEST(TutorialGachaTest, CardRecordsReadAsTheirKeyMap) {
    TutorialGachaGainCard c;
    c.Id = 3;
    c.CardId = 1001;
    c.Weight = 7;
    c.EmissionRate = "1.5%";
    c.IsPickup = true;
    Framework::MsgPackWriter w;
    c.Pack(w);
    EXPECT_EQ(master_test::RunPython("import msgpack\nprint(msgpack.unpackb(bytes.fromhex('" +
                                     master_test::Hex(w.ToArray()) + "'), raw=False))\n"),
              "{'1': 3, '2': 1001, '3': 7, '4': '1.5%', '5': True, '6': 0}\n");
}

}  // namespace
