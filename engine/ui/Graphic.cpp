/*
 * Supplies what the canvas graphics need beyond plain fields: lookups of the owning box and
 * canvas, the colour after group fading, size estimates for text, and the tables that load these
 * components from content. The enum readers map names in JSON to values, and the registrations
 * further down bind content keys to members, so both depend on the spelling of the strings. Image
 * and the other derived graphics name Graphic as their base instead of repeating its fields.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/EnumField.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"

namespace sortie::engine {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>(true);
}

// Works on a copy, so the stored colour keeps its own alpha and group fading does not build up
// from one call to the next. An own alpha of 0.5 under a group alpha of 0.5 gives 0.25.
Color Graphic::drawnColor() const {
    Color c = color;
    c.a *= ui::GroupAlpha(gameObject());
    return c;
}

// The duration and time-scale parameters are unnamed because they have no effect; the new alpha is
// in place when the call returns.
void Graphic::CrossFadeAlpha(float alpha, float, bool) {
    // Headless there is nothing to fade between: the end state is what a viewer would be left with.
    color.a = alpha;
}

// The width is that of the longest line, not of the whole string. For "abc\nde" at font size 14
// the longest line has 3 glyphs, which gives 3 * 14 * 0.5 = 21.
float Text::preferredWidth() const {
    std::size_t glyphs = 0, line = 0;
    for (char ch : text) {
        if (ch == '\n') {
            glyphs = std::max(glyphs, line);
            line = 0;
        } else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {  // count code points, not bytes
            ++line;
        }
    }
    // The last line has no newline after it, so the loop has not compared it yet. Without this,
    // text of a single line would measure 0.
    glyphs = std::max(glyphs, line);
    return static_cast<float>(glyphs) * static_cast<float>(fontSize) * 0.5f;
}

// One line more than there are newlines, so empty text is still one line high. One newline at size
// 14 and spacing 1 gives 28.
float Text::preferredHeight() const {
    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    return static_cast<float>(lines) * static_cast<float>(fontSize) * lineSpacing;
}

void Image::SetFillAmount(float v) {
    fillAmount_ = Mathf::Clamp01(v);
}

// Image names this struct as a friend, which lets it form a pointer to the private fill amount and
// hand it to the registration below.
struct ImageFields {
    static float Image::*fill() { return &Image::fillAmount_; }
};

// These specializations have to stand before the registrations that bind fields of their types, or
// the general template would be picked there. Each name table is static, so it is built on the
// first read and then reused.
template <>
struct FieldTraits<TextAnchor> {
    static void Read(const nlohmann::json& j, TextAnchor& out, FieldReader& r) {
        static const std::pair<const char*, TextAnchor> kNames[] = {
            {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
            {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
            {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
            {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
            {"LowerRight", TextAnchor::LowerRight}};
        detail::ReadEnumByName(j, out, r, kNames);
    }
};
template <>
struct FieldTraits<FontStyle> {
    static void Read(const nlohmann::json& j, FontStyle& out, FieldReader& r) {
        static const std::pair<const char*, FontStyle> kNames[] = {{"Normal", FontStyle::Normal},
                                                                   {"Bold", FontStyle::Bold},
                                                                   {"Italic", FontStyle::Italic},
                                                                   {"BoldAndItalic", FontStyle::BoldAndItalic}};
        detail::ReadEnumByName(j, out, r, kNames);
    }
};
template <>
struct FieldTraits<ImageType> {
    static void Read(const nlohmann::json& j, ImageType& out, FieldReader& r) {
        static const std::pair<const char*, ImageType> kNames[] = {{"Simple", ImageType::Simple},
                                                                   {"Sliced", ImageType::Sliced},
                                                                   {"Tiled", ImageType::Tiled},
                                                                   {"Filled", ImageType::Filled}};
        detail::ReadEnumByName(j, out, r, kNames);
    }
};
template <>
struct FieldTraits<FillMethod> {
    static void Read(const nlohmann::json& j, FillMethod& out, FieldReader& r) {
        static const std::pair<const char*, FillMethod> kNames[] = {{"Horizontal", FillMethod::Horizontal},
                                                                    {"Vertical", FillMethod::Vertical},
                                                                    {"Radial90", FillMethod::Radial90},
                                                                    {"Radial180", FillMethod::Radial180},
                                                                    {"Radial360", FillMethod::Radial360}};
        detail::ReadEnumByName(j, out, r, kNames);
    }
};

SORTIE_REGISTER(Graphic) {
    c.Field("color", &Graphic::color);
    c.Field("raycastTarget", &Graphic::raycastTarget);
}
// The base is named first, and only what Text adds is listed after it.
SORTIE_REGISTER(Text) {
    c.Base<Graphic>();
    c.Field("text", &Text::text);
    c.Field("font", &Text::font);
    c.Field("fontSize", &Text::fontSize);
    c.Field("fontStyle", &Text::fontStyle);
    c.Field("alignment", &Text::alignment);
    c.Field("supportRichText", &Text::supportRichText);
    c.Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
    c.Field("lineSpacing", &Text::lineSpacing);
}
SORTIE_REGISTER(Image) {
    c.Base<Graphic>();
    c.Field("sprite", &Image::sprite);
    c.Field("type", &Image::type);
    c.Field("fillMethod", &Image::fillMethod);
    // The member is private, so its pointer comes from ImageFields and not from a plain &Image::
    // expression.
    c.Field("fillAmount", ImageFields::fill());
    c.Field("fillClockwise", &Image::fillClockwise);
    c.Field("fillOrigin", &Image::fillOrigin);
    c.Field("preserveAspect", &Image::preserveAspect);
}
SORTIE_REGISTER(RawImage) {
    c.Base<Graphic>();
    c.Field("texture", &RawImage::texture);
    c.Field("uvRect", &RawImage::uvRect);
}

}  // namespace sortie::engine
