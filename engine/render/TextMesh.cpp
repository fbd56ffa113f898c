/*
 * Describes to the content reader how a TextMesh is filled in: its plain values by key, and its
 * anchor and alignment by name through the two specialisations that come before the registration.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Register.h"
#include "engine/render/EnumField.h"

namespace sortie::engine {

// The table pairs the text in content with the enum value, so "MiddleCenter" reads as
// TextMeshAnchor::MiddleCenter. A new anchor needs a row here before content can name it.
template <>
struct FieldTraits<TextMeshAnchor> {
    static void Read(const nlohmann::json& j, TextMeshAnchor& out, FieldReader& r) {
        static const std::pair<const char*, TextMeshAnchor> kNames[] = {
            {"UpperLeft", TextMeshAnchor::UpperLeft},       {"UpperCenter", TextMeshAnchor::UpperCenter},
            {"UpperRight", TextMeshAnchor::UpperRight},     {"MiddleLeft", TextMeshAnchor::MiddleLeft},
            {"MiddleCenter", TextMeshAnchor::MiddleCenter}, {"MiddleRight", TextMeshAnchor::MiddleRight},
            {"LowerLeft", TextMeshAnchor::LowerLeft},       {"LowerCenter", TextMeshAnchor::LowerCenter},
            {"LowerRight", TextMeshAnchor::LowerRight}};
        detail::ReadEnumByName(j, out, r, kNames);
    }
};
// Must be declared before the registration below, which would otherwise use the general
// FieldTraits for this type.
template <>
struct FieldTraits<TextMeshAlignment> {
    static void Read(const nlohmann::json& j, TextMeshAlignment& out, FieldReader& r) {
        static const std::pair<const char*, TextMeshAlignment> kNames[] = {{"Left", TextMeshAlignment::Left},
                                                                           {"Center", TextMeshAlignment::Center},
                                                                           {"Right", TextMeshAlignment::Right}};
        detail::ReadEnumByName(j, out, r, kNames);
    }
};

// The keys are part of the content format: a changed string no longer matches content written with
// the old one.
SORTIE_REGISTER(TextMesh) {
    c.Field("text", &TextMesh::text);
    c.Field("font", &TextMesh::font);
    c.Field("color", &TextMesh::color);
    c.Field("fontSize", &TextMesh::fontSize);
    c.Field("characterSize", &TextMesh::characterSize);
    c.Field("lineSpacing", &TextMesh::lineSpacing);
    c.Field("anchor", &TextMesh::anchor);
    c.Field("alignment", &TextMesh::alignment);
}

}  // namespace sortie::engine
