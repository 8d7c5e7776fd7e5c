// The item icon's templates: the base icon and one per part kind, on a 128-unit square.
#include "engine/scene/Templates.h"
#include "engine/ui/Graphic.h"
#include "kit/icons/IconTemplates.h"
#include "kit/icons/item/ItemIconFactory.h"

namespace Ovani {

namespace {

using IconTemplates::BuildPart;
using F = ItemIconPartsTemplateFlag;

// Indexed by part bit, so the order must follow ItemIconPartsTemplateFlag: entry 8 is "getLocator"
// because Tag_Get is 1u << 8. Any entries of kPartBits beyond the fifteen names are null.
constexpr const char* kLocators[PartedIconView::kPartBits] = {
    "selectLocator", "countNumberLocator", "bonusLocator", "boostLocator", "newLocator", "notSellLocator",
    "timeLimitLocator", "useLocator", "getLocator", "overGetEffectLocator", "underGetEffectLocator",
    "eventBonusTagLocator", "enemyDropTagLocator", "firstClearTagLocator", "supportItemTagLocator",
};

// The bit picks both the view type and the locator name, which keeps the two in step.
template <int Bit>
Engine::SceneObject* Tag(Engine::Scene& scene) {
    return IconTemplates::BuildTag<ItemIconTagView<Bit>>(scene, kLocators[Bit]);
}

template <class Effect>
Engine::SceneObject* Effect_(Engine::Scene& scene, const char* name) {
    return IconTemplates::BuildGetEffect<Effect>(scene, name, 128);
}

using Builder = Engine::SceneObject* (*)(Engine::Scene&);
// Also indexed by part bit. Bit 1 is the count, bits 9 and 10 are the effects and the rest are
// plain tags. A missing entry at the end would still compile and leave a null builder.
const Builder kPartBuilders[kItemIconPartBits] = {
    [](Engine::Scene& s) { return Tag<0>(s); },
    [](Engine::Scene& s) {
        auto* p = BuildPart<ItemIconCountNumberView>(s, "item_number", {96, 28});
        // SetNumber writes through this reference; without it the count would stay at the "0"
        // given here.
        p->numberText = Ui::Label(p->sceneObject(), "Num", "0", Ui::Fill(), Ui::Centred(20));
        return p->sceneObject();
    },
    [](Engine::Scene& s) { return Tag<2>(s); },
    [](Engine::Scene& s) { return Tag<3>(s); },
    [](Engine::Scene& s) { return Tag<4>(s); },
    [](Engine::Scene& s) { return Tag<5>(s); },
    [](Engine::Scene& s) { return Tag<6>(s); },
    [](Engine::Scene& s) { return Tag<7>(s); },
    [](Engine::Scene& s) { return Tag<8>(s); },
    [](Engine::Scene& s) { return Effect_<ItemIconOverGetEffectView>(s, "item_eff_overgeteffect"); },
    [](Engine::Scene& s) { return Effect_<ItemIconUnderGetEffectView>(s, "item_eff_undergeteffect"); },
    [](Engine::Scene& s) { return Tag<11>(s); },
    [](Engine::Scene& s) { return Tag<12>(s); },
    [](Engine::Scene& s) { return Tag<13>(s); },
    [](Engine::Scene& s) { return Tag<14>(s); },
};

}  // namespace

// Registers the base icon and then one template per part bit, under the addresses derived from
// PartsLoadPath.
void ItemIconFactory::RegisterTemplates(Engine::Templates& templates) {
    templates.Register(IconTemplates::BuilderAddress(ItemIconUtil::PartsLoadPath(ItemIconPartsTemplateID::IconBase)),
                       [](Engine::Scene& scene) {
                           return IconTemplates::BuildBaseIcon<ItemIconView>(scene, "itemicon", 128, kLocators,
                                                                             ToMask(F::UnderGetEffect))
                               ->sceneObject();
                       });
    // The path is looked up by slot and the builder by bit, so SlotOfBit has to translate: bit 2
    // is Tag_Bonus, which is slot 5, and pairs item_tag_bonus.prefab with Tag<2>.
    for (int bit = 0; bit < kItemIconPartBits; ++bit)
        templates.Register(IconTemplates::BuilderAddress(ItemIconUtil::PartsLoadPath(ItemIconUtil::SlotOfBit(bit))),
                           kPartBuilders[bit]);
}

}  // namespace Ovani
