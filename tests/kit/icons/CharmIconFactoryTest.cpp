// The charm icon family and the icon sprite loader: usages, the thumbnail and the effect icon
// each loaded once, the effect icon's last id winning, the pooled part carrying no picture, and
// the factory's and the loader's lifetimes.
#include <cstdint>
#include <string>

#include "IconFixture.h"
#include "engine/core/Debug.h"

using namespace Ovani;
using F = CharmIconPartsTemplateFlag;
using T = CharmIconType;

namespace {

// Runs the charm icon factory and the icon sprite loader through late, failed, empty and hung
// loads and reads the outcome from the pictures shown. A fault is set on an address before the
// request it is to hit; the test then steps frames and compares seeds, where a thumbnail carries
// (id + 3) % 251 and an effect icon 70 + id for the small ids used. The constructor starts the
// loader because effect parts get their pictures through it, and the base fixture destroys loader
// and factory. A test that destroys one itself must call Init again before using it.
class CharmIconFactoryTest : public icon_test::IconTest {
protected:
    CharmIconFactoryTest() { IconSpriteLoader::Init(); }
    CharmIconFactory& StartCharms(int capacity = CharmIconFactory::DefaultCacheCapacity) {
        return Start<CharmIconFactory>(capacity);
    }
    bool Complete(CharmIconView* icon) { return StepUntil([&] { return icon->IsCompleteLoading(); }, 30); }
    static CharmIconEffectIconView* EffectPart(CharmIconView* icon) {
        return dynamic_cast<CharmIconEffectIconView*>(icon->GetReturnParts(ToMask(F::EffectIcon)));
    }
    // Hides the fixture's function of the same name, which answers for card parts; a charm flag
    // goes from mask to bit to slot to path.
    static std::string PartAddress(F kind) {
        return std::string(CharmIconUtil::PartsLoadPath(CharmIconUtil::SlotOfBit(SingleBit(ToMask(kind)))));
    }
    // The effect icon's picture once its load has landed.
    int EffectSeed(CharmIconView* icon) {
        // -2 means no part or a load that did not end in time, as opposed to Seed's -1 for a part
        // without a picture.
        CharmIconEffectIconView* part = EffectPart(icon);
        if (!part || !StepUntil([&] { return !part->IsLoading(); }, 30)) return -2;
        return Seed(part->effectIconImage->sprite());
    }
};

TEST(CharmIconUsageTest, SpotRowsOfTheUsageTableAndEveryRowCarriesTheEffectIcon) {
    struct Row {
        T type;
        float size;
        uint32_t parts;
    };
    // 1048576 is 1 << 20, the effect icon alone; the larger masks are that plus their own parts,
    // as in 1054874 = 1048576 + 6298.
    for (const Row& r : {Row{T::OutGameCardEquipmentSlot, 120, 1048576}, Row{T::OutGameCardEquipmentHolder, 120, 1054874},
                         Row{T::OutGameCharmSell, 120, 1051035}, Row{T::OutGameCharmCustomDialog, 154, 1048576},
                         Row{T::OutGameStageDetailReward, 90, 1056772}, Row{T::OutGameIngameResultReward, 120, 2080800},
                         Row{T::OutGameMedalGachaResult, 128, 1097744}, Row{T::OutGameGachaResultOmake, 110, 1048708}}) {
        EXPECT_EQ(CharmIconUtil::Setting(r.type).IconSize(), r.size) << static_cast<int>(r.type);
        EXPECT_EQ(ToMask(CharmIconUtil::Setting(r.type).PartsFlag()), r.parts) << static_cast<int>(r.type);
    }
    // 26 is 16 + 8 + 2, below 1 << 20: the list default has no effect icon, so a usage built on it
    // has to add that flag itself.
    EXPECT_EQ(ToMask(CharmIconUtil::CharmListDefaultIconParts), 26u);
    for (int t = 0; t < kCharmIconTypeCount; ++t) {
        const uint32_t parts = ToMask(CharmIconUtil::Setting(static_cast<T>(t)).PartsFlag());
        EXPECT_TRUE(parts & ToMask(F::EffectIcon)) << t;
        // The boost and time-limit tags are in no row.
        EXPECT_FALSE(parts & ToMask(F::Tag_Boost | F::Tag_TimeLimit)) << t;
    }
}

TEST(CharmIconUsageTest, PictureAddressesOfCharmsAndEffectIcons) {
    // Charm ids are padded with zeros to seven digits and longer ones are kept whole; the effect
    // ids below do the same with three.
    EXPECT_EQ(CharmIconFactory::CharmIconSpriteAddress(1001), "Charms/chm0001001/tmb_chm0001001.png");
    EXPECT_EQ(CharmIconFactory::CharmIconSpriteAddress(12345678), "Charms/chm12345678/tmb_chm12345678.png");
    EXPECT_EQ(IconSpriteLoader::CharmEffectIconAddress(7), "CharmEffectIcons/chme007/ico_chme007.png");
    EXPECT_EQ(IconSpriteLoader::CharmEffectIconAddress(70), "CharmEffectIcons/chme070/ico_chme070.png");
    EXPECT_EQ(IconSpriteLoader::CharmEffectIconAddress(700), "CharmEffectIcons/chme700/ico_chme700.png");
    EXPECT_EQ(IconSpriteLoader::CharmEffectIconAddress(1234), "CharmEffectIcons/chme1234/ico_chme1234.png");
}

TEST_F(CharmIconFactoryTest, TwoIconsOfOneCharmStartOneLoadAndTheSlotIconWaitsOnlyForItsEffectPart) {
    CharmIconFactory& charms = StartCharms();
    Fault(CharmIconFactory::CharmIconSpriteAddress(1001), Engine::AssetFault::Delay, 2);
    Fault(PartAddress(F::EffectIcon), Engine::AssetFault::Delay, 3);
    CharmIconView* a = charms.GetCharmIcon(T::OutGameCardEquipmentSlot, 1001);
    CharmIconView* b = charms.GetCharmIcon(T::OutGameCardEquipmentSlot, 1001);
    ASSERT_TRUE(a && b);
    // The second icon joins the loads the first one started, for the picture and for the part
    // template, yet both icons are counted as waiting.
    EXPECT_EQ(charms.pictureLoadsStarted(), 1);
    EXPECT_EQ(charms.templateLoadsStarted(), 1);
    EXPECT_EQ(charms.loadingTemplateFlag(), ToMask(F::EffectIcon));
    EXPECT_EQ(charms.waitingCount(), 2u);
    ASSERT_TRUE(Complete(a));
    ASSERT_TRUE(Complete(b));
    EXPECT_EQ(charms.waitingCount(), 0u);
    // 1004 is 4 * 251, so the expected red is 0; an icon without a picture would give -1.
    EXPECT_EQ(Seed(a), (1001 + 3) % 251);
    EXPECT_EQ(a->CharmID(), 1001u);
    // A charm the catalogue lacks shows charm 0's picture, cached under its own id.
    CharmIconView* missing = charms.GetCharmIcon(T::OutGameCardEquipmentSlot, 4242);
    ASSERT_TRUE(Complete(missing));
    EXPECT_EQ(Seed(missing), 3);
    EXPECT_TRUE(charms.IsPictureCached(4242));
}

TEST_F(CharmIconFactoryTest, TheEffectIconShowsTheLastIdSetWhicheverLoadEndsFirst) {
    CharmIconFactory& charms = StartCharms();
    CharmIconView* icon = charms.GetCharmIcon(T::OutGameCardEquipmentSlot, 1001);
    // The part must be attached before the setters run, so that each id starts its load at once
    // and the two overlap.
    ASSERT_TRUE(Complete(icon));
    // 5 is the slower load: its late result must not overwrite 9's.
    Fault(IconSpriteLoader::CharmEffectIconAddress(5), Engine::AssetFault::Delay, 6);
    icon->EffectIconViewSetSpriteId(5);
    icon->EffectIconViewSetSpriteId(9);
    EXPECT_EQ(EffectSeed(icon), 79);
    // Eight frames outlast the delay of 6, so the result for 5 has come in by now and was dropped.
    Frames(8);
    EXPECT_EQ(Seed(EffectPart(icon)->effectIconImage->sprite()), 79);
    // 0 keeps the picture the part shows.
    icon->EffectIconViewSetSpriteId(0);
    Frames(2);
    EXPECT_EQ(Seed(EffectPart(icon)->effectIconImage->sprite()), 79);
    // An id without a picture shows id 0's, as the loader gives it.
    icon->EffectIconViewSetSpriteId(321);
    EXPECT_EQ(EffectSeed(icon), 70);
}

TEST_F(CharmIconFactoryTest, AnIconReturnedWhileItsEffectLoadsPoolsAPartWithoutPicture) {
    CharmIconFactory& charms = StartCharms();
    CharmIconView* icon = charms.GetCharmIcon(T::OutGameCharmSell, 1001);
    ASSERT_TRUE(Complete(icon));
    icon->LockViewSetVisible(true);
    icon->RarityViewSetVisible(true);
    icon->RarityViewSetRarity(5);
    icon->GradeViewSetGrade(3, true);
    Fault(IconSpriteLoader::CharmEffectIconAddress(7), Engine::AssetFault::Delay, 4);
    icon->EffectIconViewSetSpriteId(7);
    CharmIconEffectIconView* part = EffectPart(icon);
    ASSERT_TRUE(part && part->IsLoading());
    charms.ReturnCharmIcon(icon);
    // The return ends the part's loading state at once, without waiting for the delayed load; the
    // six frames below then let that load land.
    EXPECT_FALSE(part->IsLoading());
    Frames(6);
    EXPECT_FALSE(part->effectIconImage->sprite());  // the late load wrote nothing
    EXPECT_FALSE(part->IsShown());
    // The reused icon shows no tag, effect or picture until a screen sets them.
    CharmIconView* again = charms.GetCharmIcon(T::OutGameCharmSell, 1002);
    // The pool hands back the same object with its parts still attached, so anything not cleared
    // on return would show on charm 1002.
    EXPECT_EQ(again, icon);
    EXPECT_FALSE(again->PartVisible(F::Lock));
    EXPECT_EQ(again->rarityViewRarity(), 0u);
    EXPECT_FALSE(again->isMaxGrade());
    EXPECT_EQ(again->effectIconSpriteId(), 0u);
    EXPECT_EQ(EffectPart(again), part);
    EXPECT_FALSE(part->effectIconImage->sprite());
    // The next id set on it loads its own picture (7 is cached by now).
    again->EffectIconViewSetSpriteId(7);
    EXPECT_EQ(EffectSeed(again), 77);
}

TEST_F(CharmIconFactoryTest, ValuesSetBeforeAttachmentShowOnAttach) {
    CharmIconFactory& charms = StartCharms();
    Fault(PartAddress(F::Param_Grade), Engine::AssetFault::Delay, 2);
    Fault(PartAddress(F::EffectIcon), Engine::AssetFault::Delay, 2);
    CharmIconView* icon = charms.GetCharmIcon(T::OutGameCharmSellConfirmCustom, 1001);
    icon->GradeViewSetVisible(true);
    icon->GradeViewSetGrade(4, false);
    icon->EffectIconViewSetVisible(true);
    icon->EffectIconViewSetSpriteId(7);
    ASSERT_TRUE(Complete(icon));
    auto* grade = dynamic_cast<CharmIconGradeView*>(icon->GetReturnParts(ToMask(F::Param_Grade)));
    ASSERT_TRUE(grade);
    EXPECT_TRUE(grade->IsShown());
    EXPECT_EQ(grade->numText->text(), "4");
    EXPECT_EQ(grade->normalGradeRoot->alpha(), 1.0f);
    // The effect picture has its own load, which starts only after the part is there to ask for
    // it, so EffectSeed waits for that too.
    EXPECT_EQ(EffectSeed(icon), 77);
    EXPECT_TRUE(EffectPart(icon)->IsShown());
    // 512 names no kind; a combination is no single part.
    EXPECT_FALSE(icon->GetReturnParts(512));
    EXPECT_FALSE(icon->GetReturnParts(ToMask(F::Param_Grade | F::EffectIcon)));
}

TEST_F(CharmIconFactoryTest, InitTwiceDestoryWithoutInstanceAndDestoryThenInit) {
    // No factory was started yet in this test. Destory has to accept that, as the base destructor
    // calls it for all four families whatever a test started.
    CharmIconFactory::Destory();
    EXPECT_FALSE(CharmIconFactory::Instance());
    CharmIconFactory& first = StartCharms(4);
    auto second = CharmIconFactory::Init(CharmIconFactory::DefaultCacheCapacity);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(CharmIconFactory::Instance(), &first);
    EXPECT_EQ(first.capacity(), 4);  // a second Init keeps the first capacity
    // The reference first must not be used from here on; the new factory starts with an empty
    // cache and the default capacity, not the 4.
    CharmIconFactory::Destory();
    EXPECT_FALSE(CharmIconFactory::Instance());
    CharmIconFactory& fresh = StartCharms();
    EXPECT_EQ(fresh.capacity(), CharmIconFactory::DefaultCacheCapacity);
    EXPECT_EQ(fresh.cachedPictureCount(), 0u);
    EXPECT_EQ(fresh.loadedTemplateFlag(), 0u);
}

TEST_F(CharmIconFactoryTest, APartTemplateThatLoadsAsNothingIsRetriedAtTheNextNeed) {
    CharmIconFactory& charms = StartCharms();
    Engine::LogCapture log;
    Fault(PartAddress(F::Param_Rarity), Engine::AssetFault::NullResult);
    CharmIconView* icon = charms.GetCharmIcon(T::OutGameCharmSellConfirmRare, 1001);
    // A template that loads as nothing does not hold the icon back: it completes without that
    // part, and the error names the address.
    ASSERT_TRUE(Complete(icon));
    EXPECT_FALSE(icon->GetReturnParts(ToMask(F::Param_Rarity)));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, PartAddress(F::Param_Rarity)));
    package().ClearFaults();
    // The empty result was not remembered, so this request loads the template again; a failed
    // effect icon, in contrast, stays failed.
    CharmIconView* next = charms.GetCharmIcon(T::OutGameCharmSellConfirmRare, 1001);
    ASSERT_TRUE(Complete(next));
    EXPECT_TRUE(next->GetReturnParts(ToMask(F::Param_Rarity)));
}

TEST_F(CharmIconFactoryTest, AfterDestoryLoadsInFlightOfTheFactoryAndTheLoaderReleaseTheirHandles) {
    const size_t before = LiveOps();
    CharmIconFactory& charms = StartCharms();
    Fault(CharmIconFactory::CharmIconSpriteAddress(1002), Engine::AssetFault::Hang);
    Fault(IconSpriteLoader::CharmEffectIconAddress(5), Engine::AssetFault::Hang);
    CharmIconView* icon = charms.GetCharmIcon(T::OutGameCardEquipmentSlot, 1002);
    // The hung thumbnail never arrives, so the wait is for the effect part alone and not for a
    // complete icon.
    ASSERT_TRUE(StepUntil([&] { return EffectPart(icon) != nullptr; }, 30));
    icon->EffectIconViewSetSpriteId(5);
    auto direct = IconSpriteLoader::Instance()->GetCharmEffectIconSprite(5);
    Frames(1);
    // Shows that operations really are open; without it the equal count at the end would prove
    // nothing.
    EXPECT_GT(LiveOps(), before);
    CharmIconFactory::Destory();
    IconSpriteLoader::Destory();
    EXPECT_FALSE(IconSpriteLoader::Instance());
    Frames(3);
    EXPECT_EQ(LiveOps(), before);
    // A caller waiting on the destroyed loader gets a completed call with no sprite, not one that
    // stays pending.
    ASSERT_TRUE(direct.IsCompleted());
    EXPECT_FALSE(direct.Result());
    EXPECT_FALSE(EffectPart(icon)->effectIconImage->sprite());
}

TEST_F(CharmIconFactoryTest, TheSpriteLoaderCachesEachIdAndLoadsAgainAfterDestoryAndInit) {
    IconSpriteLoader* loader = IconSpriteLoader::Instance();
    Fault(IconSpriteLoader::CharmEffectIconAddress(7), Engine::AssetFault::Delay, 2);
    auto first = loader->GetCharmEffectIconSprite(7);
    auto overlapping = loader->GetCharmEffectIconSprite(7);
    ASSERT_TRUE(StepUntil([&] { return first.IsCompleted() && overlapping.IsCompleted(); }, 30));
    EXPECT_EQ(Seed(first.Result()), 77);
    EXPECT_EQ(first.Result(), overlapping.Result());  // the second gave its own handle back
    EXPECT_EQ(loader->cachedCount(), 1u);
    auto cached = loader->GetCharmEffectIconSprite(7);
    EXPECT_TRUE(cached.IsCompleted());
    EXPECT_EQ(cached.Result(), first.Result());
    // Overlapping calls for one id each start a load, unlike the factory's shared pictures; the
    // cached call adds none, hence 2.
    EXPECT_EQ(loader->loadsStarted(), 2);
    IconSpriteLoader::Destory();
    IconSpriteLoader::Init();
    auto again = IconSpriteLoader::Instance()->GetCharmEffectIconSprite(7);
    EXPECT_FALSE(again.IsCompleted());
    EXPECT_EQ(IconSpriteLoader::Instance()->loadsStarted(), 1);
    ASSERT_TRUE(StepUntil([&] { return again.IsCompleted(); }, 30));
    EXPECT_EQ(Seed(again.Result()), 77);
}

TEST_F(CharmIconFactoryTest, AFailedEffectIconKeepsItsFailedEntry) {
    // Even id 0's picture is missing: the call gives none, and the id is not loaded again.
    IconSpriteLoader* loader = IconSpriteLoader::Instance();
    // 555 has no picture, so the loader falls back to id 0; with that failing too there is nothing
    // left to give.
    Fault(IconSpriteLoader::CharmEffectIconAddress(0), Engine::AssetFault::Fail);
    auto failed = loader->GetCharmEffectIconSprite(555);
    ASSERT_TRUE(StepUntil([&] { return failed.IsCompleted(); }, 30));
    EXPECT_FALSE(failed.Result());
    package().ClearFaults();
    auto later = loader->GetCharmEffectIconSprite(555);
    EXPECT_TRUE(later.IsCompleted());
    EXPECT_FALSE(later.Result());
    // The count stays at 1: the failed entry answers the later call, and the fallback to id 0 is
    // not counted as a load of its own.
    EXPECT_EQ(loader->loadsStarted(), 1);
}

}  // namespace
