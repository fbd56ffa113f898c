/*
 * Answers shader lookups by name and holds the global shader values and keywords. All of it lives
 * in the current world's RenderSystem, so two worlds do not share registered names or values, and
 * every call throws when there is no current world. The first Find also takes in the names listed
 * in content.
 */
#include "engine/render/Shader.h"

#include <nlohmann/json.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/render/RenderSystem.h"

namespace sortie::engine {

namespace {
RenderSystem& Current() {
    World* w = World::Current();
    if (w == nullptr) throw std::logic_error("shader values used with no world");
    return RenderSystem::Of(*w);
}
}  // namespace

// Each success makes a new Shader object, so two finds of one name give different pointers:
// compare names, not addresses.
std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    RenderSystem& sys = Current();
    ShaderState& s = sys.shaders;
    if (!s.contentRead) {
        // Set before the lookup, so the list is tried once per world, even if it is absent. Names
        // that turn up later have to come through Register.
        s.contentRead = true;
        World* w = World::Current();
        ContentLibrary* lib = w ? w->GetSystem<ContentLibrary>() : nullptr;
        // A missing asset or one that is not a list leaves the known names alone, and entries that
        // are not strings are skipped.
        if (const nlohmann::json* list = lib ? lib->FindAsset("Shaders") : nullptr; list && list->is_array())
            for (const auto& n : *list)
                if (n.is_string()) s.known.insert(n.get<std::string>());
    }
    if (s.known.find(name) == s.known.end()) return nullptr;
    return std::make_shared<Shader>(std::string(name));
}

void Shader::Register(std::string_view name) {
    Current().shaders.known.emplace(name);
}

void Shader::SetGlobalFloat(std::string_view p, float v) {
    Current().shaders.floats[std::string(p)] = v;
}

// Uses find rather than operator[], so reading an unset name adds no entry. The map's std::less<>
// lets it search by string_view without building a string.
float Shader::GetGlobalFloat(std::string_view p) {
    const auto& m = Current().shaders.floats;
    auto it = m.find(p);
    return it == m.end() ? 0.0f : it->second;
}

void Shader::SetGlobalColor(std::string_view p, const Color& v) {
    Current().shaders.colors[std::string(p)] = v;
}

Color Shader::GetGlobalColor(std::string_view p) {
    const auto& m = Current().shaders.colors;
    auto it = m.find(p);
    return it == m.end() ? Color::clear() : it->second;
}

void Shader::SetGlobalVector(std::string_view p, const Vector4& v) {
    Current().shaders.vectors[std::string(p)] = v;
}

Vector4 Shader::GetGlobalVector(std::string_view p) {
    const auto& m = Current().shaders.vectors;
    auto it = m.find(p);
    return it == m.end() ? Vector4() : it->second;
}

void Shader::EnableKeyword(std::string_view k) {
    Current().shaders.keywords.emplace(k);
}

// Erased through the iterator, since the search by string_view already found it; a keyword that is
// not on is ignored.
void Shader::DisableKeyword(std::string_view k) {
    auto& ks = Current().shaders.keywords;
    if (auto it = ks.find(k); it != ks.end()) ks.erase(it);
}

bool Shader::IsKeywordEnabled(std::string_view k) {
    const auto& ks = Current().shaders.keywords;
    return ks.find(k) != ks.end();
}

}  // namespace sortie::engine
