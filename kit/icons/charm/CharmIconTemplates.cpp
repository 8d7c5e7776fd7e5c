// The charm icon's templates: the base icon and one per part kind, on a 128-unit square.
#include "engine/scene/Templates.h"
#include "engine/ui/Graphic.h"
#include "kit/icons/IconTemplates.h"
#include "kit/icons/charm/CharmIconFactory.h"

namespace Ovani {

namespace {

using IconTemplates::BuildPart;
using F = CharmIconPartsTemplateFlag;

constexpr float kDesignSize = 128.0f;

// The position in this list is the part's bit number, so the order must follow
// CharmIconPartsTemplateFlag: "setLocator" stands at 11 because Tag_Use is 1 << 11. Bit 9 names no
// kind and holds nullptr to keep the later names in place; positions past the last name are null
// as well.
constexpr const char* kLocators[PartedIconView::kPartBits] = {
    "selectCursorLocator", "lockLocator", "countLocator", "gradeLocator", "rarityLocator", "bonusLocator",
    "boostLocator", "newLocator", "charmNotSellLocator", nullptr, "timeLimitLocator", "setLocator",
    "duplicationLocator", "getLocator", "overGetEffectLocator", "underGetEffectLocator", "eventBonusTagLocator",
    "enemyDropTagLocator", "firstClearTagLocator", "supportItemTagLocator", "effectIconLocator",
};

// One bit picks both the view type and the locator name, so the two can't drift apart: Tag<11>
// builds a CharmIconTagView<11> with "setLocator".
template <int Bit>
Engine::SceneObject* Tag(Engine::Scene& scene) {
    return IconTemplates::BuildTag<CharmIconTagView<Bit>>(scene, kLocators[Bit]);
}

using Builder = Engine::SceneObject* (*)(Engine::Scene&);
// Indexed by part bit like kLocators, with null at bit 9. The lambdas capture nothing, which lets
// them convert to plain function pointers; a builder that needed captured state would not fit this
// table.
const Builder kPartBuilders[kCharmIconPartBits] = {
    [](Engine::Scene& s) { return Tag<0>(s); },
    [](Engine::Scene& s) { return Tag<1>(s); },
    [](Engine::Scene& s) { return IconTemplates::BuildNumberPart<CharmIconCountView>(s, "charm_number")->sceneObject(); },
    [](Engine::Scene& s) { return IconTemplates::BuildGradePart<CharmIconGradeView>(s, "charm_par_grade"); },
    [](Engine::Scene& s) { return IconTemplates::BuildRarityPart<CharmIconRarityView>(s, "charm_par_rarity"); },
    [](Engine::Scene& s) { return Tag<5>(s); },
    [](Engine::Scene& s) { return Tag<6>(s); },
    [](Engine::Scene& s) { return Tag<7>(s); },
    [](Engine::Scene& s) { return Tag<8>(s); },
    nullptr,
    [](Engine::Scene& s) { return Tag<10>(s); },
    [](Engine::Scene& s) { return Tag<11>(s); },
    [](Engine::Scene& s) { return Tag<12>(s); },
    [](Engine::Scene& s) { return Tag<13>(s); },
    [](Engine::Scene& s) {
        return IconTemplates::BuildGetEffect<CharmIconOverGetEffectView>(s, "charm_eff_overgeteffect", kDesignSize);
    },
    [](Engine::Scene& s) {
        return IconTemplates::BuildGetEffect<CharmIconUnderGetEffectView>(s, "charm_eff_undergeteffect", kDesignSize);
    },
    [](Engine::Scene& s) { return Tag<16>(s); },
    [](Engine::Scene& s) { return Tag<17>(s); },
    [](Engine::Scene& s) { return Tag<18>(s); },
    [](Engine::Scene& s) { return Tag<19>(s); },
    [](Engine::Scene& s) {  // EffectIcon: a small picture in the lower right corner
        auto* p = BuildPart<CharmIconEffectIconView>(s, "charm_abilityicon", {40, 40});
        // With the position measured from the centre, the box covers 22 to 62 across and -62 to
        // -22 down, which leaves 2 units to the edge of the 128-unit square.
        Ui::Place(*p->sceneObject(), Ui::Box({42, -42}, {40, 40}));
        // The view writes its loaded sprite through this reference; while it is unset, a finished
        // load has nowhere to put the picture.
        p->effectIconImage = Ui::Picture(p->sceneObject(), "EffectIcon", Ui::Fill());
        return p->sceneObject();
    },
};

}  // namespace

void CharmIconFactory::RegisterTemplates(Engine::Templates& templates) {
    templates.Register(IconTemplates::BuilderAddress(CharmIconUtil::PartsLoadPath(CharmIconPartsTemplateID::IconBase)),
                       [](Engine::Scene& scene) {
                           return IconTemplates::BuildBaseIcon<CharmIconView>(scene, "charmIcon", kDesignSize,
                                                                              kLocators, ToMask(F::UnderGetEffect))
                               ->sceneObject();
                       });
    for (int bit = 0; bit < kCharmIconPartBits; ++bit) {
        // Bit 9 has to be skipped: SlotOfBit(9) yields IconBase, so registering it would put a
        // null builder under the base icon's own address.
        if (!kPartBuilders[bit]) continue;
        templates.Register(IconTemplates::BuilderAddress(CharmIconUtil::PartsLoadPath(CharmIconUtil::SlotOfBit(bit))),
                           kPartBuilders[bit]);
    }
}

}  // namespace Ovani
