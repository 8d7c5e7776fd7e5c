#pragma once
// Feeds a character's toon materials every frame: the base and highlight brightness ranges, and,
// with a main light, the light's reversed direction turned by the halftone and ramp offsets.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace Ovani::Battle {

class OvaniCharacterToneShaderController : public Engine::Component {
public:
    static constexpr const char* toonShaderName = "Character/OvaniCharacterToon";

    // Set per character in the editor.
    float _BaseBrightRangeHigh = 0.4f;
    float _BaseBrightRangeLow = 0.0f;
    float _HighlightBrightRangeHigh = 1.0f;
    float _HighlightBrightRangeLow = 0.6f;
    float _HalftoneEularOffsetX = 0.0f;
    float _HalftoneEularOffsetY = 0.0f;
    float _RampEularOffsetX = 0.0f;
    float _RampEularOffsetY = 0.0f;

    void set_MainLight(Engine::Light* light) { mainLight_ = light; }
    Engine::Light* MainLight() const { return mainLight_.get(); }
    const std::vector<std::shared_ptr<Engine::Material>>& materials() const { return materials_; }

    // The distinct own materials of every renderer under the character whose shader is the toon
    // shader (or one of its variants).
    std::vector<std::shared_ptr<Engine::Material>> collectMaterials() const;
    static float length(float x, float y);
    // The light's reversed direction turned by (ox, oy) degrees: about the vertical axis by oy,
    // then about the horizontal axis by ox.
    static Engine::Vector3 TurnedLightDirection(const Engine::Vector3& reversed, float ox, float oy);

    void Start() override;
    void Update() override;

private:
    std::vector<std::shared_ptr<Engine::Material>> materials_;
    bool collected_ = false;
    Engine::Ref<Engine::Light> mainLight_;
};

}  // namespace Ovani::Battle
