// The card usages as the lists name them, and the card part views' numbers and looks.
#include <cstdint>
#include <limits>
#include <string>

#include "IconFixture.h"
#include "engine/ui/Snapshot.h"

using namespace Ovani;
using F = CardIconPartsTemplateFlag;
using T = CardIconType;

namespace {

// Checks the usage table (icon size and part mask per usage), the one-decimal number text and the
// look of the part views. A view test takes an icon through Icon(), which has cards() start the
// factory if needed and steps until the loads are done. It then looks up a part with PartOf(),
// calls setters on the icon and reads the part's images, texts or alphas. The wait comes first
// because a part can be found only once it is attached. The last two tests return an icon to see
// its values reset, and render one to compare pixels.
TEST(CardIconUsageTest, SpotRowsOfTheUsageTable) {
    // The literal pins the flag values as well: a comparison with flag names alone would still
    // pass if the flags were renumbered.
    EXPECT_EQ(ToMask(CardIconUtil::CardListDefaultIconParts), 13647680u);
    for (T bare : {T::OutGameCardFormHolderBase, T::OutGameCardCustomListBase, T::OutGameCardSellListBase,
                   T::OutGameCardMyCardSetListBase, T::InGameResultSolo, T::OutGameStartCheckDeck}) {
        EXPECT_EQ(ToMask(CardIconUtil::Setting(bare).PartsFlag()), 0u) << static_cast<int>(bare);
    }
    struct Row {
        T type;
        float size;
        uint32_t parts;
    };
    for (const Row& r : {
             Row{T::InGameMainSolo, 120, ToMask(F::SSIcon | F::SkillEffect | F::SSTimeGauge | F::BallTime | F::UseSP)},
             Row{T::OutGameCardSellListLevel, 120,
                 ToMask(F::SelectCursor | F::Lock | F::Tag_New | F::Tag_Use | F::Param_BonusNumber | F::Param_Lv)},
             Row{T::OutGameCardRentalFormDeck, 120, ToMask(CardIconUtil::CardListDefaultIconParts | F::Tag_Rental)},
             Row{T::OutGameCardSellConfirmDialogList, 88, 0},
             Row{T::OutGameGachaResultOmake, 110, ToMask(F::CountText | F::Tag_New)},
             Row{T::OutGameStageSelectSrankCompleteReward, 60, 0},
         }) {
        EXPECT_EQ(CardIconUtil::Setting(r.type).IconSize(), r.size) << static_cast<int>(r.type);
        EXPECT_EQ(ToMask(CardIconUtil::Setting(r.type).PartsFlag()), r.parts) << static_cast<int>(r.type);
    }
    EXPECT_EQ(CardIconUtil::Setting(T::OutGameCardSellListHp).PartsFlag(),
              CardIconUtil::Setting(T::OutGameCardSellListAttack).PartsFlag());
    // The sign bit is the support-item tag.
    EXPECT_EQ(static_cast<int32_t>(ToMask(F::Tag_SupportItem)), std::numeric_limits<int32_t>::min());
    // SlotOfBit takes a bit index, not a mask: 21 means the part whose flag is 1 << 21.
    EXPECT_EQ(CardIconUtil::PartsLoadPath(CardIconUtil::SlotOfBit(21)), "UI/Common/Icon/CardIcon/Parts/BallTime/BallTime.prefab");
}

TEST(CardIconFormatTest, BallTimeInSecondsHasAtMostOneDecimal) {
    // A zero decimal is dropped with its point: 1.04 becomes 1.0 and then 1, while 12.34 keeps
    // 12.3.
    for (auto [value, text] : {std::pair{3.0f, "3"}, {2.5f, "2.5"}, {1.04f, "1"}, {12.34f, "12.3"}, {12.0f, "12"}})
        EXPECT_EQ(FormatOneDecimal(value), text) << value;
}

class CardIconPartsTest : public icon_test::IconTest {
protected:
    // A wait that runs out only records a failure and the icon is still returned, so a test can go
    // on with parts missing.
    CardIconView* Icon(T type) {
        CardIconView* icon = cards().GetCardIcon(type, 9501);
        EXPECT_TRUE(StepUntil([&] { return icon->IsCompleteLoading(); }, 30));
        return icon;
    }
    CardIconFactory& cards() {
        if (!CardIconFactory::Instance()) StartCards();
        return *CardIconFactory::Instance();
    }
    template <class P>
    static P* PartOf(CardIconView* icon, F kind) {
        return dynamic_cast<P*>(icon->GetReturnParts(ToMask(kind)));
    }
};

TEST_F(CardIconPartsTest, BallTimeDigitsSpCostAndTheGauge) {
    CardIconView* icon = Icon(T::InGameMainSolo);
    auto* digits = PartOf<CardIconBallTimeView>(icon, F::BallTime);
    ASSERT_TRUE(digits);
    // Finds which digit an image shows by comparing sprite pointers with the digit array, whose
    // index is the digit; -1 means none of them.
    auto digit = [&](Engine::Image* im) {
        for (size_t d = 0; d < digits->numberSpriteArray.size(); ++d)
            if (im->sprite() == digits->numberSpriteArray[d]) return static_cast<int>(d);
        return -1;
    };
    struct BallTime {
        int32_t value;
        int ones, tens, tenths;  // tens -1: the tens image is off
    };
    // Values are hundredths of a second: 1234 is 12.3. Whole seconds stop at 99 while the tenths
    // still come from the value, so 10050 reads 99.5, not 99.9. A negative value reads 0.0.
    for (const BallTime& b : {BallTime{0, 0, -1, 0}, BallTime{950, 9, -1, 5}, BallTime{1234, 2, 1, 3},
                              BallTime{10000, 9, 9, 0}, BallTime{10050, 9, 9, 5}, BallTime{-40, 0, -1, 0}}) {
        SCOPED_TRACE(b.value);
        icon->BallTimeViewSetCount(b.value);
        EXPECT_EQ(digit(digits->lifeTimeDigit1.get()), b.ones);
        EXPECT_EQ(digits->lifeTimeDigit2->enabled(), b.tens >= 0);
        if (b.tens >= 0) {
            EXPECT_EQ(digit(digits->lifeTimeDigit2.get()), b.tens);
        }
        EXPECT_EQ(digit(digits->lifeTimeDecimalDigit1.get()), b.tenths);
    }

    auto* sp = PartOf<CardIconUseSPView>(icon, F::UseSP);
    ASSERT_TRUE(sp);
    // The picture index is the cost minus one, so 3 takes picture 2; 0 and 99, which have no
    // picture of their own, fall back to picture 0.
    for (auto [cost, picture] : {std::pair{0u, 0u}, {1u, 0u}, {3u, 2u}, {99u, 0u}}) {
        icon->UseSPViewSetCount(cost);
        EXPECT_EQ(sp->gaugeSpIconImage->sprite(), sp->useGaugeSpriteArray[picture]) << cost;
    }

    auto* gauge = PartOf<CardIconSSTimeGaugeView>(icon, F::SSTimeGauge);
    ASSERT_TRUE(gauge);
    icon->SSTimeGaugeViewSetVisible(true);
    icon->SSTimeGaugeViewSetMaxTime(5);
    EXPECT_FLOAT_EQ(gauge->image->fillAmount(), 0.0f);
    // The fill is the share of time used up, 1 - current / maximum: 1 - 2.5 / 5 = 0.5. Setting the
    // maximum alone gave 0, as if the full time were left.
    icon->SSTimeGaugeViewSetCurrentTime(2.5f);
    EXPECT_FLOAT_EQ(gauge->image->fillAmount(), 0.5f);
    icon->SSTimeGaugeViewSetCurrentTime(0);
    EXPECT_FLOAT_EQ(gauge->image->fillAmount(), 1.0f);
    EXPECT_FALSE(gauge->IsShown());
    // Running out hides the gauge, and a later time of 3 does not bring it back, though the cache
    // still holds the wish to show it.
    icon->SSTimeGaugeViewSetCurrentTime(3);
    EXPECT_FALSE(gauge->IsShown());
    EXPECT_TRUE(icon->cache().ssTimeGaugeViewIsVisible);
    // Without a positive maximum the gauge is full and hidden (the quotient has no value).
    icon->SSTimeGaugeViewSetVisible(true);
    icon->SSTimeGaugeViewSetMaxTime(0);
    EXPECT_FLOAT_EQ(gauge->image->fillAmount(), 1.0f);
    EXPECT_FALSE(gauge->IsShown());
}

TEST_F(CardIconPartsTest, CountsLevelsAndSecondsAsTheListsShowThem) {
    CardIconView* present = Icon(T::OutGamePresentBox);
    present->CountViewSetVisible(true);
    // The largest 64-bit count has 20 digits; passing through a signed, narrower or floating type
    // on the way would change the text.
    present->CountViewSetCount(std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(PartOf<CardIconCountView>(present, F::CountText)->numText->text(), "18446744073709551615");

    CardIconView* list = Icon(T::OutGameCardSellListLevel);
    list->LvViewSetLv(80, true);
    auto* lv = PartOf<CardIconLvView>(list, F::Param_Lv);
    EXPECT_EQ(lv->maxRoot->alpha(), 1.0f);
    EXPECT_EQ(lv->numberRoot->alpha(), 0.0f);
    EXPECT_EQ(lv->numText->text(), "80");

    CardIconView* seconds = Icon(T::OutGameCardSellListBallTime);
    auto* ballTime = PartOf<CardIconParamBallTimeView>(seconds, F::Param_BallTime);
    for (auto [value, text] : {std::pair{3.0f, "3"}, {2.5f, "2.5"}, {1.04f, "1"}}) {
        // This part takes seconds as a float, unlike BallTimeViewSetCount, which takes hundredths
        // as an integer.
        seconds->ParamBallTimeViewSetCount(value);
        EXPECT_EQ(ballTime->numText->text(), text);
    }
}

TEST_F(CardIconPartsTest, ResetParamRestoresTheDefaultsOfOne) {
    CardIconView* icon = Icon(T::InGameMainMulti);
    // The values are moved off their defaults first; otherwise the checks after the return would
    // pass without any reset.
    icon->UseSPViewSetCount(4);
    icon->PlayerNameViewSetPlayerName("P", 16);
    icon->LockViewSetVisible(true);
    icon->set_IconState(IconState::Disable);
    cards().ReturnCardIcon(icon);
    EXPECT_EQ(icon->cache().useSPViewCount, 1u);
    EXPECT_EQ(icon->cache().playerNameFontColorId, 1);
    EXPECT_EQ(icon->cache().playerNameViewName, "");
    EXPECT_FALSE(icon->cache().lockViewIsVisible);
    EXPECT_EQ(icon->iconState(), IconState::Normal);
    EXPECT_EQ(icon->partsFlag(), 0u);
    EXPECT_EQ(icon->CardID(), 0u);
}

}  // namespace

namespace {

TEST_F(CardIconPartsTest, ASnapshotShowsTheIconsDecodedPicture) {
    CardIconView* icon = Icon(T::OutGameCardCustomSelect);
    icon->sceneObject()->transform()->SetParent(canvas->transform(), false);
    canvas->GetComponent<Engine::Canvas>()->UpdateLayout();
    const Engine::CanvasSnapshot shot = Engine::CanvasSnapshot::Render(0.5f);
    EXPECT_FALSE(shot.IsOneColour());
    // The picture's pixels run 16 + 28 x in green from left to right across the icon.
    const Engine::Vector2 c = ui.CenterOf(icon->image->sceneObject()) * 0.5f;
    // The snapshot is half the size of the screen, so the centre is halved too and 20 pixels here
    // are 40 on the screen.
    const Engine::Color32 left = shot.At(static_cast<int>(c.x) - 20, static_cast<int>(c.y));
    const Engine::Color32 right = shot.At(static_cast<int>(c.x) + 20, static_cast<int>(c.y));
    // 9501 % 251 is 214, the seed in red. Green is compared only for order, since scaling may
    // blend neighbouring pixels.
    EXPECT_EQ(left.r, 9501 % 251);
    EXPECT_LT(left.g, right.g);
}

}  // namespace
