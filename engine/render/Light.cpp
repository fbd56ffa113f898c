/*
 * Binds the content keys of lights and lens flares to their members. The three light enums each
 * get a reader that hands a table of names to ReadEnumByName. Those specialisations stand above
 * the registration because C++ needs them declared before any use that would instantiate them.
 */
#include "engine/render/Light.h"

#include "engine/core/Register.h"
#include "engine/render/EnumField.h"

namespace sortie::engine {

template <>
struct FieldTraits<LightType> {
    static void Read(const nlohmann::json& j, LightType& out, FieldReader& r) {
        // Names match exactly, case included, and integers match the enum's values: "Area" and 3
        // both give Area, while 4 fails with "expected one of Spot, Directional, Point, Area". The
        // table's order shows only in that message.
        static const std::pair<const char*, LightType> kNames[] = {{"Spot", LightType::Spot},
                                                                   {"Directional", LightType::Directional},
                                                                   {"Point", LightType::Point},
                                                                   {"Area", LightType::Area}};
        detail::ReadEnumByName(j, out, r, kNames);
    }
};
template <>
struct FieldTraits<LightShadows> {
    static void Read(const nlohmann::json& j, LightShadows& out, FieldReader& r) {
        // An enumerator added to LightShadows must be added here too, or content can reach it
        // neither by name nor by number.
        static const std::pair<const char*, LightShadows> kNames[] = {
            {"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}};
        detail::ReadEnumByName(j, out, r, kNames);
    }
};
template <>
struct FieldTraits<LightRenderMode> {
    static void Read(const nlohmann::json& j, LightRenderMode& out, FieldReader& r) {
        static const std::pair<const char*, LightRenderMode> kNames[] = {{"Auto", LightRenderMode::Auto},
                                                                         {"ForcePixel", LightRenderMode::ForcePixel},
                                                                         {"ForceVertex", LightRenderMode::ForceVertex}};
        detail::ReadEnumByName(j, out, r, kNames);
    }
};

SORTIE_REGISTER(Light) {
    c.Field("type", &Light::type);
    c.Field("color", &Light::color);
    c.Field("intensity", &Light::intensity);
    c.Field("range", &Light::range);
    c.Field("spotAngle", &Light::spotAngle);
    c.Field("shadows", &Light::shadows);
    c.Field("shadowStrength", &Light::shadowStrength);
    c.Field("bounceIntensity", &Light::bounceIntensity);
    c.Field("cullingMask", &Light::cullingMask);
    c.Field("renderMode", &Light::renderMode);
}

SORTIE_REGISTER(LensFlare) {
    c.Field("flare", &LensFlare::flare);
    c.Field("color", &LensFlare::color);
    c.Field("brightness", &LensFlare::brightness);
    c.Field("fadeSpeed", &LensFlare::fadeSpeed);
}

}  // namespace sortie::engine
