#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"

namespace sortie::engine {

// A shader by name. Find knows the built-in names, those listed in the content asset "Shaders" (a list of names)
// and any registered in code; global values are the current world's.
class Shader {
public:
    explicit Shader(std::string shaderName) : name(std::move(shaderName)) {}
    std::string name;

    static std::shared_ptr<Shader> Find(std::string_view name);  // nullptr when unknown
    static void Register(std::string_view name);

    static void SetGlobalFloat(std::string_view property, float value);
    static float GetGlobalFloat(std::string_view property);  // 0 when unset
    static void SetGlobalInt(std::string_view property, int value) {
        SetGlobalFloat(property, static_cast<float>(value));
    }
    static void SetGlobalColor(std::string_view property, const Color& value);
    static Color GetGlobalColor(std::string_view property);  // clear when unset
    static void SetGlobalVector(std::string_view property, const Vector4& value);
    static Vector4 GetGlobalVector(std::string_view property);
    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword);
};

}  // namespace sortie::engine
