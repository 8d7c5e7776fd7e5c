/*
 * Builds one base effect and five colour layers, then drives the base and the chosen layer as a
 * pair. Create has to run first; without it the pointers are null and the other calls do nothing.
 * Choose decides which layer SetPosition, Play and Stop reach, so it belongs before them.
 */
#include "battle/skill/AttributeLayeredEffect.h"

#include <string>

namespace Ovani::Battle {

void AttributeLayeredEffect::Create(Network::Ports::IEffectManager& effects, EffectID base, std::string_view layer) {
    if (base_) return;
    const Engine::Vector3 zero{}, one{1.0f, 1.0f, 1.0f};
    base_ = effects.Create(base, zero, zero, one, layer);
    for (size_t i = 0; i < layers_.size(); ++i) {
        layers_[i] = effects.Create(static_cast<EffectID>(static_cast<int32_t>(base) + kFirstColour + static_cast<int>(i)), zero,
                                    zero, one, layer);
    }
    for (Network::Ports::IEffectItem* e : layers_) {
        if (!e) continue;
        e->Stop();
        e->SetActive(false);
    }
    if (base_) {
        base_->Stop();
        base_->SetActive(false);
    }
}

Network::Ports::IEffectItem* AttributeLayeredEffect::layer(AttributeID attribute) const {
    const int i = static_cast<int>(attribute) - kFirstColour;
    return i >= 0 && i < static_cast<int>(layers_.size()) ? layers_[static_cast<size_t>(i)] : nullptr;
}

// Only switches visibility: the layer comes up without being played, and the caller follows with
// Play.
Network::Ports::IEffectItem* AttributeLayeredEffect::Choose(AttributeID attribute) {
    for (Network::Ports::IEffectItem* e : layers_) {
        if (e) e->SetActive(false);
    }
    active_ = layer(attribute);
    if (active_) active_->SetActive(true);
    return active_;
}

// Moves just the base and the active layer, so a layer chosen afterwards keeps its old position
// until the next call.
void AttributeLayeredEffect::SetPosition(const Engine::Vector3& position) {
    if (base_) base_->SetPosition(position);
    if (active_) active_->SetPosition(position);
}

void AttributeLayeredEffect::ShowBase(bool shown) {
    if (base_) base_->SetActive(shown);
}

void AttributeLayeredEffect::Play() {
    if (base_) base_->Play();
    if (active_) active_->Play();
}

void AttributeLayeredEffect::Stop() {
    if (base_) base_->Stop();
    if (active_) active_->Stop();
}

}  // namespace Ovani::Battle
