#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/text/AsciiCase.h"

namespace sortie::engine {
namespace {

TEST(AsciiCase, ContainsIgnoringCaseFindsTheWordInAnyLetterCase) {
    struct Case {
        std::string_view text, word;
        bool holds;
    } cases[] = {
        {"downed", "downed", true},
        {"MiG-29 DOWNED", "downed", true},
        {"F16C_Downed_3", "downed", true},
        {"ddowned", "downed", true},  // a false start before the match
        {"downe", "downed", false},   // shorter than the word
        {"down ed", "downed", false},
        {"", "downed", false},
        {"anything", "", true},  // an empty word is everywhere
        {"Sheet Metal", "metal", true},
        {"M\xC3\x89TAL", "m\xC3\xa9tal", false},  // only ASCII letters fold: É is not é
        {"M\xC3\xa9TAL", "m\xC3\xa9tal", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::string(c.word));
        EXPECT_EQ(ContainsIgnoringCase(c.text, c.word), c.holds);
    }
}

}  // namespace
}  // namespace sortie::engine
