#pragma once

#include <string_view>

namespace sortie::engine {

// Letter case of ASCII only: every other byte (UTF-8 sequences included) compares as it is.
inline char AsciiLower(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// Whether `text` holds `lowerWord` (given in lower case) in any letter case, compared in place without a lowered
// copy of the text.
inline bool ContainsIgnoringCase(std::string_view text, std::string_view lowerWord) {
    for (std::size_t i = 0; i + lowerWord.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < lowerWord.size() && AsciiLower(text[i + k]) == lowerWord[k])
            ++k;
        if (k == lowerWord.size()) return true;
    }
    return false;
}

}  // namespace sortie::engine
