/*
 * Stores shader properties in one map per kind and builds materials from JSON. Offset, scale,
 * texture and texture name share one slot per property, so setting one leaves the others alone.
 * Getters return a default for an unset property and never insert it. Material fields given by
 * name go through the RenderSystem of the current world, so users of one asset share one object,
 * while inline materials are built per field.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/render/RenderSystem.h"

namespace sortie::engine {

// A texture slot counts even when its texture is null, so setting just an offset or a scale makes
// the property present.
bool Material::HasProperty(std::string_view p) const {
    return floats_.count(p) != 0 || colors_.count(p) != 0 || textures_.count(p) != 0;
}

float Material::GetFloat(std::string_view p) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? 0.0f : it->second;
}

// The maps compare with std::less<>, so the lookup takes the string_view as it is; a std::string
// key is built only on the first set.
void Material::SetFloat(std::string_view p, float v) {
    auto it = floats_.find(p);
    if (it == floats_.end())
        floats_.emplace(std::string(p), v);
    else
        it->second = v;
}

Color Material::GetColor(std::string_view p) const {
    auto it = colors_.find(p);
    if (it != colors_.end()) return it->second;
    return p == "_Color" ? Color::white() : Color::clear();
}

void Material::SetColor(std::string_view p, const Color& v) {
    auto it = colors_.find(p);
    if (it == colors_.end())
        colors_.emplace(std::string(p), v);
    else
        it->second = v;
}

// Null means either that no slot exists or that the slot has no texture, as when content gave only
// a name.
std::shared_ptr<Texture> Material::GetTexture(std::string_view p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? nullptr : it->second.texture;
}

// Only the texture changes. Material::Read depends on this when offsets or scales were read before
// textures.
void Material::SetTexture(std::string_view p, std::shared_ptr<Texture> t) {
    auto it = textures_.find(p);
    if (it == textures_.end()) it = textures_.emplace(std::string(p), TextureSlot{}).first;
    it->second.texture = std::move(t);
}

std::string Material::GetTextureName(std::string_view p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? std::string() : it->second.name;
}

Vector2 Material::GetTextureOffset(std::string_view p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? Vector2::zero() : it->second.offset;
}

void Material::SetTextureOffset(std::string_view p, const Vector2& offset) {
    auto it = textures_.find(p);
    if (it == textures_.end()) it = textures_.emplace(std::string(p), TextureSlot{}).first;
    it->second.offset = offset;
}

Vector2 Material::GetTextureScale(std::string_view p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? Vector2::one() : it->second.scale;
}

void Material::SetTextureScale(std::string_view p, const Vector2& scale) {
    auto it = textures_.find(p);
    if (it == textures_.end()) it = textures_.emplace(std::string(p), TextureSlot{}).first;
    it->second.scale = scale;
}

void Material::EnableKeyword(std::string_view k) {
    keywords_.emplace(k);
}

// Erases through the iterator because set::erase by key would need a std::string before C++23.
void Material::DisableKeyword(std::string_view k) {
    auto it = keywords_.find(k);
    if (it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view k) const {
    return keywords_.find(k) != keywords_.end();
}

// Starts from the defaults of a new material and overwrites what the JSON names, passing each
// property through the public setters. A "name" key replaces the name passed in.
std::shared_ptr<Material> Material::Read(const nlohmann::json& j, std::string matName, FieldReader& r) {
    if (!j.is_object()) r.Fail("expected a material {\"shader\", \"floats\", \"colors\", ...}");
    auto m = std::make_shared<Material>(std::move(matName));
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        FieldScope s(r, key);
        // Keys such as "//note" are remarks in the content, and must be skipped before the unknown
        // key test below.
        if (key.starts_with("//")) continue;
        if (key == "name") {
            ReadField(v, m->name, r);
        } else if (key == "shader") {
            ReadField(v, m->shader, r);
        } else if (key == "renderQueue") {
            ReadField(v, m->renderQueue, r);
        } else if (key == "floats" || key == "colors" || key == "textures" || key == "offsets" || key == "scales") {
            if (!v.is_object()) r.Fail("expected {\"_Property\": value}");
            for (auto p = v.begin(); p != v.end(); ++p) {
                FieldScope ps(r, p.key());
                if (key == "floats") {
                    float f = 0.0f;
                    ReadField(p.value(), f, r);
                    m->SetFloat(p.key(), f);
                } else if (key == "colors") {
                    Color c;
                    ReadField(p.value(), c, r);
                    m->SetColor(p.key(), c);
                } else if (key == "textures") {
                    std::string t;
                    ReadField(p.value(), t, r);
                    // Creates the slot if needed and leaves the texture null, then records the
                    // name; GetTexture gives null while GetTextureName gives the name from
                    // content.
                    m->SetTexture(p.key(), nullptr);
                    m->textures_[p.key()].name = t;
                } else {
                    Vector2 o;
                    ReadField(p.value(), o, r);
                    if (key == "offsets")
                        m->SetTextureOffset(p.key(), o);
                    else
                        m->SetTextureScale(p.key(), o);
                }
            }
        } else if (key == "keywords") {
            std::vector<std::string> ks;
            ReadField(v, ks, r);
            for (auto& k : ks)
                m->EnableKeyword(k);
        } else {
            r.Fail("unknown material key '" + key + "'");
        }
    }
    return m;
}

// Null clears the field, a string names a shared asset, and everything else is read as an inline
// material, where a non-object fails.
void FieldTraits<MaterialRef>::Read(const nlohmann::json& j, MaterialRef& out, FieldReader& r) {
    if (j.is_null()) {
        out = nullptr;
    } else if (j.is_string()) {
        const std::string n = j.get<std::string>();
        World* w = World::Current();
        // The assignment inside the condition is deliberate: a material already kept under this
        // name ends the read. Without a current world nothing is looked up or kept, so each read
        // builds its own object.
        if (w != nullptr && (out = RenderSystem::Of(*w).FindSharedMaterial(n))) return;
        const nlohmann::json* asset = r.FindAsset(n);
        // The dereference below relies on Fail not returning.
        if (asset == nullptr) r.Fail("unknown material asset '" + n + "'");
        out = Material::Read(*asset, n, r);
        // Kept under the asset's name n, which is the key looked up above, even if the JSON gave
        // the material another name.
        if (w != nullptr) RenderSystem::Of(*w).KeepSharedMaterial(n, out);
    } else {
        out = Material::Read(j, "", r);
    }
}

}  // namespace sortie::engine
