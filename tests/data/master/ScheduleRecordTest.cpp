// The schedule records of the daily-schedule replies, one of each family, against the bytes an
// independent encoder (python3-msgpack) makes of the same key map.
#include <gtest/gtest.h>

#include "MasterTestSupport.h"
#include "data/master/schedules/GachaSchedules.h"
#include "data/master/schedules/HomeSchedules.h"
#include "data/master/schedules/QuestSchedules.h"
#include "data/master/schedules/ShopSchedules.h"

namespace {

using namespace Ovani::Master;
using master_test::Bytes;
using master_test::FromHex;
using master_test::Hex;
using master_test::RunPython;

// The hex of python's encoding of a dict literal (keys in the literal's order).
std::string PythonPacked(const std::string& dict) {
    std::string out = RunPython("import msgpack\nprint(msgpack.packb(" + dict + ").hex())\n");
    return out.substr(0, out.find('\n'));
}

template <class T>
std::string Packed(const T& record) {
    Framework::MsgPackWriter w;
    record.Pack(w);
    return Hex(w.ToArray());
}

template <class T>
T Unpacked(const std::string& hex) {
    Bytes bytes = FromHex(hex);
    Framework::MsgPackReader r(bytes);
    T record;
    record.Unpack(r);
    EXPECT_TRUE(r.AtEnd());
    return record;
}

TEST(ScheduleRecordTest, OneRecordOfEachFamilyWritesWhatPythonWritesAndReadsItBack) {
    Quest quest;
    quest.Id = 101, quest.GroupId = 7, quest.Difficulty = 3, quest.Stamina = 12, quest.QuestWaveId = 1001;
    quest.QuestWaveCount = 4, quest.QuestRewardBaseId = 5, quest.QuestRewardLotteryGroupId = 6;
    quest.TimeRewardId = 8, quest.QuestBonusRewardLotteryGroupId = 9, quest.QuestFirstClearRewardItemSetId = 10;
    quest.SupportItemPatternId = 11, quest.ConsumeItemSetId = 13, quest.AlwaysSRank = true;
    quest.FieldSettingId = 300, quest.QuestDetailId = 70000;
    EXPECT_EQ(Packed(quest),
              PythonPacked("{'1': 101, '2': 7, '3': 3, '4': 12, '7': 1001, '8': 4, '9': 5, '10': 6, '11': 8, "
                           "'12': 9, '13': 10, '14': 11, '15': 13, '16': 0, '20': True, '21': 300, '22': 70000}"));
    EXPECT_EQ(Packed(Unpacked<Quest>(Packed(quest))), Packed(quest));

    GachaTrade trade;
    trade.Id = 1, trade.GroupId = 2, trade.ItemCategory = 2, trade.ItemId = 0;
    trade.Count = 5'000'000'000ull, trade.DrawCount = 4294967296ull, trade.GachaPoint = 10;
    const std::string tradeHex = PythonPacked("{'1': 1, '2': 2, '3': 2, '4': 0, '5': 5000000000, '6': 4294967296, '7': 10}");
    EXPECT_EQ(Packed(trade), tradeHex);
    EXPECT_EQ(Unpacked<GachaTrade>(tradeHex).Count, 5'000'000'000ull);
    EXPECT_EQ(Unpacked<GachaTrade>(tradeHex).DrawCount, 4294967296ull);

    ShopTradeEvent offer;
    offer.Id = 4, offer.ShopTradeId = 40, offer.StartAt = 1700000000, offer.EndAt = 4294967295u;
    offer.TradeLimit = 0, offer.ShopCategoryId = 2;
    EXPECT_EQ(Packed(offer), PythonPacked("{'1': 4, '2': 40, '3': 1700000000, '4': 4294967295, '5': 0, '6': 2}"));

    HomeBanner banner;
    banner.Id = 9, banner.InfoType = InfoType::Event, banner.StartAt = 1, banner.EndAt = 2, banner.Priority = 3;
    banner.Param1 = "12", banner.Description = "イベント開催中";
    const std::string bannerHex =
        PythonPacked("{'1': 9, '2': 3, '3': 1, '4': 2, '5': 3, '6': '12', '7': 'イベント開催中'}");
    EXPECT_EQ(Packed(banner), bannerHex);
    EXPECT_EQ(Unpacked<HomeBanner>(bannerHex).Description, "イベント開催中");
}

TEST(ScheduleRecordTest, UnknownKeysAreSkippedAndNilReadsAsTheDefault) {
    // "99" is no field of a banner, "5" none of a quest; nil under a known key gives 0 or empty.
    HomeBanner banner = Unpacked<HomeBanner>(
        PythonPacked("{'1': 4, '99': [1, {'x': 2}], '6': None, '2': None, '7': 'b'}"));
    EXPECT_EQ(banner.Id, 4u);
    EXPECT_EQ(banner.Param1, "");
    EXPECT_EQ(static_cast<int32_t>(banner.InfoType), 0);
    EXPECT_EQ(banner.Description, "b");
    Quest quest = Unpacked<Quest>(PythonPacked("{'5': 77, '3': 2, '20': None}"));
    EXPECT_EQ(quest.Difficulty, 2u);
    EXPECT_FALSE(quest.AlwaysSRank);
    EXPECT_EQ(quest.Id, 0u);
}

}  // namespace
