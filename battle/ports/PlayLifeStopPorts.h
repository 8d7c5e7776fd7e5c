#pragma once
// The director's hold on the ball's life: while set, ball lives only show and do not drain (an
// enemy's active skill freezes play). Provided by the director.
namespace Ovani::BattlePorts {

class IPlayLifeStop {
public:
    virtual ~IPlayLifeStop() = default;
    virtual void SetPlayLifeStop(bool stop) = 0;
};

}  // namespace Ovani::BattlePorts
