#include "engine/core/FieldTraits.h"

namespace sortie::engine {

void FieldTraits<Color>::Read(const nlohmann::json& j, Color& out, FieldReader& r) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        unsigned v[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; ok && i + 1 < s.size(); i += 2) {
            char* end = nullptr;
            std::string byte = s.substr(i + 1, 2);
            v[i / 2] = static_cast<unsigned>(std::strtoul(byte.c_str(), &end, 16));
            ok = end == byte.c_str() + 2;
        }
        if (!ok) r.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + FieldReader::Excerpt(s) + "\"");
        out = Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) r.Fail("expected a colour [r, g, b] or [r, g, b, a]");
    out = Color(detail::NumberAt(j, 0, r), detail::NumberAt(j, 1, r), detail::NumberAt(j, 2, r),
                j.size() == 4 ? detail::NumberAt(j, 3, r) : 1.0f);
}

void FieldTraits<AnimationCurve>::Read(const nlohmann::json& j, AnimationCurve& out, FieldReader& r) {
    const nlohmann::json* keys = &j;
    if (j.is_object()) {
        if (!j.contains("keys")) r.Fail("expected a curve {\"keys\": [[time, value], ...]}");
        keys = &*j.find("keys");
    }
    if (!keys->is_array()) r.Fail("expected a curve as a list of [time, value] keys");
    std::vector<Keyframe> frames;
    frames.reserve(keys->size());
    for (std::size_t i = 0; i < keys->size(); ++i) {
        FieldScope s(r, i);
        const auto& k = (*keys)[i];
        detail::ExpectArray(k, 2, r, "a key [time, value]");
        frames.push_back(Keyframe{detail::NumberAt(k, 0, r), detail::NumberAt(k, 1, r)});
    }
    out = AnimationCurve(frames);
}

}  // namespace sortie::engine
