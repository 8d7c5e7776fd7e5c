// The card icon factory: pooled icons handed out at once and completed when their templates and
// picture arrive late, re-targeted in recycled cells, returned, and the mends of its faults.
#include <string>
#include <vector>

#include "IconFixture.h"
#include "engine/core/Debug.h"
#include "kit/icons/IconTemplates.h"

using namespace Ovani;
using F = CardIconPartsTemplateFlag;
using T = CardIconType;

namespace {

class CardIconFactoryTest : public icon_test::IconTest {
protected:
    // Runs frames until the icon has its parts and picture, giving up at a limit of 30 so that a
    // load that never ends fails the test instead of hanging it.
    bool Complete(CardIconView* icon) {
        return StepUntil([&] { return icon->IsCompleteLoading(); }, 30);
    }
};

TEST_F(CardIconFactoryTest, TwoGetsOfOneUncachedCardStartOneLoadAndBothGetItsPicture) {
    CardIconFactory& cards = StartCards();
    // The fault is set before the first get, because GetCardIcon itself starts the load. The delay
    // keeps the picture in flight long enough for the second get to find it there.
    Fault(CardIconFactory::CardIconSpriteAddress(9501), Engine::AssetFault::Delay, 3);
    CardIconView* a = cards.GetCardIcon(T::OutGameStartCheckDeck, 9501);
    CardIconView* b = cards.GetCardIcon(T::OutGameStartCheckDeck, 9501);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(cards.pictureLoadsStarted(), 1);
    // One load serves two waiting icons: the second get joins the load under way and does not
    // start its own.
    EXPECT_EQ(cards.waitingCount(), 2u);
    EXPECT_FALSE(a->isSetSprite());
    ASSERT_TRUE(Complete(a));
    ASSERT_TRUE(Complete(b));
    // Seed tells which card's picture an icon shows. It is the card id modulo 251, so 9501 gives
    // 214 and 9502 gives 215.
    EXPECT_EQ(Seed(a), 9501 % 251);
    EXPECT_EQ(Seed(b), 9501 % 251);
    EXPECT_EQ(cards.waitingCount(), 0u);
    EXPECT_EQ(a->CardID(), 9501u);
    // Cached now: the next get is complete at once.
    CardIconView* c = cards.GetCardIcon(T::OutGameStartCheckDeck, 9501);
    EXPECT_TRUE(c->IsCompleteLoading());
    EXPECT_EQ(cards.pictureLoadsStarted(), 1);
}

TEST_F(CardIconFactoryTest, APartInFlightLoadsOnceAndEveryWaitingIconGetsItOnArrival) {
    CardIconFactory& cards = StartCards();
    Fault(PartAddress(F::Param_Rarity), Engine::AssetFault::Delay, 2);
    CardIconView* a = cards.GetCardIcon(T::OutGameCardSellConfirmRareDialogList, 9501);
    a->RarityViewSetVisible(true);
    a->RarityViewSetRarity(5);  // stored before the part is there
    // A different card of the same type: it has its own picture but needs the same part template,
    // so it waits on the load that the first icon started.
    CardIconView* b = cards.GetCardIcon(T::OutGameCardSellConfirmRareDialogList, 9502);
    EXPECT_EQ(cards.templateLoadsStarted(), 1);
    EXPECT_EQ(cards.loadingTemplateFlag(), ToMask(F::Param_Rarity));
    // A part counts as current only once it is attached, not when it is requested.
    EXPECT_EQ(a->currentPartsFlag(), 0u);
    ASSERT_TRUE(Complete(a));
    ASSERT_TRUE(Complete(b));
    EXPECT_EQ(cards.templateLoadsStarted(), 1);
    EXPECT_EQ(cards.loadedTemplateFlag(), ToMask(F::Param_Rarity));
    // The state set before attachment shows on attach.
    auto* rarity = dynamic_cast<CardIconRarityView*>(a->GetReturnParts(ToMask(F::Param_Rarity)));
    ASSERT_TRUE(rarity);
    EXPECT_TRUE(rarity->IsShown());
    // The rarity roots are switched by alpha: the stored rarity of 5 shows its own root and leaves
    // the root for 3 hidden.
    EXPECT_EQ(rarity->rarity5Root->alpha(), 1.0f);
    EXPECT_EQ(rarity->rarity3Root->alpha(), 0.0f);
    EXPECT_EQ(rarity->sceneObject()->transform()->parent(), a->locators[11].get());
}

TEST_F(CardIconFactoryTest, AnIconReturnedWhileWaitingIsNotTouchedOnArrival) {
    CardIconFactory& cards = StartCards();
    Fault(CardIconFactory::CardIconSpriteAddress(9503), Engine::AssetFault::Delay, 2);
    CardIconView* icon = cards.GetCardIcon(T::OutGameStartCheckDeck, 9503);
    // Returning the icon takes it off the waiting list, but the load goes on and its picture is
    // still cached for later gets.
    cards.ReturnCardIcon(icon);
    EXPECT_EQ(cards.waitingCount(), 0u);
    ASSERT_TRUE(StepUntil([&] { return cards.IsPictureCached(9503); }, 30));
    // By the time the picture arrives the parked icon could belong to another cell, so the arrival
    // must not write to it.
    EXPECT_FALSE(icon->sprite());
    EXPECT_FALSE(icon->isSetSprite());
    EXPECT_EQ(cards.parkedCount(0), 1);
}

TEST_F(CardIconFactoryTest, ReturnsRefillThePoolsOldestFirstAndAFullPoolDestroysTheNext) {
    CardIconFactory& cards = StartCards();
    std::vector<CardIconView*> out;
    for (int i = 0; i < CardIconFactory::DefaultCacheCapacity + 1; ++i)
        out.push_back(cards.GetReusableCardIcon(T::OutGameCardSellListBase));
    Frames(1);
    // An Engine::Ref reads as null once its object is destroyed, while the raw pointer in the
    // vector would dangle. The last icon is the one returned when the pool is already full.
    const Engine::Ref<CardIconView> last(out.back());
    for (CardIconView* icon : out) cards.ReturnCardIcon(icon);
    EXPECT_EQ(cards.parkedCount(0), CardIconFactory::DefaultCacheCapacity);
    Frames(1);
    EXPECT_FALSE(last.get());  // the 501st was destroyed
    // Oldest parked first, parts into their own pools.
    EXPECT_EQ(cards.GetReusableCardIcon(T::OutGameCardSellListBase), out[0]);
    EXPECT_EQ(cards.GetReusableCardIcon(T::OutGameCardSellListBase), out[1]);

    CardIconView* withParts = cards.GetCardIcon(T::OutGameCardSellListLevel, 9501);
    ASSERT_TRUE(Complete(withParts));
    // Noted before the return so that the pointer can be compared later. The return detaches the
    // part and parks it in the pool of its own template id, from which the next icon needing it is
    // served.
    IconPartsView* lv = withParts->GetReturnParts(ToMask(F::Param_Lv));
    cards.ReturnCardIcon(withParts);
    EXPECT_EQ(cards.parkedCount(static_cast<int>(CardIconPartsTemplateID::Param_Lv)), 1);
    CardIconView* again = cards.GetCardIcon(T::OutGameCardSellListLevel, 9501);
    EXPECT_EQ(again->GetReturnParts(ToMask(F::Param_Lv)), lv);
}

TEST_F(CardIconFactoryTest, ReTargetsKeepTheSharedPartsAndSwapOnlyTheDifference) {
    struct Case {
        const char* what;
        T from;
        T to;
        uint32_t removed;
        uint32_t added;
    };
    // Parts that all the types below have in common. A re-target must leave these very objects in
    // place, which is why pointers are compared and not just flags.
    const uint32_t kept = ToMask(F::SelectCursor | F::Lock | F::Tag_New | F::Tag_Use);
    // Hp and attack use the same set of parts, so nothing is removed or added between them. Those
    // two cases still check the kept parts, the full mask and the new picture.
    const Case cases[] = {
        {"level to rarity", T::OutGameCardSellListLevel, T::OutGameCardSellListRarity,
         ToMask(F::Param_Lv | F::Param_BonusNumber), ToMask(F::Param_Rarity)},
        {"level to ball time", T::OutGameCardSellListLevel, T::OutGameCardSellListBallTime,
         ToMask(F::Param_Lv | F::Param_BonusNumber), ToMask(F::Param_BallTime)},
        {"hp to attack", T::OutGameCardSellListHp, T::OutGameCardSellListAttack, 0, 0},
        {"attack to hp", T::OutGameCardSellListAttack, T::OutGameCardSellListHp, 0, 0},
    };
    CardIconFactory& cards = StartCards();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CardIconView* icon = cards.GetReusableCardIcon(T::OutGameCardSellListBase);
        cards.UpdateReusableCardIcon(icon, 9501, k.from);
        ASSERT_TRUE(Complete(icon));
        std::vector<IconPartsView*> before;
        // Stored by bit number, with null for a part the icon lacks, so the same index finds the
        // old part after the re-target.
        for (int bit = 0; bit < 32; ++bit) before.push_back(icon->PartAt(bit));
        // A copy of the pointer, to show that the call works on the icon it was given and does not
        // put another in its place.
        CardIconView* same = icon;
        cards.UpdateReusableCardIcon(icon, 9502, k.to);
        EXPECT_EQ(icon, same);
        ASSERT_TRUE(Complete(icon));
        // Compares the whole mask, which also catches a stray part that none of kept, removed or
        // added names.
        EXPECT_EQ(icon->currentPartsFlag(), ToMask(CardIconUtil::Setting(k.to).PartsFlag()));
        for (int bit = 0; bit < 32; ++bit) {
            const uint32_t b = uint32_t{1} << bit;
            if (kept & b) {
                EXPECT_EQ(icon->PartAt(bit), before[static_cast<size_t>(bit)]) << bit;
            }
            if (k.removed & b) {
                EXPECT_FALSE(icon->PartAt(bit)) << bit;
            }
            if (k.added & b) {
                EXPECT_TRUE(icon->PartAt(bit)) << bit;
            }
        }
        EXPECT_EQ(Seed(icon), 9502 % 251);
        cards.ReturnCardIcon(icon);
    }
}

TEST_F(CardIconFactoryTest, ReTargetingToAnUncachedCardClearsThePictureAtOnceAndShowsItOnArrival) {
    CardIconFactory& cards = StartCards();
    CardIconView* icon = cards.GetCardIcon(T::OutGameStartCheckDeck, 9501);
    ASSERT_TRUE(Complete(icon));
    // Set only after the first picture is complete. The delay leaves a gap in which the cleared
    // picture can be seen.
    Fault(CardIconFactory::CardIconSpriteAddress(9504), Engine::AssetFault::Delay, 2);
    cards.UpdateReusableCardIcon(icon, 9504, T::OutGameStartCheckDeck);
    // A recycled cell would otherwise go on showing the previous card, 9501, until the new picture
    // arrives.
    EXPECT_FALSE(icon->sprite());
    ASSERT_TRUE(Complete(icon));
    EXPECT_EQ(Seed(icon), 9504 % 251);
}

TEST_F(CardIconFactoryTest, ACardWithoutAPictureShowsCardZerosAndUnloadLoadsAgain) {
    CardIconFactory& cards = StartCards();
    CardIconView* missing = cards.GetCardIcon(T::OutGameStartCheckDeck, 4242);
    ASSERT_TRUE(Complete(missing));
    // The picture for 4242 itself would have seed 226. Seed 0 is that of card 0, the fallback.
    EXPECT_EQ(Seed(missing), 0);
    cards.UnloadIconSprites();
    EXPECT_EQ(cards.cachedPictureCount(), 0u);
    const int loads = cards.pictureLoadsStarted();
    CardIconView* again = cards.GetCardIcon(T::OutGameStartCheckDeck, 4242);
    // Unloading also forgets that 4242 had been resolved to the fallback, so the next get starts a
    // load for it again.
    EXPECT_EQ(cards.pictureLoadsStarted(), loads + 1);
    ASSERT_TRUE(Complete(again));
}

TEST_F(CardIconFactoryTest, InitTwiceKeepsTheFirstAndDestoryThenInitBuildsAFreshOne) {
    CardIconFactory::Destory();  // none yet: nothing happens
    EXPECT_FALSE(CardIconFactory::Instance());
    CardIconFactory& first = StartCards(3);
    // Asks for another capacity than the 3 above, so the value checked below tells which Init won.
    auto second = CardIconFactory::Init(CardIconFactory::DefaultCacheCapacity);
    EXPECT_TRUE(second.IsCompleted());
    // A second Init keeps the first factory and its capacity.
    EXPECT_EQ(CardIconFactory::Instance(), &first);
    EXPECT_EQ(first.capacity(), 3);
    CardIconFactory::Destory();
    EXPECT_FALSE(CardIconFactory::Instance());
    CardIconFactory& fresh = StartCards();
    EXPECT_EQ(fresh.capacity(), CardIconFactory::DefaultCacheCapacity);
    EXPECT_EQ(fresh.parkedCount(0), 0);
}

TEST_F(CardIconFactoryTest, AfterDestoryLoadsInFlightReleaseTheirHandles) {
    // Counted before the factory starts, so that handles it takes while starting must be given
    // back as well.
    const size_t before = LiveOps();
    CardIconFactory& cards = StartCards();
    // Two kinds of late load: a hanging one that does not finish by itself, so its release cannot
    // wait for arrival, and a delayed one still under way when the factory goes.
    Fault(CardIconFactory::CardIconSpriteAddress(9501), Engine::AssetFault::Hang);
    Fault(PartAddress(F::Param_Rarity), Engine::AssetFault::Delay, 3);
    CardIconView* icon = cards.GetCardIcon(T::OutGameCardSellConfirmRareDialogList, 9501);
    cards.GetCardIcon(T::OutGameStartCheckDeck, 9502);
    Frames(1);
    EXPECT_GT(LiveOps(), before);
    CardIconFactory::Destory();
    // Five frames are more than the delay of 3, so the delayed load has time to end with no
    // factory there to receive it.
    Frames(5);
    EXPECT_EQ(LiveOps(), before);
    EXPECT_FALSE(icon->IsCompleteLoading());  // left as it was: the screen still holds it
}

// ----- the mends -----

TEST_F(CardIconFactoryTest, ABaseTemplateThatDoesNotLoadFailsInitWithItsAddress) {
    Engine::LogCapture log;
    Fault(BaseAddress(), Engine::AssetFault::Fail);
    auto init = CardIconFactory::Init(CardIconFactory::DefaultCacheCapacity);
    ASSERT_TRUE(StepUntil([&] { return init.IsCompleted(); }));
    // Completion alone does not mean success: Init finishes with a false result and no instance is
    // installed.
    EXPECT_FALSE(init.Result());
    EXPECT_FALSE(CardIconFactory::Instance());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, BaseAddress()));
    // Nothing is handed out built from no template; a later Init tries again.
    package().ClearFaults();
    EXPECT_TRUE(StartCards().GetCardIcon(T::OutGameStartCheckDeck, 9501));
}

TEST_F(CardIconFactoryTest, APartTemplateThatFailsIsLoggedTheIconCompletesWithoutItAndTheNextNeedRetries) {
    CardIconFactory& cards = StartCards();
    Engine::LogCapture log;
    // NullResult stands apart from the Fail used for the base template, and it must be treated as
    // a failure too.
    Fault(PartAddress(F::Param_Rarity), Engine::AssetFault::NullResult);
    CardIconView* icon = cards.GetCardIcon(T::OutGameCardSellConfirmRareDialogList, 9501);
    ASSERT_TRUE(Complete(icon));
    EXPECT_FALSE(icon->GetReturnParts(ToMask(F::Param_Rarity)));
    // The bit stays clear after the failure, so the next icon that needs the part starts a second
    // load, which gives the count of 2 below.
    EXPECT_EQ(cards.loadedTemplateFlag() & ToMask(F::Param_Rarity), 0u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, PartAddress(F::Param_Rarity)));
    package().ClearFaults();
    CardIconView* next = cards.GetCardIcon(T::OutGameCardSellConfirmRareDialogList, 9501);
    EXPECT_EQ(cards.templateLoadsStarted(), 2);
    ASSERT_TRUE(Complete(next));
    EXPECT_TRUE(next->GetReturnParts(ToMask(F::Param_Rarity)));
}

TEST_F(CardIconFactoryTest, ASecondReturnOrAStrangersReturnIsIgnoredWithALogLine) {
    CardIconFactory& cards = StartCards();
    Engine::LogCapture log;
    CardIconView* icon = cards.GetCardIcon(T::OutGameStartCheckDeck, 9501);
    cards.ReturnCardIcon(icon);
    // Parking the icon twice would let two later gets hand the same object to two cells, so the
    // second return only logs.
    cards.ReturnCardIcon(icon);
    EXPECT_EQ(cards.parkedCount(0), 1);
    static const char* const kNoLocators[PartedIconView::kPartBits] = {};
    // Built straight from the template code, so the factory has no record of handing it out and
    // must refuse it for its pool.
    CardIconView* stranger = IconTemplates::BuildBaseIcon<CardIconView>(scene(), "Stranger", 128, kNoLocators, 0);
    cards.ReturnCardIcon(stranger);
    EXPECT_EQ(cards.parkedCount(0), 1);
    // One warning for the second return and one for the stranger.
    EXPECT_GE(log.Count(Engine::LogType::Warning), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "not handed out"));
    // Handed out again once, not twice.
    EXPECT_EQ(cards.GetCardIcon(T::OutGameStartCheckDeck, 9501), icon);
    // The pool held the icon once, so this get has to come up with a different one.
    EXPECT_NE(cards.GetCardIcon(T::OutGameStartCheckDeck, 9501), icon);
}

TEST_F(CardIconFactoryTest, LoadIconSpritsLoadsEachIdOnceAndSkipsCachedAndInFlightIds) {
    CardIconFactory& cards = StartCards();
    Fault(CardIconFactory::CardIconSpriteAddress(9502), Engine::AssetFault::Delay, 2);
    cards.GetCardIcon(T::OutGameStartCheckDeck, 9502);  // in flight
    CardIconView* cached = cards.GetCardIcon(T::OutGameStartCheckDeck, 9501);
    ASSERT_TRUE(Complete(cached));
    const int loads = cards.pictureLoadsStarted();
    auto all = cards.LoadIconSprits({9503, 9503, 9501, 9502, 9504});
    // Of the five ids, 9503 counts once although listed twice, 9501 is cached and 9502 was already
    // requested. Only 9503 and 9504 start loads, hence 2.
    EXPECT_EQ(cards.pictureLoadsStarted(), loads + 2);
    ASSERT_TRUE(StepUntil([&] { return all.IsCompleted(); }, 30));
    // The combined task must also cover 9502, whose load was started by the earlier get and not by
    // this call.
    for (uint32_t id : {9501u, 9502u, 9503u, 9504u}) EXPECT_TRUE(cards.IsPictureCached(id)) << id;
}

}  // namespace
