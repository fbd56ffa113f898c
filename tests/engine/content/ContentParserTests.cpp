// The content reader's own quick path against the JSON library it stands in for: the same values, the same
// number types, and every text it cannot take left to the library with the library's message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/ContentParser.h"

namespace sortie::engine::test {
namespace {

constexpr std::size_t kDepth = 8;

// Equal values of equal types all the way down (the library's == takes 1 and 1.0 as one).
::testing::AssertionResult Same(const nlohmann::json& a, const nlohmann::json& b, const std::string& at = "/") {
    if (a.type() != b.type())
        return ::testing::AssertionFailure()
               << at << ": " << a.type_name() << " " << a.dump() << " against " << b.type_name() << " " << b.dump();
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key())
                return ::testing::AssertionFailure() << at << ": key " << ia.key() << " vs " << ib.key();
            if (auto r = Same(*ia, *ib, at + ia.key() + "/"); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
        for (std::size_t i = 0; i < a.size(); ++i)
            if (auto r = Same(a[i], b[i], at + std::to_string(i) + "/"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a.is_number_float()) {
        // Bit for bit: the same double, not merely a close one.
        const double x = a.get<double>(), y = b.get<double>();
        if (std::memcmp(&x, &y, sizeof x) != 0)
            return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
        return ::testing::AssertionSuccess();
    }
    if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
    return ::testing::AssertionSuccess();
}

// Read quickly, it must give exactly what the library gives.
void ExpectQuickAsLibrary(const std::string& text) {
    nlohmann::json quick, library;
    ASSERT_TRUE(ContentParser::ParseQuick(text, quick, kDepth)) << text;
    ASSERT_EQ(ContentParser::ParseByLibrary(text, library, kDepth), "") << text;
    EXPECT_TRUE(Same(quick, library)) << text;
}

TEST(ContentParserTest, QuickValuesAreTheLibrarys) {
    const char* const cases[] = {
        R"({"kind": "prefab", "object": {"name": "A", "children": [], "components": [{}]}})",
        R"([true, false, null, "", [], {}, [[]], [{}]])", " \t\r\n{ \"a\" : [ 1 , 2 ] , \"b\" : { } } \n",
        R"(["a\"b", "back\\slash", "sl\/ash", "\b\f\n\r\t", "tail\\"])",
        // Integers: unsigned without a sign, signed with one, a double past either end.
        R"([0, -0, 7, -7, 4294967296, 18446744073709551615, 18446744073709551616, -9223372036854775808,
            -9223372036854775809, 100000000000000000000000])",
        R"([0.0, -0.0, 1.5, -2.25e-3, 1E5, 1e+5, 2E-2, 0.1, 0.30000000000000004, 123456789.123456789,
            1.7976931348623157e308, 2.2250738585072014e-308, 1e-300, 9007199254740993, 9007199254740993.0])",
        // Either side of where the digits and the power of ten stop being exact doubles.
        R"([9007199254740992.0, 900719925474099.3, 9007199254740992.5, 1e22, 1e23, 123e-22, 123e-23, 0.1e-21,
            9007199254740992e22, 9007199254740992e23, 0.0000000000000000000001, 1.5e-0, -0e-5, -4.35e+021])",
        // Repeated comments are no error; the last one stays.
        R"({"//": "first", "a": 1, "//": ["second"], "//x": 2, "//x": 3})", R"("just a string")", "42",
        R"({"a": {"b": {"c": {"d": {"e": {"f": {"g": [1]}}}}}}})",  // 8 levels: at the limit
    };
    for (const char* text : cases)
        ExpectQuickAsLibrary(text);
}

TEST(ContentParserTest, QuickDoublesRoundAsTheLibrarys) {
    // Printed every way a designer or a script writes numbers, read back by both.
    std::mt19937_64 bits(20261229);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::string text = "[";
    for (int i = 0; i < 4000; ++i) {
        const double v = unit(bits) * std::pow(10.0, exponent(bits));
        static const char* const formats[] = {"%.17g", "%.6f", "%g", "%.12e", "%.3f"};
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, formats[i % 5], v);
        text += (i ? "," : "") + std::string(buffer);
    }
    text += "]";
    ExpectQuickAsLibrary(text);
}

TEST(ContentParserTest, WhatTheQuickPathCannotTakeIsTheLibrarys) {
    const std::string deep = R"({"a": {"b": {"c": {"d": {"e": {"f": {"g": {"h": {}}}}}}}}})";  // 9 levels
    const std::string cases[] = {
        R"({"a": 1, "a": 2})",               // a key given twice
        R"({"a": 1, "b": {"c": [1, 2,]}})",  // a trailing comma
        R"([01])",
        R"([1.])",
        R"([.5])",
        R"([-])",
        R"([1e])",
        R"([+1])",
        R"([1 2])",
        R"({"a" 1})",
        R"({a: 1})",
        R"({"a": tru})",
        R"([nul])",
        R"({"big": 1e400})",
        R"({"small": -1e400})",  // past a double: the library's overflow message
        "{} x",
        "",
        "   ",
        "[",
        R"({"a": "open)",
        "[\"tab\tinside\"]",                     // a raw control character
        R"(["\x"])",                             // no such escape
        R"(["\u00e9t\u00e9", "\ud83d\ude00"])",  // valid, but \u is the library's
        "[\"caf\xc3\xa9\"]",                     // valid UTF-8
        "[\"caf\xe9\"]",                         // invalid UTF-8
        "\xef\xbb\xbf{}",                        // a byte-order mark
        deep,
    };
    for (const std::string& text : cases) {
        nlohmann::json quick = "untouched";
        EXPECT_FALSE(ContentParser::ParseQuick(text, quick, kDepth)) << text;
        EXPECT_EQ(quick, "untouched") << text;
        nlohmann::json viaParse, library;
        const std::string message = ContentParser::Parse(text, viaParse, kDepth);
        EXPECT_EQ(message, ContentParser::ParseByLibrary(text, library, kDepth)) << text;
        if (message.empty()) {
            EXPECT_TRUE(Same(viaParse, library)) << text;
        }
    }
}

TEST(ContentParserTest, NestingPastItsOwnLimitIsTheLibrarysWhateverTheCallersLimit) {
    // A hundred thousand levels would overflow a recursive reader's stack; the library keeps its own.
    const std::string text = std::string(100000, '[') + std::string(100000, ']');
    nlohmann::json quick = "untouched", library;
    EXPECT_FALSE(ContentParser::ParseQuick(text, quick, std::size_t(-1)));
    EXPECT_EQ(quick, "untouched");
    nlohmann::json viaParse;
    EXPECT_EQ(ContentParser::Parse(text, viaParse, std::size_t(-1)), "");
    EXPECT_EQ(ContentParser::ParseByLibrary(text, library, std::size_t(-1)), "");
}

TEST(ContentParserTest, EveryContentDocumentReadsQuicklyAsTheLibraryReadsIt) {
    const char* folder = std::getenv("SORTIE_CONTENT");
    if (folder == nullptr || !std::filesystem::is_directory(folder)) GTEST_SKIP() << "no content folder";
    int documents = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json quick, library;
        const std::size_t depth = 256;
        const std::string& t = text.str();
        // Plain ASCII without \u escapes is what the quick path exists for.
        const bool plain = t.find("\\u") == std::string::npos &&
                           std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        const bool read = ContentParser::ParseQuick(t, quick, depth);
        EXPECT_EQ(read, plain) << entry.path();
        ASSERT_EQ(ContentParser::ParseByLibrary(t, library, depth), "") << entry.path();
        if (read) {
            EXPECT_TRUE(Same(quick, library)) << entry.path();
        }
        ++documents;
    }
    EXPECT_GT(documents, 0);
}

}  // namespace
}  // namespace sortie::engine::test
