// The card icon's templates: the base icon and one per part kind, placed as the editor lays
// them out (a 128-unit square; parts in its corners and along its edges).
#include "engine/scene/Templates.h"
#include "engine/ui/Graphic.h"
#include "kit/icons/IconTemplates.h"
#include "kit/icons/card/CardIconFactory.h"

namespace Ovani {

namespace {

using F = CardIconPartsTemplateFlag;
using IconTemplates::BuildPart;

// Used for the base icon and both acquisition effects. The skill effect and the time gauge below
// write the same 128 as a literal, so a new size has to be set there too.
constexpr float kDesignSize = 128.0f;

// The position in this list is the part bit, so it has to run in the same order as kPartBuilders
// below and kSlotOfBit in the types file: entry 6 is the lock in all three. A list that is too
// short still compiles and leaves null names at its end.
constexpr const char* kLocators[PartedIconView::kPartBits] = {
    "ssIconLocator", "skillEffectLocator", "playerNameLocator", "cardOrderNumberLocator", "selectCursorLocator",
    "ssTimeGaugeLocator", "lockLocator", "countViewLocator", "bonusNumberLocator", "gradeLocator", "lvLocator",
    "rarityLocator", "skillLvLocator", "statusLocator", "bonusLocator", "boostLocator", "newIconLocator",
    "notSellLocator", "rentalLocator", "timeLimitLocator", "cardListUseLocator", "ballTimeLocator",
    "eventBonusLocator", "paramBallTimeLocator", "useSPLocator", "getLocator", "overGetEffectLocator",
    "underGetEffectLocator", "eventBonusTagLocator", "enemyDropTagLocator", "firstClearTagLocator",
    "supportItemTagLocator",
};

using IconTemplates::BuildNumberPart;
using IconTemplates::NumberLabel;
// A plain 16 by 16 sprite whose red and green follow the shade while blue stays full: 0 gives pure
// blue and 1 gives white, so the entries of a sprite list differ in tint.
std::shared_ptr<Engine::Sprite> Swatch(const std::string& name, float shade) {
    return Engine::MakeSprite(name, {16, 16}, Engine::Color(shade, shade, 1.0f, 1.0f));
}

// The bit selects the view class, and each bit gives a distinct type. PartedIconView::Part finds a
// part by dynamic_cast, so a tag built with another bit's number would come back as null.
template <int Bit>
Engine::SceneObject* Tag(Engine::Scene& scene, const char* label) {
    return IconTemplates::BuildTag<CardIconTagView<Bit>>(scene, label);
}

using Builder = Engine::SceneObject* (*)(Engine::Scene&);

// One builder per part bit.
const Builder kPartBuilders[PartedIconView::kPartBits] = {
    [](Engine::Scene& s) {  // SSIcon
        auto* p = BuildPart<CardIconSSIconView>(s, "card_ssicon", {48, 48});
        p->okImage = Ui::Picture(p->sceneObject(), "OK", Ui::Fill(), Engine::Color(0.2f, 0.8f, 0.2f, 1));
        p->goImage = Ui::Picture(p->sceneObject(), "GO", Ui::Fill(), Engine::Color(0.9f, 0.2f, 0.2f, 1));
        // The players sit on the pictures' own objects, so the images have to be made first.
        // Having one player each lets CardIconSSIconView stop both and start only the one it
        // shows.
        p->okAnimation = Ui::ClipPlayer(p->okImage->sceneObject(), {}, Ui::Clip("OK", 1.0f, true));
        p->goAnimation = Ui::ClipPlayer(p->goImage->sceneObject(), {}, Ui::Clip("GO", 1.0f, true));
        return p->sceneObject();
    },
    [](Engine::Scene& s) {  // SkillEffect
        auto* p = BuildPart<CardIconSkillEffectView>(s, "card_skill_effect", {128, 128});
        // The clip names have to equal the name strings in CardIconSkillEffectView, which plays
        // its clips by name; the OK state, for example, asks for "GO-OK".
        p->effectAnimation = Ui::ClipPlayer(p->sceneObject(), {Ui::Clip("None", 0.1f), Ui::Clip("Loop", 1.0f, true),
                                                               Ui::Clip("GO-OK", 0.3f), Ui::Clip("OK-GO", 0.3f)});
        return p->sceneObject();
    },
    [](Engine::Scene& s) {  // PlayerName
        auto* p = BuildPart<CardIconPlayerNameView>(s, "card_playername", {128, 24});
        p->nameText = NumberLabel(p->sceneObject(), "Name");
        return p->sceneObject();
    },
    [](Engine::Scene& s) {  // OrderNumber
        auto* p = BuildPart<CardIconOrderNumberView>(s, "card_selectorder", {32, 32});
        p->orderText = NumberLabel(p->sceneObject(), "Order");
        return p->sceneObject();
    },
    [](Engine::Scene& s) { return Tag<4>(s, "card_selectcursor"); },
    [](Engine::Scene& s) {  // SSTimeGauge
        auto* p = BuildPart<CardIconSSTimeGaugeView>(s, "card_sstimegauge", {128, 128});
        p->image = Ui::Picture(p->sceneObject(), "Gauge", Ui::Fill(), Engine::Color(0, 0, 0, 0.5f));
        // SetGaugeRate writes nothing but the fill amount, so the image is set up here to be drawn
        // as a vertical fill.
        p->image->type = Engine::ImageType::Filled;
        p->image->fillMethod = Engine::FillMethod::Vertical;
        return p->sceneObject();
    },
    [](Engine::Scene& s) { return Tag<6>(s, "card_lock"); },
    [](Engine::Scene& s) { return BuildNumberPart<CardIconCountView>(s, "card_number")->sceneObject(); },
    [](Engine::Scene& s) { return BuildNumberPart<CardIconBonusNumberView>(s, "card_par_bonusnumber")->sceneObject(); },
    [](Engine::Scene& s) { return IconTemplates::BuildGradePart<CardIconGradeView>(s, "card_par_grade"); },
    [](Engine::Scene& s) { return IconTemplates::BuildLevelPart<CardIconLvView>(s, "card_par_lv"); },
    [](Engine::Scene& s) { return IconTemplates::BuildRarityPart<CardIconRarityView>(s, "card_par_rarity"); },
    [](Engine::Scene& s) { return IconTemplates::BuildLevelPart<CardIconSkillLvView>(s, "card_par_skilllv"); },
    [](Engine::Scene& s) { return IconTemplates::BuildStatusPart<CardIconStatusView>(s, "card_par_status"); },
    [](Engine::Scene& s) { return Tag<14>(s, "card_tag_bonus"); },
    [](Engine::Scene& s) { return Tag<15>(s, "card_tag_boost"); },
    [](Engine::Scene& s) { return Tag<16>(s, "card_tag_new"); },
    [](Engine::Scene& s) { return Tag<17>(s, "card_tag_notsell"); },
    [](Engine::Scene& s) { return Tag<18>(s, "card_tag_rental"); },
    [](Engine::Scene& s) { return Tag<19>(s, "card_tag_timelimit"); },
    [](Engine::Scene& s) { return Tag<20>(s, "card_tag_use"); },
    [](Engine::Scene& s) {  // BallTime
        auto* p = BuildPart<CardIconBallTimeView>(s, "BallTime", {72, 32});
        // Digit2 is the tens and stands left of the ones at x -24; the smaller tenths picture
        // stands right of them at x 24.
        p->lifeTimeDigit2 = Ui::Picture(p->sceneObject(), "Digit2", Ui::Box({-24, 0}, {20, 28}));
        p->lifeTimeDigit1 = Ui::Picture(p->sceneObject(), "Digit1", Ui::Box({0, 0}, {20, 28}));
        p->lifeTimeDecimalDigit1 = Ui::Picture(p->sceneObject(), "Decimal1", Ui::Box({24, 0}, {16, 22}));
        // SetBallTime uses the digit itself as the index, so the sprites have to be added from 0
        // to 9. The float divisor keeps the shades apart: digit 3 gets 0.3, where an integer
        // division would give 0 for all ten.
        for (int d = 0; d < 10; ++d) p->numberSpriteArray.push_back(Swatch("digit" + std::to_string(d), d / 10.0f));
        return p->sceneObject();
    },
    [](Engine::Scene& s) {
        return IconTemplates::BuildEventBonusPart<CardIconEventBonusNumberView>(s, "card_par_eventbonus");
    },
    [](Engine::Scene& s) { return BuildNumberPart<CardIconParamBallTimeView>(s, "card_par_balltime")->sceneObject(); },
    [](Engine::Scene& s) {  // UseSP
        auto* p = BuildPart<CardIconUseSPView>(s, "card_usesp", {40, 40});
        p->gaugeSpIconImage = Ui::Picture(p->sceneObject(), "SpIcon");
        // Starting at 1 puts cost n at index n - 1, as SetUseSp expects: cost 3 lands at index 2
        // with shade 0.6.
        for (int n = 1; n <= 5; ++n) p->useGaugeSpriteArray.push_back(Swatch("sp" + std::to_string(n), n / 5.0f));
        return p->sceneObject();
    },
    [](Engine::Scene& s) { return Tag<25>(s, "card_tag_get"); },
    [](Engine::Scene& s) {
        // The two effect views add nothing to their shared base, but as separate types they let a
        // dynamic_cast tell the part of bit 26 from that of bit 27.
        return IconTemplates::BuildGetEffect<CardIconOverGetEffectView>(s, "card_eff_overgeteffect", kDesignSize);
    },
    [](Engine::Scene& s) {
        return IconTemplates::BuildGetEffect<CardIconUnderGetEffectView>(s, "card_eff_undergeteffect", kDesignSize);
    },
    [](Engine::Scene& s) { return Tag<28>(s, "card_tag_event"); },
    [](Engine::Scene& s) { return Tag<29>(s, "card_tag_drop"); },
    [](Engine::Scene& s) { return Tag<30>(s, "card_tag_firstclear"); },
    [](Engine::Scene& s) { return Tag<31>(s, "card_tag_support"); },
};

}  // namespace

void CardIconFactory::RegisterTemplates(Engine::Templates& templates) {
    // Registers 33 templates: the base icon here and one for each of the 32 bits in the loop. Each
    // address is derived from PartsLoadPath, so a path changed in that table also moves the
    // registration.
    templates.Register(IconTemplates::BuilderAddress(CardIconUtil::PartsLoadPath(CardIconPartsTemplateID::IconBase)),
                       [](Engine::Scene& scene) {
                           return IconTemplates::BuildBaseIcon<CardIconView>(scene, "cardicon", kDesignSize, kLocators,
                                                                             ToMask(F::UnderGetEffect))
                               ->sceneObject();
                       });
    // Paths are keyed by slot and builders by bit, so each bit is translated on the way: bit 6
    // becomes the Lock slot, whose path is registered with the Tag<6> builder.
    for (int bit = 0; bit < PartedIconView::kPartBits; ++bit)
        templates.Register(IconTemplates::BuilderAddress(CardIconUtil::PartsLoadPath(CardIconUtil::SlotOfBit(bit))),
                           kPartBuilders[bit]);
}

}  // namespace Ovani
