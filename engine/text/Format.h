#pragma once

// Number and composite formatting with the numeric format strings the game code is written against
// ("{0:0.0}", "F0", "N0", "P1", "D2", "00", "#", "0.##", "+0;-0;0"), culture-invariant:
// decimal point '.', group separator ',' every three digits, percent '%', "NaN", "Infinity", "-Infinity".
//
// Rounding is half-to-even on the exact binary value, everywhere: "0" of 2.5 is "2", of 3.5 is "4", of -2.5 is
// "-2"; "0.0" of 0.25 is "0.2" and of 0.35 (really 0.34999...) is "0.3". Integers are formatted from their exact
// 64-bit value, never through a double.
//
// Default text (empty pattern, "G" without precision, "R"):
//   integers  plain digits, "-" for negatives.
//   double    the shortest digits that read back to the same double; exponent form "dE+XX" / "dE-XX"
//             (at least two exponent digits) when the decimal exponent is < -4 or >= 15:
//             0.0001 -> "0.0001", 0.00001 -> "1E-05", 1e14 -> "100000000000000", 1e15 -> "1E+15".
//   float     the shortest digits that read back to the same float, exponent form when the exponent is < -4 or
//             >= 7: 0.1f -> "0.1", 1.0f/3 -> "0.33333334", 1e-5f -> "1E-05", 123456789.0f -> "1.2345679E+08".
//   bool      "True" / "False"; strings and char as they are (a pattern is ignored for them).
// Every other pattern formats a float's exact binary value, like a double's.
//
// Standard patterns: one letter (case-insensitive) and an optional precision 0..999.
//   C[n]  as N (default 2 decimals); no currency symbol: "-1,234.57".
//   D[n]  integers only: at least n digits, zero-padded: "D5" of -42 is "-00042".
//   E[n]  one digit, n decimals (default 6), exponent sign and at least three digits: "1.234560E+003".
//   F[n]  n decimals (default 2).
//   G[n]  n significant digits (default: the shortest form above); exponent form "E+XX" when the exponent is < -4
//         or >= n; trailing zeros dropped.
//   N[n]  as F with group separators (default 2).
//   P[n]  times 100, group separators, n decimals (default 2), then " %": 0.256 "P1" is "25.6 %".
//   R     the shortest round-trip form (as the default).
//   X[n]  integers only: hexadecimal, at least n digits; a negative value prints the two's complement of the type
//         it came in (int -1 is "FFFFFFFF", int64 -1 is "FFFFFFFFFFFFFFFF").
//   A lowercase e, g or x gives lowercase output ('e' exponent, hex digits).
//
// Custom patterns (anything else):
//   0      digit or zero: the leftmost 0 sets the minimum integer digits, the rightmost the minimum decimals.
//   #      digit if significant: "#" of 0 is "", "#.##" of 0.5 is ".5", "0.##" of 1 is "1".
//   .      the first one is the decimal point, more are ignored; shown only when a decimal is shown.
//   ,      between integer placeholders: group separators ("#,##0"); right after the last integer placeholder:
//          divides by 1000 each ("0,," of 1234567890 is "1235").
//   %  ‰   multiply by 100 / 1000 and print the sign where it stands.
//   E0 E+0 E-0 e0 e+0 e-0   exponent form; "+" always prints the exponent sign, otherwise only "-"; the count of
//          0s is the minimum exponent digits; the integer placeholders set the digits before the point.
//   \c 'text' "text"   literal characters; every other character is literal too.
//   ;      sections: "positive;negative;zero". With one section a negative value gets a leading "-". A negative
//          section gets no automatic "-". An empty negative section means "use the first one with a '-'".
//          A nonzero value that rounds to zero in its section is printed by the zero section, if there is one;
//          else, from the negative section, by the first section (no sign).
//   An automatic "-" goes before everything else ("(0)" of -5 is "-(5)"). Commas after the decimal point and
//   placeholders after the exponent are ignored; a pattern without placeholders prints its literals only.
//
// Negative zero: a negative floating value that rounds to zero keeps its sign, as does -0.0 itself:
// "0" of -0.4 is "-0", "F2" of -0.0 is "-0.00", the default text of -0.0 is "-0". Integers never print "-0".
// NaN and infinities print their names whatever the (valid) pattern.
//
// Errors throw std::invalid_argument with a message naming the fault and the offending text: an unknown standard
// letter, a precision above 999, D or X for a floating value, an unterminated quote or a trailing backslash in a
// custom pattern, and every fault of a composite string (see AppendComposite). The Append functions leave `out`
// unchanged when they throw.

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace sortie::engine {

// One value to format. Strings are held by view: a FormatArg lives for one formatting call, like the argument
// list of the call it is made for.
class FormatArg {
public:
    enum class Kind : std::uint8_t { Int, UInt, Double, Float, Bool, Char, Text };

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T v)
    noexcept : bits_(static_cast<std::uint8_t>(sizeof(T) * 8)) {
        if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Int;
            int_ = v;
        } else {
            kind_ = Kind::UInt;
            uint_ = v;
        }
    }
    FormatArg(double v) noexcept : kind_(Kind::Double), double_(v) {}
    FormatArg(float v) noexcept : kind_(Kind::Float), float_(v) {}
    FormatArg(bool v) noexcept : kind_(Kind::Bool), bool_(v) {}
    // A char is a character, as in the game's scripts; signed/unsigned char are small integers.
    FormatArg(char c) noexcept : kind_(Kind::Char), char_(c) {}
    FormatArg(std::string_view s) noexcept : kind_(Kind::Text), text_(s) {}
    FormatArg(const std::string& s) noexcept : kind_(Kind::Text), text_(s) {}
    FormatArg(const char* s) noexcept : kind_(Kind::Text), text_(s ? std::string_view(s) : std::string_view()) {}
    // A temporary string would dangle in the view.
    FormatArg(std::string&&) = delete;

    Kind kind() const noexcept { return kind_; }
    std::int64_t AsInt() const noexcept { return int_; }
    std::uint64_t AsUInt() const noexcept { return uint_; }
    double AsDouble() const noexcept { return double_; }
    float AsFloat() const noexcept { return float_; }
    bool AsBool() const noexcept { return bool_; }
    // Text of a Text or Char argument.
    std::string_view Text() const noexcept { return kind_ == Kind::Char ? std::string_view(&char_, 1) : text_; }
    // Width in bits of the integer type the value came in (for hexadecimal).
    int Bits() const noexcept { return bits_; }

private:
    Kind kind_;
    std::uint8_t bits_ = 64;
    union {
        std::int64_t int_ = 0;
        std::uint64_t uint_;
        double double_;
        float float_;
        bool bool_;
        char char_;
    };
    std::string_view text_;
};

namespace Format {

// Appends `value` formatted by `pattern` (empty: the default text).
void Append(std::string& out, const FormatArg& value, std::string_view pattern = {});
std::string ToString(const FormatArg& value, std::string_view pattern = {});

std::string Number(double v, std::string_view pattern = {});
std::string Number(float v, std::string_view pattern = {});
std::string Number(std::int64_t v, std::string_view pattern = {});
std::string Number(std::uint64_t v, std::string_view pattern = {});
std::string Number(int v, std::string_view pattern = {});
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) std::string Number(T v, std::string_view pattern = {}) {
    return ToString(FormatArg(v), pattern);
}

// Composite formatting: text with items "{index[,alignment][:pattern]}". "{{" and "}}" are literal braces (also
// inside a pattern). A positive alignment right-justifies the item in that many characters, a negative one
// left-justifies it; spaces are allowed after the index and around the alignment. An index beyond the arguments,
// a missing index or alignment, an unclosed item, a stray '{' inside an item or a lone '}' throws
// std::invalid_argument naming the fault, its offset and the composite text. Index and alignment are below 10^6.
void AppendComposite(std::string& out, std::string_view composite, std::span<const FormatArg> args);
std::string Composite(std::string_view composite, std::span<const FormatArg> args);

template <class... A>
std::string String(std::string_view composite, const A&... args) {
    const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
    return Composite(composite, list);
}

}  // namespace Format
}  // namespace sortie::engine
