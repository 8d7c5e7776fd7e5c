#pragma once
// The battle screen's places for the character cut-ins until the battle screen is built: the
// special move's cut-in, the return shot's, the union vorch gauge's while a member's stop is
// scored, and the gauge's result. Each place borrows its views from the character cut-in manager,
// puts them under its own locators keeping their local placement, and gives them back when it is
// done, or before it borrows again. What a place holds is presentation only: nothing of it reaches
// the battle's state.
#include <array>
#include <vector>

#include "battle/player/CharacterCutInManager.h"
#include "engine/core/Object.h"
#include "engine/core/RecycledFrames.h"

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine

namespace Ovani::Battle {

class CharacterCutInPlaces {
public:
    enum class Place : int { SpecialMove, BulletTime, TeamSkillOperating, TeamSkillResult };
    static constexpr int kPlaces = 4;
    // The result's locators: one per member, then the navigator's.
    static constexpr int kLocators = 5;

    // The places' locators on a canvas of `scene` (once; a later call keeps them).
    void Build(Engine::Scene& scene);

    // Borrows the MainM view of battle slot `index` without background into `place`.
    void TakeMainM(Place place, int index);
    // The union vorch's result: the first member's MainL, the later members' SubR, SubL, SubR, each
    // without background under the member's locator, then the navigator's view under the locator
    // after the last member's, unless the battle hides the navigator.
    void TakeResult(const std::vector<int>& characterIndices);
    // Gives back what `place` holds, in the order taken, the navigator last.
    void GiveBack(Place place);

    // The views `place` holds now (without the navigator's), and the navigator's.
    const Engine::RecycledFrames::Vector<Engine::Ref<InGameUIChracterCutInController>>& Held(Place place) const {
        return held_[static_cast<size_t>(place)].views;
    }
    InGameUIChracterCutInController* HeldNavi(Place place) const { return held_[static_cast<size_t>(place)].navi.get(); }
    Engine::Transform* Locator(Place place, int slot = 0) const;
    // How many views were lent and given back, over the battle.
    int lent() const { return lent_; }
    int givenBack() const { return givenBack_; }

private:
    // The views in recycled storage: the places are made each battle and first lend in its frames.
    struct Borrowed {
        Engine::RecycledFrames::Vector<Engine::Ref<InGameUIChracterCutInController>> views;
        Engine::Ref<InGameUIChracterCutInController> navi;
    };
    void Put(Place place, InGameUIChracterCutInController* view, int slot);

    std::array<Borrowed, kPlaces> held_;
    std::array<std::array<Engine::Ref<Engine::Transform>, kLocators>, kPlaces> locators_;
    int lent_ = 0, givenBack_ = 0;
};

}  // namespace Ovani::Battle
