#pragma once
// Brings a fixed list of tagged object assets into the scene through the asset service, each
// under its parent, by default when the component first runs; scenes then pick parts by tag.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/assetsystem/Handle.h"
#include "engine/assets/AssetReference.h"
#include "engine/scene/Component.h"

namespace Ovani::AssetSystem {

class InstanceParameter {
public:
    InstanceParameter() = default;
    InstanceParameter(std::string tag, Engine::SceneObject* parent, Engine::AssetReference reference)
        : Tag(std::move(tag)), parent_(parent), reference_(std::move(reference)) {}
    std::string Tag;
    Engine::SceneObject* Parent() const { return parent_.get(); }
    const Engine::AssetReference& AssetReference() const { return reference_; }
    bool HasAssetReference() const { return !reference_.RuntimeKey().empty(); }

private:
    Engine::Ref<Engine::SceneObject> parent_;
    Engine::AssetReference reference_;
};

class AssetInstanceController : public Engine::Component {
public:
    AssetInstanceController(std::vector<InstanceParameter> parameters = {}, bool autoInstantiate = true)
        : instanceParameters_(std::move(parameters)), autoInstantiate_(autoInstantiate) {}

    const std::vector<InstanceParameter>& InstanceParameters() const { return instanceParameters_; }
    const std::vector<Engine::Ref<Engine::SceneObject>>& Instances() const { return instances_; }
    bool AutoInstantiate() const { return autoInstantiate_; }

    void Start() override;
    void Update() override;

    void InstantiateAll();
    bool HasInstances() const;
    Engine::SceneObject* GetInstance(std::string_view tag) const;
    void DestroyAll();
    void DestroyImmediateAll();

private:
    void DestroyInstances(bool immediate);

    std::vector<InstanceParameter> instanceParameters_;
    std::vector<Engine::Ref<Engine::SceneObject>> instances_;
    bool autoInstantiate_ = true;
    std::vector<HandlePtr> loadHandles_;
    bool isInitialized_ = false;
    // Entries waiting for the asset service, and the generation of the slots they will fill:
    // an instance that arrives after its slots were replaced is destroyed.
    std::vector<size_t> waiting_;
    uint64_t generation_ = 0;
};

}  // namespace Ovani::AssetSystem
