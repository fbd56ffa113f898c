#include "engine/core/FieldReader.h"

#include <nlohmann/json.hpp>

namespace sortie::engine {

namespace {
// Compact JSON until the excerpt is long enough; each level writes a bracket first, so the recursion is no
// deeper than the excerpt is long.
void AppendExcerpt(std::string& out, const nlohmann::json& j) {
    if (out.size() > FieldReader::kExcerptLength) return;
    if (j.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < j.size() && out.size() <= FieldReader::kExcerptLength; ++i) {
            if (i > 0) out += ',';
            AppendExcerpt(out, j[i]);
        }
        out += ']';
    } else if (j.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end() && out.size() <= FieldReader::kExcerptLength; ++it) {
            if (!first) out += ',';
            first = false;
            out += nlohmann::json(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ':';
            AppendExcerpt(out, it.value());
        }
        out += '}';
    } else {
        out += j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}
}  // namespace

std::string FieldReader::Excerpt(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;  // text[cut] continues a character that started before it
    return std::string(text.substr(0, cut)) + "\u2026";
}

std::string FieldReader::ValueExcerpt(const nlohmann::json& value) {
    std::string out;
    AppendExcerpt(out, value);
    return Excerpt(out);
}

std::string FieldReader::PathText(const std::vector<std::string>& steps) {
    constexpr std::size_t kKept = 8;  // steps kept at each end of a deep path
    if (steps.empty()) return "/";
    std::string out;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps.size() > 3 * kKept && i == kKept) {
            out += "/\u2026";
            i = steps.size() - kKept;
        }
        out += "/" + Excerpt(steps[i]);
    }
    return out;
}

}  // namespace sortie::engine
