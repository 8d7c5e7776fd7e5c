#pragma once
// The developer tools' display of one judge zone (a component on a child of the judge guide): the
// guide sizes and places it to its zone when it is made, and makes it blink when a ball touches
// that zone. The tools implement it; a guide without displays has none.
namespace Ovani::Battle::Ports {

class IJudgeGuideDebugDisplay {
public:
    virtual ~IJudgeGuideDebugDisplay() = default;
    virtual bool IsUpdateBlinkColor() const = 0;
    virtual void set_IsUpdateBlinkColor(bool blink) = 0;
};

}  // namespace Ovani::Battle::Ports
