/*
 * Checks that Utf8 counts and cuts text by character rather than by byte, malformed input
 * included. One test runs a table of strings through Length; the other cuts a single mixed string
 * with First and Last at zero, midway and past its end.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace sortie::engine {
namespace {

TEST(Utf8, CountsCharactersNotBytes) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t length;
    };
    // Each byte outside a whole sequence counts as one character: "ab\xE2\x86" gives a, b and two
    // strays, so 4.
    const Case cases[] = {
        {"empty", "", 0},
        {"plain", "Gear DOWN", 9},
        {"two-byte letters", "Fl\xC3\xBCgel", 6},                  // "Flügel"
        {"three-byte sign", "Flaps 20\xC2\xB0 \xE2\x86\x91", 11},  // "Flaps 20° ↑"
        {"four-byte symbol", "\xF0\x9F\x9B\xA9 up", 4},
        {"stray continuation byte",
         "a\x80"
         "b",
         3},
        {"lead byte cut at the end", "ab\xE2\x86", 4},
        {"overlong lead byte", "\xC0\xAF", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8::Length(c.text), c.length) << c.what;
}

TEST(Utf8, CutsNeverSplitACharacter) {
    const std::string text =
        "\xC3\xB0"
        "ab\xE2\x86\x91"
        "cd";  // "ðab↑cd"
    EXPECT_EQ(Utf8::First(text, 0), "");
    EXPECT_EQ(Utf8::First(text, 1), "\xC3\xB0");
    // Four characters here are 2 + 1 + 1 + 3 = 7 bytes.
    EXPECT_EQ(Utf8::First(text, 4),
              "\xC3\xB0"
              "ab\xE2\x86\x91");
    EXPECT_EQ(Utf8::First(text, 99), text);
    EXPECT_EQ(Utf8::Last(text, 0), "");
    EXPECT_EQ(Utf8::Last(text, 3),
              "\xE2\x86\x91"
              "cd");
    EXPECT_EQ(Utf8::Last(text, 6), text);
    EXPECT_EQ(Utf8::Last(text, 99), text);
    EXPECT_EQ(Utf8::First("ab\xE2\x86", 3), "ab\xE2");  // a cut lead byte is one character of its own
}

}  // namespace
}  // namespace sortie::engine
