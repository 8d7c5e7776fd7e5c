// The deck icon's templates: the base icon (a 160 x 200 card face with the attribute badge in its
// upper corner) and one per part kind.
#include "engine/scene/Templates.h"
#include "engine/ui/Graphic.h"
#include "kit/icons/IconTemplates.h"
#include "kit/icons/deck/DeckIconFactory.h"

namespace Ovani {

namespace {

using namespace IconTemplates;

constexpr float kDesignSize = 160.0f;

// Ordered by part bit, from Param_BonusNumber at 0 to Param_EventBonus at 8. A name out of place
// would pair a part with another part's locator.
constexpr const char* kLocators[PartedIconView::kPartBits] = {
    "bonusNumberLocator", "gradeLocator", "lvLocator", "rarityLocator", "skillLvLocator", "statusLocator",
    "rentalLocator", "ballTimeLocator", "eventBonusLocator",
};

using Builder = Engine::SceneObject* (*)(Engine::Scene&);
// Follows bit order as well, not slot order: the event bonus is the last entry here, at bit 8,
// though its slot is 2. All nine entries are filled, which is why the registration loop needs no
// null test.
const Builder kPartBuilders[kDeckIconPartBits] = {
    [](Engine::Scene& s) { return BuildNumberPart<DeckIconBonusNumberView>(s, "deck_par_bonusnumber")->sceneObject(); },
    [](Engine::Scene& s) { return BuildGradePart<DeckIconGradeView>(s, "deck_par_grade"); },
    [](Engine::Scene& s) { return BuildLevelPart<DeckIconLvView>(s, "deck_par_lv"); },
    [](Engine::Scene& s) { return BuildRarityPart<DeckIconRarityView>(s, "deck_par_rarity"); },
    [](Engine::Scene& s) { return BuildLevelPart<DeckIconSkillLvView>(s, "deck_par_skilllv"); },
    [](Engine::Scene& s) { return BuildStatusPart<DeckIconStatusView>(s, "deck_par_status"); },
    [](Engine::Scene& s) { return BuildTag<DeckIconRentalView>(s, "deck_tag_rental"); },
    [](Engine::Scene& s) { return BuildNumberPart<DeckIconParamBallTimeView>(s, "deck_par_balltime")->sceneObject(); },
    [](Engine::Scene& s) { return BuildEventBonusPart<DeckIconEventBonusNumberView>(s, "deck_par_eventbonus"); },
};

}  // namespace

// Registers ten templates, the base icon and nine parts, each under the address made from its load
// path.
void DeckIconFactory::RegisterTemplates(Engine::Templates& templates) {
    templates.Register(BuilderAddress(DeckIconUtil::PartsLoadPath(DeckIconPartsTemplateID::IconBase)),
                       [](Engine::Scene& scene) {
                           auto* view = BuildBaseIcon<DeckIconView>(scene, "deckicon", kDesignSize, kLocators, 0);
                           // The badge belongs to the base icon and has no part bit, so it exists
                           // whatever part mask a usage has. Measured from the centre, its box
                           // covers -76 to -36 across and 36 to 76 up.
                           view->attributeImage = Ui::Picture(view->sceneObject(), "AttributeImage",
                                                              Ui::Box({-56, 56}, {40, 40}));
                           // Keeps the badge from catching pointer hits meant for the icon below
                           // it.
                           view->attributeImage->raycastTarget = false;
                           return view->sceneObject();
                       });
    // Path and builder must come from the same bit: bit 8 gives slot Param_EventBonus, the
    // deck_par_eventbonus path and the ninth builder.
    for (int bit = 0; bit < kDeckIconPartBits; ++bit)
        templates.Register(BuilderAddress(DeckIconUtil::PartsLoadPath(DeckIconUtil::SlotOfBit(bit))), kPartBuilders[bit]);
}

}  // namespace Ovani
