/*
 * Builds, once per process, the list that ties each enemy object id to its template address,
 * template builder and pool type. Kinds() writes the lines out, either in full or through KindOf,
 * and passes them to WithAttributeMaterials, which moves each builder into a static store and puts
 * a wrapper in its place. Nothing is built at that point. When a template is later built from a
 * line, the wrapper runs the stored builder and then sets the attribute materials on the enemy
 * component of the result. The list and the store refer to each other by pointer, so both must
 * live equally long.
 */
#include "battle/enemy/kinds/EnemyKinds.h"

#include <deque>
#include <utility>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/kinds/EnemyTheAeolus.h"
#include "battle/enemy/kinds/EnemyTheThunderer.h"
#include "battle/enemy/kinds/EnemyBubbleController.h"
#include "battle/enemy/kinds/EnemyBumperController.h"
#include "battle/enemy/kinds/EnemyBumpoController.h"
#include "battle/enemy/kinds/EnemyPlainKinds.h"
#include "battle/enemy/kinds/EnemyShieldBumpoController.h"
#include "battle/enemy/kinds/EnemySimpleAnimatedController.h"
#include "battle/enemy/kinds/EnemyDarumaController.h"
#include "battle/enemy/kinds/EnemyTailWeaknessBodyController.h"
#include "battle/enemy/kinds/EnemyGhostController.h"
#include "battle/enemy/kinds/EnemyGhostDeadLightController.h"
#include "battle/enemy/kinds/EnemyGhostInvisibleController.h"
#include "battle/enemy/kinds/EnemyGhostLightController.h"
#include "battle/enemy/kinds/EnemyWoodController.h"
#include "battle/enemy/kinds/EnemyWoodNutsController.h"
#include "battle/enemy/kinds/EnemyIceFlameBossController.h"
#include "battle/enemy/kinds/EnemyMagmaBossController.h"
#include "battle/enemy/kinds/EnemyOnionBossController.h"
#include "battle/enemy/kinds/EnemyOnionController.h"
#include "battle/enemy/kinds/EnemySandBossController.h"
#include "battle/enemy/kinds/EnemySandHandController.h"
#include "battle/enemy/kinds/EnemySandHandReviveController.h"
#include "battle/enemy/kinds/EnemyStagePillars.h"
#include "battle/enemy/kinds/EnemyUnderGroundBossAController.h"
#include "battle/enemy/kinds/EnemyUnderGroundBossBController.h"
#include "battle/enemy/kinds/EnemyBombBumpoController.h"
#include "battle/enemy/kinds/EnemyTwinsBossController.h"
#include "battle/enemy/kinds/EnemySilkHatBossController.h"
#include "battle/enemy/kinds/EnemySilkHatController.h"
#include "battle/enemy/kinds/EnemySkillSealedController.h"
#include "battle/enemy/kinds/EnemySkillGaugeDownerController.h"
#include "battle/enemy/kinds/EnemyGolemBossController.h"
#include "battle/enemy/kinds/EnemyGolemHandController.h"
#include "battle/enemy/kinds/EnemyMagus.h"
#include "battle/enemy/kinds/EnemySpiderBoss.h"
#include "battle/enemy/kinds/EnemyXmasPresentBoxController.h"
#include "battle/enemy/kinds/EnemyBakuController.h"
#include "battle/enemy/kinds/EnemyBakuSaucerController.h"
#include "battle/enemy/kinds/EnemyBakuTeaCupController.h"
#include "battle/enemy/kinds/EnemyXmasTreeController.h"
#include "battle/enemy/kinds/EnemyFerrisWheel.h"
#include "battle/enemy/kinds/EnemyFieldGimmicks.h"
#include "battle/enemy/kinds/EnemyItemHolderController.h"
#include "battle/enemy/kinds/EnemySeparate.h"
#include "battle/enemy/kinds/EnemySpecialGaugeItemController.h"
#include "battle/enemy/kinds/EnemyBigShieldBumpoController.h"
#include "battle/enemy/kinds/EnemyBigbumpoController.h"
#include "battle/enemy/kinds/EnemyBosseggController.h"
#include "battle/enemy/kinds/EnemyBosseggMController.h"
#include "battle/enemy/kinds/EnemyReactiveStamperController.h"
#include "battle/enemy/kinds/EnemyStamperController.h"
#include "battle/enemy/kinds/EnemyEvolution1stController.h"
#include "battle/enemy/kinds/EnemyEvolution2ndController.h"
#include "battle/enemy/kinds/EnemyEvolutionParts.h"
#include "battle/enemy/kinds/EnemyCrystalController.h"
#include "battle/enemy/kinds/EnemyCrystalParts.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle::EnemyKinds {

using Framework::Utility::ObjectPool::PoolType;

namespace {

// The line of a kind class that names its object id and template.
template <class Kind>
ObjectKind KindOf() {
    // Works for a class that has one object id, one template address and one BuildTemplate under
    // exactly these names; a class lacking one of them fails to compile. For the item holder it
    // yields id 133, the address "enemy/itemholder" and its BuildTemplate. Classes that serve
    // several ids, such as left and right hands or a high grade, use other constant names and need
    // their lines written in full. The values are positional, so their order must follow the
    // fields of ObjectKind.
    return {ObjectID(Kind::kObjectId), ObjectTypeID::Enemy, Kind::kTemplateAddress, &Kind::BuildTemplate, PoolType::Temporary};
}

// Every kind's template carries the five attribute materials of the enemy assets, which its
// enemies' renderers take their copy of as they appear.
// The kinds' own builders are kept here for the process (the kinds' list is), and the wrapper
// holds only a pointer to its one: it then fits in the builder's own room, and a template build,
// which copies the builder, takes no heap block for it.
std::vector<ObjectKind> WithAttributeMaterials(std::vector<ObjectKind> kinds) {
    // A deque is needed here because adding at its end leaves the existing elements where they
    // are. In a vector, growth would move the builders and leave the pointers in earlier wrappers
    // dangling. It is static because the wrappers are called long after this function has
    // returned. It is also finished before the static list in Kinds(), whose initializer calls
    // this function, so at exit the list with its wrappers is destroyed first and the builders
    // they point to afterwards. Another call would append further builders without touching those
    // already stored.
    static std::deque<Engine::Templates::Builder> inner;
    // The loop goes by reference because it replaces the builder inside the list itself; with a
    // copy, the returned list would still hold the bare builders and no template would get its
    // materials. Id, type, address and pool type are left as they were written.
    for (ObjectKind& kind : kinds) {
        // The kind's own builder has to leave its slot before the next statement fills that slot
        // with the wrapper, or it would be overwritten and lost. emplace_back returns a reference
        // to the new element, and its address stays good for as long as the deque lives. After the
        // move kind.build has no dependable content, which does no harm as it is assigned again at
        // once. The pointer is to const: wrappers call the stored builder but never change it.
        const Engine::Templates::Builder* build = &inner.emplace_back(std::move(kind.build));
        // The capture copies the pointer, not the builder. Capturing by reference would tie the
        // wrapper to the loop's local variable, which is gone after each pass. The body does not
        // run here but at each template build, with the scene given then, so making the list
        // touches no scene and creates no object. The wrapper takes and returns the same types as
        // the builder it replaces, so whoever uses the list need not know that it is there.
        kind.build = [build](Engine::Scene& scene) -> Engine::SceneObject* {
            // The kind's builder runs first, because the component looked up next is added by it.
            // For the item holder, this call makes the body, adds its EnemyItemHolderController
            // and attaches the hold point before it returns.
            Engine::SceneObject* o = (*build)(scene);
            // Two cases pass through without materials: a builder that returned null, which the
            // conditional catches before GetComponent is called on it, and an object on which no
            // EnemyBaseController is found. Neither is logged. The lookup names the base class so
            // that one wrapper can serve the different kinds without knowing their own controller
            // types. An enemy controller that does not derive from EnemyBaseController would
            // therefore build normally but miss its materials.
            if (auto* enemy = o ? o->GetComponent<EnemyBaseController>() : nullptr) {
                // This comes after the kind's own builder, so it replaces whatever that builder
                // may have put in attributeMaterials. A kind that wants other materials cannot set
                // them in its BuildTemplate. The set is found by the name prefix alone, with
                // nothing from the kind entering into it, so each kind asks for the same one.
                enemy->attributeMaterials = AttributeMaterials::Named(kAttributeMaterialPrefix);
            }
            // The object is passed on exactly as the builder gave it, null included, so a failed
            // build looks the same to the caller as it would without the wrapper.
            return o;
        };
    }
    // The list was taken by value, so it can be moved out rather than copied. That does not
    // disturb the wrappers: their pointers lead into the static deque, not into this vector. The
    // result has the same number of lines in the same order as were passed in.
    return kinds;
}

}  // namespace

// To add a kind, include its header above and add a line to the table; the wrapping then applies
// to it without further work. Nothing in this function compares the lines, so a repeated id would
// simply stand in the list twice, and keeping ids distinct is up to whoever edits the table. The
// caller gets a reference to the one shared list, which stays valid until the process ends, so it
// can be kept and need not be copied.
const std::vector<ObjectKind>& Kinds() {
    // Shared by the seven lines with ids 501 to 506 and 30. They differ in nothing but the id:
    // address, builder and pool type are the same, so these enemies have no controller class of
    // their own named here and start from the plain EnemyBaseController template. Each of the
    // seven still gets its own stored builder and wrapper, since the wrapping goes by line and not
    // by address.
    constexpr auto kBase = EnemyBaseController::kTemplateAddress;
    // The list must be static: the function returns a reference to it, and with a plain local each
    // call would also add another full set of builders to the deque. Each line reads id, type,
    // address, builder, pool type. The address and the builder belong together, so lines that
    // share an address constant also name the same builder. The magus hands 273 and 274 do so and
    // are told apart by id alone, while the left and right sand hands have an address and a
    // builder each. A variant that needs a different template therefore needs both a new address
    // and a new builder.
    static const std::vector<ObjectKind> kinds = WithAttributeMaterials({
        {ObjectID(501), ObjectTypeID::Enemy, kBase, &EnemyBaseController::BuildTemplate, PoolType::Temporary},
        {ObjectID(502), ObjectTypeID::Enemy, kBase, &EnemyBaseController::BuildTemplate, PoolType::Temporary},
        {ObjectID(503), ObjectTypeID::Enemy, kBase, &EnemyBaseController::BuildTemplate, PoolType::Temporary},
        {ObjectID(504), ObjectTypeID::Enemy, kBase, &EnemyBaseController::BuildTemplate, PoolType::Temporary},
        {ObjectID(505), ObjectTypeID::Enemy, kBase, &EnemyBaseController::BuildTemplate, PoolType::Temporary},
        {ObjectID(506), ObjectTypeID::Enemy, kBase, &EnemyBaseController::BuildTemplate, PoolType::Temporary},
        // The cube and the daruma: parents whose children the formation makes.
        {ObjectID(30), ObjectTypeID::Enemy, kBase, &EnemyBaseController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyTheThundererController::kObjectId), ObjectTypeID::Enemy, EnemyTheThundererController::kTemplateAddress,
         &EnemyTheThundererController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyTheThundererFollowerController::kObjectId), ObjectTypeID::Enemy, EnemyTheThundererFollowerController::kTemplateAddress,
         &EnemyTheThundererFollowerController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyTheAeolusController::kObjectId), ObjectTypeID::Enemy, EnemyTheAeolusController::kTemplateAddress,
         &EnemyTheAeolusController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyTheAeolusFollowerController::kObjectId), ObjectTypeID::Enemy, EnemyTheAeolusFollowerController::kTemplateAddress,
         &EnemyTheAeolusFollowerController::BuildTemplate, PoolType::Temporary},
        // The simple kinds.
        {ObjectID(101), ObjectTypeID::Enemy, EnemyBumpoController::kTemplateAddress, &EnemyBumpoController::BuildTemplate, PoolType::Temporary},
        {ObjectID(102), ObjectTypeID::Enemy, EnemyRarebumpoController::kTemplateAddress, &EnemyRarebumpoController::BuildTemplate, PoolType::Temporary},
        {ObjectID(103), ObjectTypeID::Enemy, EnemyShieldBumpoController::kTemplateAddress, &EnemyShieldBumpoController::BuildTemplate, PoolType::Temporary},
        {ObjectID(104), ObjectTypeID::Enemy, EnemyBlackController::kTemplateAddress, &EnemyBlackController::BuildTemplate, PoolType::Temporary},
        {ObjectID(105), ObjectTypeID::Enemy, EnemyPurpleController::kTemplateAddress, &EnemyPurpleController::BuildTemplate, PoolType::Temporary},
        {ObjectID(106), ObjectTypeID::Enemy, EnemySimpleAnimatedController::kTemplateAddress, &EnemySimpleAnimatedController::BuildTemplate, PoolType::Temporary},
        {ObjectID(107), ObjectTypeID::Enemy, EnemyBubbleController::kTemplateAddress, &EnemyBubbleController::BuildTemplate, PoolType::Temporary},
        {ObjectID(108), ObjectTypeID::Enemy, EnemyBosseggSController::kTemplateAddress, &EnemyBosseggSController::BuildTemplate, PoolType::Temporary},
        {ObjectID(109), ObjectTypeID::Enemy, EnemyBumperController::kTemplateAddress, &EnemyBumperController::BuildTemplate, PoolType::Temporary},
        {EnemyEmptyController::kObjectID, ObjectTypeID::Enemy, EnemyEmptyController::kTemplateAddress, &EnemyEmptyController::BuildTemplate, PoolType::Temporary},
        {ObjectID(32), ObjectTypeID::Enemy, EnemyDarumaController::kTemplateAddress, &EnemyDarumaController::BuildTemplate,
         PoolType::Temporary},
        // The daruma's two bodies and the boss stacks' silent one, and the tail-weakness boss with
        // its tail.
        {ObjectID(33), ObjectTypeID::Enemy, EnemyDarumaBodyController::kTemplateAddress, &EnemyDarumaBodyController::BuildTemplate,
         PoolType::Temporary},
        {ObjectID(34), ObjectTypeID::Enemy, EnemyDarumaBodyController::kTemplateAddress2, &EnemyDarumaBodyController::BuildTemplate2,
         PoolType::Temporary},
        {ObjectID(35), ObjectTypeID::Enemy, BossDarumaBodyController::kTemplateAddress, &BossDarumaBodyController::BuildTemplate,
         PoolType::Temporary},
        {ObjectID(214), ObjectTypeID::Enemy, EnemyTailWeaknessBodyController::kTemplateAddress,
         &EnemyTailWeaknessBodyController::BuildTemplate, PoolType::Temporary},
        {ObjectID(215), ObjectTypeID::Enemy, EnemyTailWeaknessTailController::kTemplateAddress,
         &EnemyTailWeaknessTailController::BuildTemplate, PoolType::Temporary},
        // The wood boss and its nuts.
        {ObjectID(EnemyWoodController::kObjectId), ObjectTypeID::Enemy, EnemyWoodController::kTemplateAddress,
         &EnemyWoodController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyWoodNutsController::kObjectId), ObjectTypeID::Enemy, EnemyWoodNutsController::kTemplateAddress,
         &EnemyWoodNutsController::BuildTemplate, PoolType::Temporary},
        // The ghost, its invisible body and the two lamps of its wave.
        {ObjectID(EnemyGhostController::kObjectId), ObjectTypeID::Enemy, EnemyGhostController::kTemplateAddress,
         &EnemyGhostController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyGhostInvisibleController::kObjectId), ObjectTypeID::Enemy, EnemyGhostInvisibleController::kTemplateAddress,
         &EnemyGhostInvisibleController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyGhostLightController::kObjectId), ObjectTypeID::Enemy, EnemyGhostLightController::kTemplateAddress,
         &EnemyGhostLightController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyGhostDeadLightController::kObjectId), ObjectTypeID::Enemy, EnemyGhostDeadLightController::kTemplateAddress,
         &EnemyGhostDeadLightController::BuildTemplate, PoolType::Temporary},
        // The stage bosses of sand, magma and ice-flame with their parts, the onions and the underground bosses.
        {ObjectID(EnemySandBossController::kObjectId), ObjectTypeID::Enemy, EnemySandBossController::kTemplateAddress, &EnemySandBossController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemySandHandController::kLeftObjectId), ObjectTypeID::Enemy, EnemySandHandController::kTemplateAddress, &EnemySandHandController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemySandHandController::kRightObjectId), ObjectTypeID::Enemy, EnemySandHandController::kTemplateAddress2, &EnemySandHandController::BuildTemplate2, PoolType::Temporary},
        {ObjectID(EnemySandPillarController::kObjectId), ObjectTypeID::Enemy, EnemySandPillarController::kTemplateAddress, &EnemySandPillarController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemySandWallController::kObjectId), ObjectTypeID::Enemy, EnemySandWallController::kTemplateAddress, &EnemySandWallController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemySandHandReviveController::kObjectId), ObjectTypeID::Enemy, EnemySandHandReviveController::kTemplateAddress, &EnemySandHandReviveController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyMagmaBossController::kObjectId), ObjectTypeID::Enemy, EnemyMagmaBossController::kTemplateAddress, &EnemyMagmaBossController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyMagmaPillarController::kObjectId), ObjectTypeID::Enemy, EnemyMagmaPillarController::kTemplateAddress, &EnemyMagmaPillarController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyMagmaWallController::kObjectId), ObjectTypeID::Enemy, EnemyMagmaWallController::kTemplateAddress, &EnemyMagmaWallController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyIceFlameBossController::kObjectId), ObjectTypeID::Enemy, EnemyIceFlameBossController::kTemplateAddress, &EnemyIceFlameBossController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyIcePillarController::kObjectId), ObjectTypeID::Enemy, EnemyIcePillarController::kTemplateAddress, &EnemyIcePillarController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyFlamePillarController::kObjectId), ObjectTypeID::Enemy, EnemyFlamePillarController::kTemplateAddress, &EnemyFlamePillarController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyOnionBossController::kObjectId), ObjectTypeID::Enemy, EnemyOnionBossController::kTemplateAddress, &EnemyOnionBossController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyOnionController::kObjectId), ObjectTypeID::Enemy, EnemyOnionController::kTemplateAddress, &EnemyOnionController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyUnderGroundBossAController::kObjectId), ObjectTypeID::Enemy, EnemyUnderGroundBossAController::kTemplateAddress, &EnemyUnderGroundBossAController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyUnderGroundBossBController::kObjectId), ObjectTypeID::Enemy, EnemyUnderGroundBossBController::kTemplateAddress, &EnemyUnderGroundBossBController::BuildTemplate, PoolType::Temporary},
        // The bomb bumpos, the twins, the silk-hat boss with its hats, the sealer and the downer.
        {ObjectID(EnemyBombBumpoController::kObjectId), ObjectTypeID::Enemy, EnemyBombBumpoController::kTemplateAddress,
         &EnemyBombBumpoController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyBombBumpoController::kBigObjectId), ObjectTypeID::Enemy, EnemyBombBumpoController::kBigTemplateAddress,
         &EnemyBombBumpoController::BuildBigTemplate, PoolType::Temporary},
        {ObjectID(EnemyTwinsBossController::kLeftObjectId), ObjectTypeID::Enemy, EnemyTwinsBossController::kTemplateAddress,
         &EnemyTwinsBossController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyTwinsBossController::kRightObjectId), ObjectTypeID::Enemy, EnemyTwinsBossController::kRightTemplateAddress,
         &EnemyTwinsBossController::BuildRightTemplate, PoolType::Temporary},
        {ObjectID(EnemySilkHatBossController::kObjectId), ObjectTypeID::Enemy, EnemySilkHatBossController::kTemplateAddress,
         &EnemySilkHatBossController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemySilkHatController::kObjectId), ObjectTypeID::Enemy, EnemySilkHatController::kTemplateAddress,
         &EnemySilkHatController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemySkillSealedController::kObjectId), ObjectTypeID::Enemy, EnemySkillSealedController::kTemplateAddress,
         &EnemySkillSealedController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemySkillGaugeDownerController::kObjectId), ObjectTypeID::Enemy, EnemySkillGaugeDownerController::kTemplateAddress,
         &EnemySkillGaugeDownerController::BuildTemplate, PoolType::Temporary},
        // The golem boss and its two hands.
        {ObjectID(EnemyGolemBossController::kObjectId), ObjectTypeID::Enemy, EnemyGolemBossController::kTemplateAddress,
         &EnemyGolemBossController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyGolemHandController::kRightObjectId), ObjectTypeID::Enemy, EnemyGolemHandController::kRightTemplateAddress,
         &EnemyGolemHandController::BuildRightTemplate, PoolType::Temporary},
        {ObjectID(EnemyGolemHandController::kLeftObjectId), ObjectTypeID::Enemy, EnemyGolemHandController::kLeftTemplateAddress,
         &EnemyGolemHandController::BuildLeftTemplate, PoolType::Temporary},
        // The magus and the high magus with their hands: one class each, the variants by their lines.
        {ObjectID(272), ObjectTypeID::Enemy, EnemyMagusController::kTemplateAddress, &EnemyMagusController::BuildTemplate, PoolType::Temporary},
        {ObjectID(273), ObjectTypeID::Enemy, EnemyMagusHandController::kTemplateAddress, &EnemyMagusHandController::BuildTemplate,
         PoolType::Temporary},
        {ObjectID(274), ObjectTypeID::Enemy, EnemyMagusHandController::kTemplateAddress, &EnemyMagusHandController::BuildTemplate,
         PoolType::Temporary},
        {ObjectID(276), ObjectTypeID::Enemy, EnemyMagusController::kHighTemplateAddress, &EnemyMagusController::BuildHighTemplate,
         PoolType::Temporary},
        {ObjectID(277), ObjectTypeID::Enemy, EnemyMagusHandController::kHighTemplateAddress, &EnemyMagusHandController::BuildHighTemplate,
         PoolType::Temporary},
        {ObjectID(278), ObjectTypeID::Enemy, EnemyMagusHandController::kHighTemplateAddress, &EnemyMagusHandController::BuildHighTemplate,
         PoolType::Temporary},
        // The spider boss and its legs.
        {ObjectID(EnemySpiderBossController::kObjectId), ObjectTypeID::Enemy, EnemySpiderBossController::kTemplateAddress,
         &EnemySpiderBossController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemySpiderBossLegController::kObjectId), ObjectTypeID::Enemy, EnemySpiderBossLegController::kTemplateAddress,
         &EnemySpiderBossLegController::BuildTemplate, PoolType::Temporary},
        // The tree and its present boxes, and their high grade.
        {ObjectID(EnemyXmasTreeController::kObjectId), ObjectTypeID::Enemy, EnemyXmasTreeController::kTemplateAddress,
         &EnemyXmasTreeController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyXmasPresentBoxController::kObjectId), ObjectTypeID::Enemy, EnemyXmasPresentBoxController::kTemplateAddress,
         &EnemyXmasPresentBoxController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyXmasTreeController::kHighObjectId), ObjectTypeID::Enemy, EnemyXmasTreeController::kHighTemplateAddress,
         &EnemyXmasTreeController::BuildHighTemplate, PoolType::Temporary},
        {ObjectID(EnemyXmasPresentBoxController::kHighObjectId), ObjectTypeID::Enemy, EnemyXmasPresentBoxController::kHighTemplateAddress,
         &EnemyXmasPresentBoxController::BuildHighTemplate, PoolType::Temporary},
        // The baku with its saucers and tea cups, and the high baku's.
        {ObjectID(EnemyBakuController::kObjectId), ObjectTypeID::Enemy, EnemyBakuController::kTemplateAddress,
         &EnemyBakuController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyBakuSaucerController::kObjectId), ObjectTypeID::Enemy, EnemyBakuSaucerController::kTemplateAddress,
         &EnemyBakuSaucerController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyBakuTeaCupController::kObjectId), ObjectTypeID::Enemy, EnemyBakuTeaCupController::kTemplateAddress,
         &EnemyBakuTeaCupController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyBakuController::kHighObjectId), ObjectTypeID::Enemy, EnemyBakuController::kHighTemplateAddress,
         &EnemyBakuController::BuildHighTemplate, PoolType::Temporary},
        {ObjectID(EnemyBakuSaucerController::kHighObjectId), ObjectTypeID::Enemy, EnemyBakuSaucerController::kHighTemplateAddress,
         &EnemyBakuSaucerController::BuildHighTemplate, PoolType::Temporary},
        {ObjectID(EnemyBakuTeaCupController::kHighObjectId), ObjectTypeID::Enemy, EnemyBakuTeaCupController::kHighTemplateAddress,
         &EnemyBakuTeaCupController::BuildHighTemplate, PoolType::Temporary},
        // The separate family, the ferris wheel and the small field gimmicks.
        KindOf<EnemySeparateController>(),
        KindOf<EnemySeparateOptionController>(),
        KindOf<EnemyFerrisWheelController>(),
        KindOf<EnemyItemHolderController>(),
        KindOf<EnemySpecialGaugeItemController>(),
        KindOf<EnemyFanController>(),
        KindOf<EnemyScorpionController>(),
        KindOf<EnemySpikeWallController>(),
        // The big bumpos, the eggs and the stampers.
        {ObjectID(EnemyBigbumpoController::kObjectId), ObjectTypeID::Enemy, EnemyBigbumpoController::kTemplateAddress,
         &EnemyBigbumpoController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyBigShieldBumpoController::kObjectId), ObjectTypeID::Enemy, EnemyBigShieldBumpoController::kTemplateAddress,
         &EnemyBigShieldBumpoController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyBigeggController::kObjectId), ObjectTypeID::Enemy, EnemyBigeggController::kTemplateAddress,
         &EnemyBigeggController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyBosseggController::kObjectId), ObjectTypeID::Enemy, EnemyBosseggController::kTemplateAddress,
         &EnemyBosseggController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyBosseggMController::kObjectId), ObjectTypeID::Enemy, EnemyBosseggMController::kTemplateAddress,
         &EnemyBosseggMController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyStamperController::kObjectId), ObjectTypeID::Enemy, EnemyStamperController::kTemplateAddress,
         &EnemyStamperController::BuildTemplate, PoolType::Temporary},
        {ObjectID(EnemyReactiveStamperController::kObjectId), ObjectTypeID::Enemy, EnemyReactiveStamperController::kTemplateAddress,
         &EnemyReactiveStamperController::BuildTemplate, PoolType::Temporary},
        // The evolving boss's two forms, the second form's shields and its weak point.
        KindOf<EnemyEvolution1stController>(),
        KindOf<EnemyEvolution2ndController>(),
        KindOf<EnemyEvolutionShieldController>(),
        KindOf<EnemyEvolutionWeakPointController>(),
        // The crystal boss, its weak tail and its three protectors.
        KindOf<EnemyCrystalController>(),
        KindOf<EnemyCrystalWeakController>(),
        {ObjectID(EnemyCrystalProtecterController::kLeftObjectId), ObjectTypeID::Enemy, EnemyCrystalProtecterController::kLeftTemplateAddress,
         &EnemyCrystalProtecterController::BuildLeftTemplate, PoolType::Temporary},
        {ObjectID(EnemyCrystalProtecterController::kRightObjectId), ObjectTypeID::Enemy, EnemyCrystalProtecterController::kRightTemplateAddress,
         &EnemyCrystalProtecterController::BuildRightTemplate, PoolType::Temporary},
        {ObjectID(EnemyCrystalProtecterController::kWeakObjectId), ObjectTypeID::Enemy, EnemyCrystalProtecterController::kWeakTemplateAddress,
         &EnemyCrystalProtecterController::BuildWeakTemplate, PoolType::Temporary},
    });
    // By the time any caller gets here the list is complete and every builder in it is wrapped.
    // The language runs the initializer on the first call only, and threads that call meanwhile
    // wait for it to finish. The initializer must not itself lead back into Kinds(), as
    // re-entering it is undefined; it does not, because it only stores the builders and calls none
    // of them. Later calls do no work beyond returning the reference.
    return kinds;
}

}  // namespace Ovani::Battle::EnemyKinds
