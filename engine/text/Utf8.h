#pragma once

// Texts are UTF-8. What the game measures or cuts "in characters" counts code points, not bytes, and a cut never
// splits one. Malformed bytes count one character each, so nothing is lost or read past the end.

#include <cstddef>
#include <string>
#include <string_view>

namespace sortie::engine::Utf8 {

// The number of characters in text.
std::size_t Length(std::string_view text);
// The first count characters of text (all of it when it is shorter).
std::string First(std::string_view text, std::size_t count);
// The last count characters of text (all of it when it is shorter).
std::string Last(std::string_view text, std::size_t count);

}  // namespace sortie::engine::Utf8
