// The item icon family: its usages, sprite ids and pictures, the capped count, and the id that
// does not fit 32 bits.
#include <cstdint>
#include <limits>
#include <string>

#include "IconFixture.h"
#include "engine/core/Debug.h"

using namespace Ovani;
using F = ItemIconPartsTemplateFlag;
using T = ItemIconType;

namespace {

class ItemIconFactoryTest : public icon_test::IconTest {
protected:
    ItemIconFactory& StartItems() {
        auto init = ItemIconFactory::Init(ItemIconFactory::DefaultCacheCapacity);
        EXPECT_TRUE(StepUntil([&] { return init.IsCompleted(); }));
        EXPECT_TRUE(init.Result());
        return *ItemIconFactory::Instance();
    }
    // Steps at most 30 times. A task still open then fails the test but gives null instead of
    // stopping it, so callers test the pointer before use.
    std::shared_ptr<Engine::Sprite> Await(Engine::Task<std::shared_ptr<Engine::Sprite>> task) {
        EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 30));
        return task.IsCompleted() ? task.Result() : nullptr;
    }
};

// The settings are read with no factory started. The parts column is the whole mask, so one flag
// more or less fails a row: 258 is 256 + 2, two flags, and 0 is none.
TEST(ItemIconUsageTest, SpotRowsOfTheUsageTable) {
    struct Row {
        T type;
        float size;
        uint32_t parts;
    };
    for (const Row& r : {Row{T::OutGameIngameResultReward, 120, 32262}, Row{T::OutGameMedalGachaResult, 128, 1538},
                         Row{T::OutGameStageDetailReward, 90, 258}, Row{T::OutGamePresentBox, 128, 66},
                         Row{T::OutGameSrankCompleteRewardProduction, 256, 0},
                         Row{T::OutGameGachaResultOmake, 110, 2}}) {
        EXPECT_EQ(ItemIconUtil::Setting(r.type).IconSize(), r.size) << static_cast<int>(r.type);
        EXPECT_EQ(ToMask(ItemIconUtil::Setting(r.type).PartsFlag()), r.parts) << static_cast<int>(r.type);
    }
}

TEST_F(ItemIconFactoryTest, SpriteIdsAndTheirPictures) {
    ItemIconFactory& items = StartItems();
    struct Case {
        ItemCategory category;
        uint32_t itemId;
        int64_t spriteId;
        int seed;  // of the picture shown
    };
    // Crystal and ProfileTitle drop the item id (7 gives 200000, 12 gives 2100000), while Coin
    // adds it: 1 gives 400001. The seed is (picture id + 7) % 251, so the first three show 211,
    // 141 and 165. Coin 99 would show 12 with its own picture; 7 proves that id 0 was used.
    for (const Case& c : {Case{ItemCategory::Crystal, 7, 200000, (200000 + 7) % 251},
                          Case{ItemCategory::ProfileTitle, 12, 2100000, (2100000 + 7) % 251},
                          Case{ItemCategory::Coin, 1, 400001, (400001 + 7) % 251},
                          Case{ItemCategory::Coin, 99, 400099, 7}}) {  // no picture: id 0's
        SCOPED_TRACE(c.spriteId);
        ItemIconView* icon = items.GetItemIcon(T::OutGameItemList, c.category, c.itemId);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->SpriteId(), c.spriteId);
        ASSERT_TRUE(StepUntil([&] { return icon->IsCompleteLoading(); }, 30));
        EXPECT_EQ(Seed(icon), c.seed);
    }
    // The small icon picture forces only crystals to 0: a profile title keeps its own.
    std::shared_ptr<Engine::Sprite> title = Await(items.GetItemSprite(ItemCategory::ProfileTitle, 12));
    ASSERT_TRUE(title && title->texture());
    EXPECT_EQ(title->texture()->GetPixel32(0, 0).r, 2100012 % 251);
    EXPECT_EQ(title->name(), "items/itm2100012/ico_itm2100012.png");
}

TEST_F(ItemIconFactoryTest, ASpriteIdBeyondThirtyTwoBitsShowsTheIdZeroPictureWithALogLine) {
    ItemIconFactory& items = StartItems();
    Engine::LogCapture log;
    const uint32_t big = std::numeric_limits<uint32_t>::max();
    // The sum is 4295367295. Added in 32 bits it would wrap to 399999 and could name another
    // picture, so the id has to be 64 bits wide.
    EXPECT_EQ(SpriteIdOf(ItemCategory::Coin, big), 400000 + int64_t{big});
    ItemIconView* icon = items.GetItemIcon(T::OutGameItemList, ItemCategory::Coin, big);
    ASSERT_TRUE(StepUntil([&] { return icon->IsCompleteLoading(); }, 30));
    EXPECT_EQ(Seed(icon), 7);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "out of range"));
}

TEST_F(ItemIconFactoryTest, TheCountIsCappedAndAStateSetBeforeAttachmentShowsOnAttach) {
    ItemIconFactory& items = StartItems();
    // Holds the count part back, so the visibility and number below are set while it is not yet
    // attached and have to be kept by the view until then.
    Fault(std::string(ItemIconUtil::PartsLoadPath(ItemIconPartsTemplateID::CountText)), Engine::AssetFault::Delay, 2);
    ItemIconView* icon = items.GetItemIcon(T::OutGameTradeList, ItemCategory::Coin, 1);
    icon->CountNumberViewSetVisible(true);
    icon->CountNumberViewSetNumber(1234567);
    ASSERT_TRUE(StepUntil([&] { return icon->IsCompleteLoading(); }, 30));
    auto* count = dynamic_cast<ItemIconCountNumberView*>(icon->GetReturnParts(ToMask(F::CountText)));
    ASSERT_TRUE(count);
    EXPECT_TRUE(count->IsShown());
    EXPECT_EQ(count->numberText->text(), "999999+");
    // 999999 is the last number shown as it is; 1000000 is the first that is capped.
    for (auto [n, text] : {std::pair{uint64_t{0}, "0"}, {uint64_t{999999}, "999999"}, {uint64_t{1000000}, "999999+"}}) {
        icon->CountNumberViewSetNumber(n);
        EXPECT_EQ(count->numberText->text(), text);
    }
    // count still points at the part after the icon goes back: the part is reset and pooled, not
    // destroyed, which is why it can be read below.
    items.ReturnItemIcon(icon);
    // A pooled count shows 0 and is hidden.
    EXPECT_EQ(count->numberText->text(), "0");
    EXPECT_FALSE(count->IsShown());
    EXPECT_FALSE(icon->PartVisible(F::CountText));
}

TEST_F(ItemIconFactoryTest, DestoryReleasesEveryHandleIncludingThePictureCaches) {
    // Counted before StartItems, so that whatever Init opens has to be released as well.
    const size_t before = LiveOps();
    ItemIconFactory& items = StartItems();
    // The sprite is dropped at once and the icon below is not returned, so Destory has to release
    // a cached picture and an icon still in use.
    Await(items.GetItemIconSprite(ItemCategory::Coin, 1));
    items.GetItemIcon(T::OutGameTradeList, ItemCategory::Crystal, 3);
    Frames(1);
    // Without this, equal counts at the end could mean that nothing was ever loaded.
    EXPECT_GT(LiveOps(), before);
    ItemIconFactory::Destory();
    Frames(2);
    EXPECT_EQ(LiveOps(), before);
}

}  // namespace
