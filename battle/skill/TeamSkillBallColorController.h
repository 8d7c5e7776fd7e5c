#pragma once
// The tints of the team-skill stage's balls: five colours per attribute colour, one per group of
// particle systems.
#include <array>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "net/room/RoomEventRecords.h"

namespace Ovani::Battle {

struct TeamSkillBallColor {
    Engine::Color Color1 = Engine::Color::white(), Color2 = Engine::Color::white(), Color3 = Engine::Color::white(),
                  Color4 = Engine::Color::white(), Color5 = Engine::Color::white();
    // Group 1..5.
    const Engine::Color& Of(int group) const;
};

class TeamSkillBallColorController : public Engine::Component {
public:
    TeamSkillBallColor MaterialColorRed, MaterialColorBlue, MaterialColorGreen, MaterialColorYellow, MaterialColorPurple;
    // None for an attribute that is not one of the five colours.
    const TeamSkillBallColor* ColorOf(AttributeID attribute) const;
};

}  // namespace Ovani::Battle
