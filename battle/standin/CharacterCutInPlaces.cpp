/*
 * Lends cut-in views from the shared manager to places on the battle screen and returns them.
 * Build makes the canvas and the locators first; each take then empties its place, asks the
 * manager for views, records them in held_ and hangs them under the locators. GiveBack works from
 * that record alone, so a borrowed view that is not in held_ would not be returned.
 */
#include "battle/standin/CharacterCutInPlaces.h"

#include <algorithm>
#include <string>

#include "app/ui/UiKit.h"
#include "battle/ports/QuestDataPorts.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace {

// In the order of Place, whose values index this table, held_ and locators_.
constexpr const char* kPlaceNames[CharacterCutInPlaces::kPlaces] = {"SpecialMoveCutin", "BulletTimeCutin",
                                                                    "TeamSkillOperatingCutin", "TeamSkillCutin"};
// The layouts of the result's members after the first.
constexpr CutInType kLaterMembers[] = {CutInType::SubR, CutInType::SubL, CutInType::SubR};

}  // namespace

void CharacterCutInPlaces::Build(Engine::Scene& scene) {
    if (locators_[0][0]) return;
    Engine::SceneObject* canvas = Ui::ScreenCanvas(scene, "InGameUICutInCanvas", 20);
    for (int p = 0; p < kPlaces; ++p) {
        Engine::SceneObject* place = Ui::Node(canvas, kPlaceNames[p]);
        // Places other than the result get slot 0 alone, so Locator returns null for their slots 1
        // to 4.
        const int locators = static_cast<Place>(p) == Place::TeamSkillResult ? kLocators : 1;
        for (int i = 0; i < locators; ++i) locators_[p][i] = Ui::Node(place, "CutInLocator" + std::to_string(i))->transform();
    }
}

Engine::Transform* CharacterCutInPlaces::Locator(Place place, int slot) const {
    if (slot < 0 || slot >= kLocators) return nullptr;
    return locators_[static_cast<size_t>(place)][static_cast<size_t>(slot)].get();
}

void CharacterCutInPlaces::Put(Place place, InGameUIChracterCutInController* view, int slot) {
    if (!view) return;
    // A view counts as lent even when its slot has no locator, as before Build; it then keeps the
    // parent it had.
    ++lent_;
    if (Engine::Transform* at = Locator(place, slot)) view->sceneObject()->SetParent(at->sceneObject(), false);
}

void CharacterCutInPlaces::TakeMainM(Place place, int index) {
    GiveBack(place);
    auto* manager = CharacterCutInManager::Instance();
    if (!manager) return;
    InGameUIChracterCutInController* view = manager->GetCutInController(CutInType::MainM, index, false);
    if (!view) return;
    held_[static_cast<size_t>(place)].views.emplace_back(view);
    Put(place, view, 0);
}

void CharacterCutInPlaces::TakeResult(const std::vector<int>& characterIndices) {
    GiveBack(Place::TeamSkillResult);
    auto* manager = CharacterCutInManager::Instance();
    if (!manager || characterIndices.empty()) return;
    Borrowed& held = held_[static_cast<size_t>(Place::TeamSkillResult)];
    // At most four members are shown, which keeps m - 1 inside kLaterMembers and leaves a locator
    // for the navigator. Three members take slots 0 to 2 as MainL, SubR and SubL, with the
    // navigator in slot 3; six are cut to four, with the navigator in slot 4.
    const size_t members = std::min<size_t>(characterIndices.size(), kLocators - 1);
    for (size_t m = 0; m < members; ++m) {
        const CutInType layout = m == 0 ? CutInType::MainL : kLaterMembers[m - 1];
        InGameUIChracterCutInController* view = manager->GetCutInController(layout, characterIndices[m], false);
        // A member without a view leaves its slot empty; the others and the navigator keep the
        // slots they would have had.
        if (!view) continue;
        held.views.emplace_back(view);
        Put(Place::TeamSkillResult, view, static_cast<int>(m));
    }
    const auto* quest = Engine::World::Current().Find<Ports::IBattleQuestData>();
    // Without quest data the navigator is shown.
    if (quest && quest->isHideNavigationCharacter()) return;
    if (InGameUIChracterCutInController* navi = manager->GetNaviController(false)) {
        held.navi = navi;
        Put(Place::TeamSkillResult, navi, static_cast<int>(members));
    }
}

// With no manager the record is still cleared, but nothing is returned or counted, so givenBack()
// then stays behind lent() by the views that were held.
void CharacterCutInPlaces::GiveBack(Place place) {
    Borrowed& held = held_[static_cast<size_t>(place)];
    auto* manager = CharacterCutInManager::Instance();
    for (auto& view : held.views) {
        if (manager && view) {
            manager->ReturnCutInController(view.get());
            ++givenBack_;
        }
    }
    held.views.clear();
    if (manager && held.navi) {
        manager->ReturnNaviCutInController(held.navi.get());
        ++givenBack_;
    }
    held.navi = {};
}

}  // namespace Ovani::Battle
