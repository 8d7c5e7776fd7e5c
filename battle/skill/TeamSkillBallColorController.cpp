/*
 * Picks a ball tint in two steps: an attribute selects a colour set, or null, and a group number
 * selects one colour in it.
 */
#include "battle/skill/TeamSkillBallColorController.h"

namespace Ovani::Battle {

const Engine::Color& TeamSkillBallColor::Of(int group) const {
    switch (group) {
        case 1: return Color1;
        case 2: return Color2;
        case 3: return Color3;
        case 4: return Color4;
        // Group 5 and any number outside 1 to 5 end here, so a valid reference always comes back.
        default: return Color5;
    }
}

const TeamSkillBallColor* TeamSkillBallColorController::ColorOf(AttributeID attribute) const {
    switch (attribute) {
        case AttributeID::Red: return &MaterialColorRed;
        case AttributeID::Blue: return &MaterialColorBlue;
        case AttributeID::Green: return &MaterialColorGreen;
        case AttributeID::Yellow: return &MaterialColorYellow;
        case AttributeID::Purple: return &MaterialColorPurple;
        default: return nullptr;
    }
}

}  // namespace Ovani::Battle
