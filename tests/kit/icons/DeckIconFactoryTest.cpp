// The deck icon family: its two usages, the deck picture, the attribute badge from the card
// attribute table (faked here, as the out-game provides it), its parts and its lifetime.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../data/master/MasterTestSupport.h"
#include "IconFixture.h"
#include "engine/core/Debug.h"
#include "framework/threading/TaskUtil.h"
#include "kit/ports/CardAttributeTable.h"

using namespace Ovani;
using F = DeckIconPartsTemplateFlag;
using T = DeckIconType;

namespace {

// The attribute table: one badge per listed attribute.
class FakeAttributeTable final : public ICardAttributeTable {
public:
    // Keyed by the attribute's number. A row holding null is still found, with a null sprite; only
    // an absent key counts as no row.
    std::map<int32_t, std::shared_ptr<Engine::Sprite>> rows;
    // Leaves the out parameter as it was when there is no row, so a caller must go by the result.
    bool FindAttributeSprite(int32_t attribute, std::shared_ptr<Engine::Sprite>& sprite) const override {
        auto it = rows.find(attribute);
        if (it == rows.end()) return false;
        sprite = it->second;
        return true;
    }
};

// Adds what a deck icon's badge needs: master data with cards 9501 (red) and 9502 (blue), and an
// attribute table with a row for red only. So 9501 has a badge, 9502 is a known card without a
// row, and 777 is no card at all.
class DeckIconFactoryTest : public icon_test::IconTest {
protected:
    DeckIconFactoryTest() {
        Framework::Utility::Tasks::AwaitableMainThreadDispatcher::InitializeContext();
        auto* master = Engine::SceneObject::Create("Master")->AddComponent<Master::MasterDataManager>();
        auto card = [](uint32_t id, CardAttribute attribute) {
            return master_test::Make<Master::Card>([&](Master::Card& c) {
                c.Id = id;
                c.Attribute = attribute;
                c.Rarity = 5;
            });
        };
        const master_test::Bytes key(32, 7), iv(16, 9);
        const master_test::Bytes plain = master_test::Array(card(9501, CardAttribute::Red), card(9502, CardAttribute::Blue));
        // Deserialize is given an encrypted buffer, so the plain array is first encrypted with the
        // same key and IV it is then opened with; the two pairs have to match.
        master->Deserialize("cards", Framework::Packer::Instance().EncryptBuffer(plain, key, iv), key, iv, false);
        table = std::make_shared<FakeAttributeTable>();
        // Kept as a member so that tests can compare a badge with this very sprite by pointer.
        red = Engine::MakeSprite("attribute2", {8, 8}, Engine::Color(1, 0, 0, 1));
        table->rows[static_cast<int32_t>(CardAttribute::Red)] = red;
        world_.Provide<ICardAttributeTable>(table);
    }
    DeckIconFactory& StartDecks(int capacity = DeckIconFactory::DefaultCacheCapacity) {
        return Start<DeckIconFactory>(capacity);
    }
    bool Complete(DeckIconView* icon) { return StepUntil([&] { return icon->IsCompleteLoading(); }, 30); }
    static std::string PartAddress(F kind) {
        return std::string(DeckIconUtil::PartsLoadPath(DeckIconUtil::SlotOfBit(SingleBit(ToMask(kind)))));
    }

    std::shared_ptr<FakeAttributeTable> table;
    std::shared_ptr<Engine::Sprite> red;
};

TEST(DeckIconUsageTest, TheDeckFormHasEveryPartButTheRentalTagAndTheStartCheckAllNine) {
    // Nine parts fill bits 0 to 8, which is 511; 511 - 447 = 64, so the rental tag left out here
    // is bit 6.
    EXPECT_EQ(ToMask(DeckIconUtil::Setting(T::OutGameDeckForm).PartsFlag()), 447u);
    EXPECT_EQ(ToMask(DeckIconUtil::Setting(T::OutGameStartCheckDeck).PartsFlag()), 511u);
    EXPECT_EQ(ToMask(DeckIconUtil::DeckDefaultIconParts), 447u);
    EXPECT_EQ(DeckIconFactory::DeckIconSpriteAddress(1234), "Cards/cad000001234/dck_cad000001234.png");
    // Slot order is not bit order.
    EXPECT_EQ(DeckIconUtil::SlotOfBit(SingleBit(ToMask(F::Param_EventBonus))), DeckIconPartsTemplateID::Param_EventBonus);
    // Bit 6 leads to slot 9, so a slot cannot be worked out from the bit and has to come from
    // SlotOfBit.
    EXPECT_EQ(static_cast<int>(DeckIconUtil::SlotOfBit(SingleBit(ToMask(F::Tag_Rental)))), 9);
}

TEST_F(DeckIconFactoryTest, AnIconGetsItsDeckPictureItsBadgeAndItsUsagesPartsAtItsTemplateSize) {
    DeckIconFactory& decks = StartDecks();
    // The delay keeps the first picture load open while the second icon asks for the same card, so
    // the two share it.
    Fault(DeckIconFactory::DeckIconSpriteAddress(9501), Engine::AssetFault::Delay, 2);
    DeckIconView* a = decks.GetDeckIcon(T::OutGameStartCheckDeck, 9501);
    DeckIconView* b = decks.GetDeckIcon(T::OutGameDeckForm, 9501);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(decks.pictureLoadsStarted(), 1);
    // Read before any frame is stepped: the badge comes from the tables during GetDeckIcon and
    // does not wait for the picture.
    EXPECT_EQ(a->AttributeImage()->sprite(), red);
    ASSERT_TRUE(Complete(a));
    ASSERT_TRUE(Complete(b));
    // 9506 % 251 is 219; for card 0, shown further down in place of an absent picture, the same
    // sum gives 5.
    EXPECT_EQ(Seed(a), (9501 + 5) % 251);
    EXPECT_EQ(a->currentPartsFlag(), 511u);
    EXPECT_EQ(b->currentPartsFlag(), 447u);
    EXPECT_FALSE(b->GetReturnParts(ToMask(F::Tag_Rental)));
    // Each part template loaded once for both icons.
    EXPECT_EQ(decks.templateLoadsStarted(), 9);
    EXPECT_EQ(a->sceneObject()->transform()->localScale().x, 1.0f);
    // Complete at once when everything is there.
    DeckIconView* c = decks.GetDeckIcon(T::OutGameStartCheckDeck, 9501);
    EXPECT_TRUE(c->IsCompleteLoading());
    EXPECT_EQ(decks.waitingCount(), 0u);
    // A card without a deck picture shows card 0's.
    DeckIconView* missing = decks.GetDeckIcon(T::OutGameStartCheckDeck, 1003);
    ASSERT_TRUE(Complete(missing));
    EXPECT_EQ(Seed(missing), 5);
}

TEST_F(DeckIconFactoryTest, AMissingCardOrAttributeRowShowsNoBadgeWithALogLine) {
    DeckIconFactory& decks = StartDecks();
    Engine::LogCapture log;
    // Only the badge is left out: the icon itself is still handed out for a card without an
    // attribute row, and below for one without master data.
    DeckIconView* blue = decks.GetDeckIcon(T::OutGameDeckForm, 9502);  // no row for blue
    ASSERT_TRUE(blue);
    EXPECT_FALSE(blue->AttributeImage()->sprite());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "no attribute row"));
    DeckIconView* stranger = decks.GetDeckIcon(T::OutGameDeckForm, 777);  // not in the master
    ASSERT_TRUE(stranger);
    EXPECT_FALSE(stranger->AttributeImage()->sprite());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "card 777 is not in the master data"));
    // A returned icon keeps no badge for the next card.
    DeckIconView* red9501 = decks.GetDeckIcon(T::OutGameDeckForm, 9501);
    EXPECT_EQ(red9501->AttributeImage()->sprite(), red);
    decks.ReturnDeckIcon(red9501);
    EXPECT_FALSE(red9501->AttributeImage()->sprite());
}

TEST_F(DeckIconFactoryTest, PartValuesSetBeforeAttachmentAppearOnAttachAndAtOnceAfter) {
    DeckIconFactory& decks = StartDecks();
    Fault(PartAddress(F::Param_BallTime), Engine::AssetFault::Delay, 2);
    Fault(PartAddress(F::Param_Rarity), Engine::AssetFault::Delay, 2);
    DeckIconView* icon = decks.GetDeckIcon(T::OutGameStartCheckDeck, 9501);
    icon->ParamBallTimeViewSetVisible(true);
    icon->ParamBallTimeViewSetCount(12.34f);
    icon->RarityViewSetVisible(true);
    icon->RarityViewSetRarity(2);
    ASSERT_TRUE(Complete(icon));
    auto* ballTime = dynamic_cast<DeckIconParamBallTimeView*>(icon->GetReturnParts(ToMask(F::Param_BallTime)));
    ASSERT_TRUE(ballTime);
    EXPECT_TRUE(ballTime->IsShown());
    EXPECT_EQ(ballTime->numText->text(), "12.3");
    // With the part attached the setter writes the text straight away, with no frame in between;
    // 12.0 loses its zero decimal.
    icon->ParamBallTimeViewSetCount(12.0f);
    EXPECT_EQ(ballTime->numText->text(), "12");
    // Rarity 1 or 2 shows no mark.
    auto* rarity = dynamic_cast<DeckIconRarityView*>(icon->GetReturnParts(ToMask(F::Param_Rarity)));
    ASSERT_TRUE(rarity);
    // The view is set visible, yet the three marks are transparent, since the lowest one stands
    // for rarity 3.
    for (auto* root : {rarity->rarity3Root.get(), rarity->rarity4Root.get(), rarity->rarity5Root.get()})
        EXPECT_EQ(root->alpha(), 0.0f);
    icon->LvViewSetVisible(true);
    icon->LvViewSetLv(40, true);
    auto* lv = dynamic_cast<DeckIconLvView*>(icon->GetReturnParts(ToMask(F::Param_Lv)));
    ASSERT_TRUE(lv);
    EXPECT_EQ(lv->maxRoot->alpha(), 1.0f);
    EXPECT_EQ(lv->numText->text(), "40");
    // Parts the screen did not show stay hidden.
    EXPECT_FALSE(icon->GetReturnParts(ToMask(F::Tag_Rental))->IsShown());
}

TEST_F(DeckIconFactoryTest, TheFiftyFirstReturnedIconIsDestroyed) {
    DeckIconFactory& decks = StartDecks();
    std::vector<DeckIconView*> out;
    for (int i = 0; i < DeckIconFactory::DefaultCacheCapacity + 1; ++i)
        out.push_back(decks.GetDeckIcon(T::OutGameStartCheckDeck, 9501));
    // Waiting for the last icon is enough, since all of them share one picture and one set of
    // templates.
    ASSERT_TRUE(Complete(out.back()));
    // Reads as null once the object is destroyed, where the raw pointer in the vector would be
    // left dangling.
    const Engine::Ref<DeckIconView> last(out.back());
    // Returned in the order they were taken, so the last one finds the pool full and is the one
    // destroyed.
    for (DeckIconView* icon : out) decks.ReturnDeckIcon(icon);
    EXPECT_EQ(decks.parkedCount(0), DeckIconFactory::DefaultCacheCapacity);
    Frames(1);
    EXPECT_FALSE(last.get());
    // The pool gives out the icon parked first, even for another card.
    EXPECT_EQ(decks.GetDeckIcon(T::OutGameStartCheckDeck, 9502), out[0]);
}

TEST_F(DeckIconFactoryTest, InitTwiceDestoryWithoutInstanceAndInFlightLoadsAfterDestory) {
    DeckIconFactory::Destory();
    EXPECT_FALSE(DeckIconFactory::Instance());
    const size_t before = LiveOps();
    DeckIconFactory& first = StartDecks(2);
    auto second = DeckIconFactory::Init(DeckIconFactory::DefaultCacheCapacity);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(first.capacity(), 2);
    // One load that never ends and one that is due after Destory; the five frames below outlast
    // the delay of 3, so a late result has had its chance to arrive.
    Fault(DeckIconFactory::DeckIconSpriteAddress(9502), Engine::AssetFault::Hang);
    Fault(PartAddress(F::Param_Grade), Engine::AssetFault::Delay, 3);
    DeckIconView* icon = first.GetDeckIcon(T::OutGameStartCheckDeck, 9502);
    Frames(1);
    EXPECT_GT(LiveOps(), before);
    DeckIconFactory::Destory();
    Frames(5);
    EXPECT_EQ(LiveOps(), before);
    // The icon outlives its factory, but nothing completes it any more.
    EXPECT_FALSE(icon->IsCompleteLoading());
    // A new Init loads every template and picture again.
    package().ClearFaults();
    DeckIconFactory& fresh = StartDecks();
    EXPECT_EQ(fresh.cachedPictureCount(), 0u);
    DeckIconView* again = fresh.GetDeckIcon(T::OutGameStartCheckDeck, 9502);
    ASSERT_TRUE(Complete(again));
    // The new factory counts from zero, and 9 shows that no template of the old one was carried
    // over.
    EXPECT_EQ(fresh.templateLoadsStarted(), 9);
}

}  // namespace
