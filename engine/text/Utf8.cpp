#include "engine/text/Utf8.h"

namespace sortie::engine::Utf8 {

namespace {

// The byte length of the character that starts at text[i]: the lead byte's count when its continuation bytes are
// all there, else 1 (a stray or cut byte is a character of its own).
std::size_t CharBytes(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = 1;
    if (lead >= 0xF0 && lead <= 0xF4)
        n = 4;
    else if (lead >= 0xE0)
        n = lead <= 0xEF ? 3 : 1;
    else if (lead >= 0xC2)
        n = 2;
    if (n == 1 || i + n > text.size()) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

}  // namespace

std::size_t Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += CharBytes(text, i))
        ++count;
    return count;
}

std::string First(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n)
        i += CharBytes(text, i);
    return std::string(text.substr(0, i));
}

std::string Last(std::string_view text, std::size_t count) {
    const std::size_t length = Length(text);
    if (length <= count) return std::string(text);
    std::size_t i = 0;
    for (std::size_t n = 0; n < length - count; ++n)
        i += CharBytes(text, i);
    return std::string(text.substr(i));
}

}  // namespace sortie::engine::Utf8
