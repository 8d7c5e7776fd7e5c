#pragma once
// A material as a property store: the shader's name, named floats, colours, vectors and textures
// (with offset and scale), keywords. Values are stored and read back; nothing is drawn.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/core/Object.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/Vector.h"

namespace Engine {

// Per-renderer overrides set without copying the material.
class MaterialPropertyBlock {
public:
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    void SetColor(const std::string& name, const Color& value) { colors[name] = value; }
    void SetVector(const std::string& name, const Vector4& value) { vectors[name] = value; }
    void Clear() {
        floats.clear();
        colors.clear();
        vectors.clear();
    }
    bool isEmpty() const { return floats.empty() && colors.empty() && vectors.empty(); }

    // On recycled nodes: an enemy's first flash gives its renderer's block its colour, and every
    // enemy of every wave is made anew.
    RecycledFrames::Map<std::string, float> floats;
    RecycledFrames::Map<std::string, Color> colors;
    RecycledFrames::Map<std::string, Vector4> vectors;
};

class Material : public Object {
public:
    // `properties` are the names the shader declares: HasProperty knows them before any is set.
    explicit Material(std::string shaderName = "Standard", std::vector<std::string> properties = {});
    Material(const Material& other) : Object(other), shaderName(other.shaderName), store_(other.store_) {}

    std::string shaderName;

    bool HasProperty(std::string_view name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    // Integers are kept as floats, as the shaders read them.
    void SetInt(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
    void SetColor(const std::string& name, const Color& value);
    Color GetColor(const std::string& name) const;
    void SetVector(const std::string& name, const Vector4& value);
    Vector4 GetVector(const std::string& name) const;
    void SetTexture(const std::string& name, const std::string& texture);
    std::string GetTexture(const std::string& name) const;
    void SetTextureOffset(const std::string& name, const Vector2& offset);
    Vector2 GetTextureOffset(const std::string& name) const;
    void SetTextureScale(const std::string& name, const Vector2& scale);
    Vector2 GetTextureScale(const std::string& name) const;

    // "_Color" and "_MainTex", as the standard shaders name them.
    Color color() const { return GetColor("_Color"); }
    void set_color(const Color& c) { SetColor("_Color", c); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void set_mainTextureScale(const Vector2& s) { SetTextureScale("_MainTex", s); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void set_mainTextureOffset(const Vector2& o) { SetTextureOffset("_MainTex", o); }

    void EnableKeyword(const std::string& keyword) { store_.keywords.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { store_.keywords.erase(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return store_.keywords.count(keyword) != 0; }

    int renderQueue = 2000;

private:
    // The values a battle sets as it plays (a frame's fade, a colour) are held in recycled nodes:
    // a battle's materials are made anew, and the first value each sets would take a node from
    // the heap in a played frame.
    // Their keys are kept names (Engine::KeptNames): a property's name longer than a short
    // string would otherwise take a block of its own at each new material's first set.
    struct KeptName {
        const std::string* kept;
        operator std::string_view() const { return *kept; }
    };
    struct NameLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a < b; }
    };
    template <class V>
    using Values = RecycledFrames::Map<KeptName, V, NameLess>;
    struct Store {
        std::set<std::string, std::less<>> declared;
        Values<float> floats;
        Values<Color> colors;
        Values<Vector4> vectors;
        std::map<std::string, std::string, std::less<>> textures;
        Values<Vector2> offsets;
        Values<Vector2> scales;
        std::set<std::string> keywords;
    };
    // Sets `name`'s value, adding the name the first time.
    template <class V>
    static void Put(Values<V>& values, std::string_view name, const V& value);
    Store store_;
};

}  // namespace Engine
