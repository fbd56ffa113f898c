/*
 * Converts colours between sRGB and linear light, and between RGB and hue, saturation and value.
 * Both HSV functions cut the hue circle into the same sixths, so their sector order must stay
 * matched.
 */
#include "engine/math/Color.h"

#include <cmath>

namespace sortie::engine {

Color Color::linear() const {
    return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

Color Color::gamma() const {
    return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float max = rgb.maxColorComponent();
    const float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    const float range = max - min;
    v = max;
    // Black would divide by zero here, so its saturation is 0.
    s = max > 0.0f ? range / max : 0.0f;
    if (range <= 0.0f) {
        h = 0.0f;  // a grey has no hue
        return;
    }
    float sixths;  // hue in sixths of the circle, red at 0
    if (max == rgb.r) {
        sixths = (rgb.g - rgb.b) / range;
    } else if (max == rgb.g) {
        sixths = 2.0f + (rgb.b - rgb.r) / range;
    } else {
        sixths = 4.0f + (rgb.r - rgb.g) / range;
    }
    h = sixths / 6.0f;
    // Only the red branch goes negative: magenta (1, 0, 1) gives sixths -1, h -1/6, wrapped to
    // 5/6.
    if (h < 0.0f) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    h = std::isfinite(h) ? Mathf::Repeat(h, 1.0f) : 0.0f;
    const float sixths = h * 6.0f;
    const float sector = std::floor(sixths);
    const float f = sixths - sector;
    // Within a sector p is the floor channel, q falls from v and t rises to v.
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    Color c;
    // Repeat can return exactly 1 (a tiny negative hue rounds up), making sector 6; the modulo
    // takes it back to red.
    switch (static_cast<int>(sector) % 6) {
        case 0:
            c = {v, t, p};
            break;
        case 1:
            c = {q, v, p};
            break;
        case 2:
            c = {p, v, t};
            break;
        case 3:
            c = {p, q, v};
            break;
        case 4:
            c = {t, p, v};
            break;
        default:
            c = {v, p, q};
            break;
    }
    if (!hdr) {
        c.r = Mathf::Clamp01(c.r);
        c.g = Mathf::Clamp01(c.g);
        c.b = Mathf::Clamp01(c.b);
    }
    return c;
}

}  // namespace sortie::engine
