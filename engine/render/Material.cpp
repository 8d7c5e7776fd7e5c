/*
 * Stores a material's property values in one map per kind, keyed by name. Setters overwrite or add
 * an entry; getters only look up, so reading an unset name returns a default and adds nothing.
 */
#include "engine/render/Material.h"

#include "engine/core/KeptNames.h"

namespace Engine {

// The base is initialised first, so it reads `shader` before the move into shaderName empties it.
Material::Material(std::string shader, std::vector<std::string> properties)
    : Object(shader), shaderName(std::move(shader)) {
    for (auto& p : properties) store_.declared.insert(std::move(p));
}

template <class V>
void Material::Put(Values<V>& values, std::string_view name, const V& value) {
    // One search serves both outcomes: lower_bound gives either the entry itself or the place
    // where a new one belongs, which becomes the insertion hint.
    const auto at = values.lower_bound(name);
    if (at != values.end() && std::string_view(at->first) == name) {
        at->second = value;
        return;
    }
    // The key holds the address of the string KeptNames returns, not the caller's view, which may
    // end after the call.
    values.emplace_hint(at, KeptName{&KeptNames::Get(name)}, value);
}

bool Material::HasProperty(std::string_view name) const {
    // Offsets and scales are not consulted, so setting only those does not make a name a property.
    return store_.declared.count(name) || store_.floats.count(name) || store_.colors.count(name) ||
           store_.vectors.count(name) || store_.textures.count(name);
}

void Material::SetFloat(const std::string& name, float value) { Put(store_.floats, name, value); }
float Material::GetFloat(const std::string& name) const {
    auto it = store_.floats.find(name);
    return it == store_.floats.end() ? 0.0f : it->second;
}
void Material::SetColor(const std::string& name, const Color& value) { Put(store_.colors, name, value); }
Color Material::GetColor(const std::string& name) const {
    auto it = store_.colors.find(name);
    return it == store_.colors.end() ? Color::clear() : it->second;
}
void Material::SetVector(const std::string& name, const Vector4& value) { Put(store_.vectors, name, value); }
Vector4 Material::GetVector(const std::string& name) const {
    auto it = store_.vectors.find(name);
    return it == store_.vectors.end() ? Vector4() : it->second;
}
void Material::SetTexture(const std::string& name, const std::string& texture) { store_.textures[name] = texture; }
std::string Material::GetTexture(const std::string& name) const {
    auto it = store_.textures.find(name);
    return it == store_.textures.end() ? std::string() : it->second;
}
void Material::SetTextureOffset(const std::string& name, const Vector2& offset) { Put(store_.offsets, name, offset); }
Vector2 Material::GetTextureOffset(const std::string& name) const {
    auto it = store_.offsets.find(name);
    return it == store_.offsets.end() ? Vector2::zero() : it->second;
}
void Material::SetTextureScale(const std::string& name, const Vector2& scale) { Put(store_.scales, name, scale); }
Vector2 Material::GetTextureScale(const std::string& name) const {
    auto it = store_.scales.find(name);
    // Unset scale is one, not zero, so multiplying by it leaves texture coordinates unchanged.
    return it == store_.scales.end() ? Vector2::one() : it->second;
}

}  // namespace Engine
