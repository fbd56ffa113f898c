/*
 * Plain data for light sources and their glare, with the defaults that hold until something sets a
 * member.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace sortie::engine {

// The numbers are part of the content format, since ReadEnumByName compares integers with them;
// renumbering would change what existing content means.
enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
enum class LightRenderMode { Auto = 0, ForcePixel = 1, ForceVertex = 2 };

class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;      // m
    float spotAngle = 30.0f;  // degrees
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    float bounceIntensity = 1.0f;
    // As a bit mask, -1 has every bit set.
    int cullingMask = -1;
    LightRenderMode renderMode = LightRenderMode::Auto;
};

// A glare drawn where its light is seen.
class LensFlare : public Component {
public:
    std::string flare;  // by name
    Color color = Color::white();
    float brightness = 1.0f;
    float fadeSpeed = 3.0f;
};

}  // namespace sortie::engine
