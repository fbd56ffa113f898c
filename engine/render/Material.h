#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/FieldTraits.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace sortie::engine {

class Texture;

// Shader properties by name ("_Color", "_EmissionColor", "_MainTex"...) and keywords ("_EMISSION"). A renderer's
// `material` is its own copy; `sharedMaterial` is the asset every user of it sees.
class Material {
public:
    std::string name;
    std::string shader = "Standard";
    int renderQueue = 2000;

    Material() = default;
    explicit Material(std::string materialName) : name(std::move(materialName)) {}

    bool HasProperty(std::string_view property) const;
    float GetFloat(std::string_view property) const;  // 0 when unset
    void SetFloat(std::string_view property, float value);
    int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
    void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
    Color GetColor(std::string_view property) const;  // white for "_Color" when unset, else clear
    void SetColor(std::string_view property, const Color& value);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    // A texture named in content but not loaded (headless there is nothing to load).
    std::string GetTextureName(std::string_view property) const;
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, const Vector2& offset);
    Vector2 GetTextureScale(std::string_view property) const;  // (1, 1) when unset
    void SetTextureScale(std::string_view property, const Vector2& scale);

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::set<std::string, std::less<>>& shaderKeywords() const { return keywords_; }

    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    // From {"name", "shader", "renderQueue", "floats": {..}, "colors": {..}, "textures": {"_MainTex": "Name"},
    // "offsets": {"_MainTex": [x, y]}, "keywords": ["_EMISSION"]}; fails through r.
    static std::shared_ptr<Material> Read(const nlohmann::json& j, std::string name, FieldReader& r);

private:
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        std::string name;
        Vector2 offset;
        Vector2 scale = Vector2::one();
    };
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    std::set<std::string, std::less<>> keywords_;
};

using MaterialRef = std::shared_ptr<Material>;

// A material field: the name of a material asset or the material inline.
template <>
struct FieldTraits<MaterialRef> {
    static void Read(const nlohmann::json& j, MaterialRef& out, FieldReader& r);
};

}  // namespace sortie::engine
