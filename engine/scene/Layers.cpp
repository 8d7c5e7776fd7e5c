/*
 * Resolves layer names to indices and masks by a linear search of one table, which the LayerMask
 * helpers take from the world current at each call.
 */
#include "engine/scene/Layers.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace Engine {

Layers::Layers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

const std::string& Layers::LayerToName(int layer) const {
    // The result is a reference, so the out-of-range answer needs a string that outlives the call.
    static const std::string empty;
    if (layer < 0 || layer >= kCount) return empty;
    return names_[layer];
}

int Layers::NameToLayer(std::string_view name) const {
    // Unnamed slots hold empty strings, so without this check an empty name would match slot 3 of
    // the built-in table.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i) {
        if (names_[i] == name) return i;
    }
    return -1;
}

void Layers::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        Debug::LogError("A layer must be between 0 and 31: " + std::to_string(layer));
        return;
    }
    names_[layer] = std::move(name);
}

int LayerMask::NameToLayer(std::string_view name) { return World::Current().Get<Layers>().NameToLayer(name); }

std::string LayerMask::LayerToName(int layer) { return World::Current().Get<Layers>().LayerToName(layer); }

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    const Layers& layers = World::Current().Get<Layers>();
    int mask = 0;
    for (auto n : names) {
        int l = layers.NameToLayer(n);
        // "Default" and "UI" give 1 | 32 = 33; the -1 of an unknown name must not reach the shift.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

}  // namespace Engine
