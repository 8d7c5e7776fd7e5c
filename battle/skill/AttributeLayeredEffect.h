#pragma once
// An effect shown in an attribute's colour: a base effect with one layer per colour above it.
// The attack ball and its launch flash share it.
#include <array>
#include <string_view>

#include "assets/objectpool/PoolTables.h"
#include "engine/math/Vector.h"
#include "net/ports/StagePorts.h"
#include "net/room/RoomEventRecords.h"

namespace Ovani::Battle {

class AttributeLayeredEffect {
public:
    // Makes the base at `base` and the layers at `base` + attribute, all stopped and hidden; a
    // second call keeps the ones it has.
    void Create(Network::Ports::IEffectManager& effects, EffectID base, std::string_view layer);
    bool created() const { return base_ != nullptr; }

    // Every layer hidden, then the attribute's shown. An attribute that is not one of the five
    // colours has no layer: the base plays alone.
    Network::Ports::IEffectItem* Choose(AttributeID attribute);
    void SetPosition(const Engine::Vector3& position);
    void ShowBase(bool shown);
    void Play();
    // Told to stop: the particles fade out.
    void Stop();

    Network::Ports::IEffectItem* base() const { return base_; }
    Network::Ports::IEffectItem* active() const { return active_; }
    Network::Ports::IEffectItem* layer(AttributeID attribute) const;

private:
    static constexpr int kFirstColour = static_cast<int>(AttributeID::Red);
    Network::Ports::IEffectItem* base_ = nullptr;
    std::array<Network::Ports::IEffectItem*, 5> layers_{};
    Network::Ports::IEffectItem* active_ = nullptr;
};

}  // namespace Ovani::Battle
