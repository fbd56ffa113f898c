/*
 * Turns numbers, text and booleans into text by a pattern, and fills composite strings such as
 * "{0,8:F2}". A number becomes a Value; AppendQuick then prints the common fixed patterns by
 * integer arithmetic, and what it declines goes to AppendNumberGeneral. That route tells standard
 * patterns (a letter and digits) from custom ones, rounds into a Digits buffer and only then
 * places digits, so rounding happens once and in decimal. A malformed pattern throws
 * std::invalid_argument through Fail, and Append and AppendComposite cut the output back to its
 * old length before passing an exception on. The quick and general routes must give the same text,
 * so a change to rounding or signs in one has to be made in the other.
 */
#include "engine/text/Format.h"
#include "engine/text/FormatGeneral.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace sortie::engine {
namespace {

constexpr int kMaxPrecision = 999;
// Every double is exact with 1074 decimals; rounding further right changes nothing.
constexpr long long kMaxFraction = 1080;
// Rounding to the left of 10^400 leaves zero for every double.
constexpr long long kMinFraction = -400;
// A double has at most 767 significant decimal digits; later ones are zeros.
constexpr int kMaxSignificant = 800;
// Keeps exponent arithmetic far from overflow whatever a pattern stacks up ("%%%%...").
constexpr long long kMaxShift = 100000;
// From 10^15 on a double's default text uses an exponent: 1e14 prints all its digits, 1e15 prints
// as 1E+15.
constexpr int kDoubleExponentFrom = 15;
constexpr int kFloatExponentFrom = 7;
// Integers never switch to exponent form in their default text.
constexpr int kIntegerExponentFrom = 1 << 20;

// Quotes the whole pattern after the reason, for example: Format: unterminated quote in "0'x".
[[noreturn]] void Fail(std::string_view what, std::string_view text) {
    std::string message = "Format: ";
    message += what;
    message += " in \"";
    message += text;
    message += '"';
    throw std::invalid_argument(message);
}

// Plain comparisons, so neither the locale nor a negative char (a UTF-8 byte) matters, as either
// would with std::isdigit.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A number to print: magnitude and sign, kept apart so -0.0 keeps its sign.
struct Value {
    // Selects the fields that count: abs when true, magnitude and pattern when false. The sign is
    // in negative either way.
    bool floating = false;
    bool isFloat = false;  // shortest form as a float, not as a double
    bool negative = false;
    std::uint64_t magnitude = 0;  // integers
    std::uint64_t pattern = 0;    // integers: two's complement in `width` bits, for hex
    double abs = 0;               // floating
};

Value FromArg(const FormatArg& a) {
    Value v;
    switch (a.kind()) {
        case FormatArg::Kind::Int: {
            const std::int64_t i = a.AsInt();
            v.negative = i < 0;
            // Negating in unsigned arithmetic keeps the smallest int64 defined: its magnitude
            // comes out as 2^63, which no int64 could hold.
            v.magnitude = v.negative ? 0 - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i);
            v.pattern = static_cast<std::uint64_t>(i);
            // Drops the sign extension above the argument's own width, so -1 in 32 bits prints as
            // FFFFFFFF. A shift by 64 would be undefined, hence the test.
            if (a.Bits() < 64) v.pattern &= (std::uint64_t{1} << a.Bits()) - 1;
            break;
        }
        case FormatArg::Kind::UInt:
            v.magnitude = v.pattern = a.AsUInt();
            break;
        case FormatArg::Kind::Float:
        case FormatArg::Kind::Double: {
            const double d = a.kind() == FormatArg::Kind::Float ? double{a.AsFloat()} : a.AsDouble();
            v.floating = true;
            v.isFloat = a.kind() == FormatArg::Kind::Float;
            // signbit also sees the sign of -0.0, which a comparison with 0 would miss.
            v.negative = std::signbit(d);
            v.abs = std::fabs(d);
            break;
        }
        // Text, Char and Bool do not get this far: Append and ToStringGeneral deal with them
        // first.
        default:
            break;
    }
    return v;
}

bool IsZero(const Value& v) {
    return v.floating ? v.abs == 0 : v.magnitude == 0;
}

// Decimal digits of a magnitude: 0.d[0]d[1]...d[count-1] * 10^exp, without leading or trailing zeros
// (count == 0 is zero). The buffer also receives the raw std::to_chars text before it is compacted.
struct Digits {
    // Large enough for the longest fixed text: 309 integer digits of the largest double, a point
    // and kMaxFraction decimals make 1390 characters.
    char d[1536];
    // For 123.45 the digits are "12345" with exp 3; for 0.00012 they are "12" with exp -3.
    int count = 0;
    int exp = 0;

    bool Zero() const { return count == 0; }
    // Positions outside the stored digits read as '0', so callers may ask for any place. In
    // 123.45, Place(0) is At(2), the '3', and Place(-1) is At(3), the '4'.
    char At(long long i) const { return i >= 0 && i < count ? d[i] : '0'; }
    // The digit of weight 10^pos.
    char Place(long long pos) const { return At(exp - 1 - pos); }
    void SetZero() { count = exp = 0; }
    // Leaves exp alone, since trailing zeros do not move the point. RoundDigits relies on this
    // trimming to know that digits after a dropped one are not all zero.
    void TrimTrailing() {
        while (count > 0 && d[count - 1] == '0')
            --count;
    }
};

// "123.4500" / "0.00012" -> digits.
void ParseFixed(Digits& n, const char* end) {
    // Compacts within the same buffer: the write index never passes the reading pointer, because a
    // character is either copied or skipped.
    int w = 0;
    int intDigits = 0;
    bool point = false;
    for (const char* p = n.d; p < end; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        if (!point) ++intDigits;
        n.d[w++] = *p;
    }
    int lead = 0;
    while (lead < w && n.d[lead] == '0')
        ++lead;
    if (lead == w) return n.SetZero();
    std::memmove(n.d, n.d + lead, static_cast<std::size_t>(w - lead));
    n.count = w - lead;
    // For "0.00012", one digit stands before the point and four zeros lead, so exp is 1 - 4 = -3.
    // For "123.4500" it is 3 - 0 = 3.
    n.exp = intDigits - lead;
    n.TrimTrailing();
}

// "1.2345e+05" -> digits.
void ParseScientific(Digits& n, const char* end) {
    int w = 0;
    const char* p = n.d;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.') n.d[w++] = *p;
    }
    int e = 0;
    bool negative = false;
    if (p < end) ++p;  // 'e'
    // The sign is taken by hand because from_chars does not accept a '+'.
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    std::from_chars(p, end, e);
    if (w == 0 || n.d[0] == '0') return n.SetZero();
    n.count = w;
    // The text has one digit before the point while Digits has none, hence the + 1: "1.2345e+05"
    // becomes "12345" with exp 6.
    n.exp = (negative ? -e : e) + 1;
    n.TrimTrailing();
}

void FromInteger(Digits& n, std::uint64_t m) {
    if (m == 0) return n.SetZero();
    const auto r = std::to_chars(n.d, n.d + sizeof n.d, m);
    // exp is fixed before the zeros are trimmed, so 1200 becomes "12" with exp 4.
    n.count = n.exp = static_cast<int>(r.ptr - n.d);
    n.TrimTrailing();
}

// Keeps the first `keep` digits, half to even; `sticky` says the exact value goes on (nonzero) past the digits.
void RoundDigits(Digits& n, long long keep, bool sticky) {
    // With nothing stored past `keep`, any sticky remainder is less than half a unit and changes
    // nothing.
    if (n.Zero() || keep >= n.count) return;
    // Here the value is below a tenth of the rounding unit, so it goes to zero. A keep of 0 is
    // different: 0.6 of a unit still rounds up to one.
    if (keep < 0) return n.SetZero();
    const char dropped = n.d[keep];
    // Stored digits end in a nonzero one, so any digit after the dropped one puts the value above
    // a tie.
    const bool beyond = sticky || n.count > keep + 1;
    const bool lastOdd = keep > 0 && ((n.d[keep - 1] - '0') & 1) != 0;
    // An exact tie goes to the even neighbour: keeping one digit, 25 becomes 2 and 35 becomes 4,
    // while 251 becomes 3.
    const bool up = dropped > '5' || (dropped == '5' && (beyond || lastOdd));
    n.count = static_cast<int>(keep);
    if (up) {
        // Carries through the nines, which turn into zeros and fall off the end: 1996 kept to
        // three digits becomes "2" with exp 4. If all are nines, as in 996 kept to two, a new
        // leading 1 raises exp.
        int i = n.count - 1;
        while (i >= 0 && n.d[i] == '9')
            --i;
        if (i < 0) {
            n.d[0] = '1';
            n.count = 1;
            ++n.exp;
        } else {
            ++n.d[i];
            n.count = i + 1;
        }
    }
    n.TrimTrailing();
    // Zero has a single form, count and exp both 0, whichever way it arose.
    if (n.count == 0) n.exp = 0;
}

long long Clamp(long long x, long long lo, long long hi) {
    return std::min(std::max(x, lo), hi);
}

// Writes the text into n's own buffer and parses it in place, so whatever n held before is lost.
void ToChars(Digits& n, double v, std::chars_format f, int precision) {
    const auto r = std::to_chars(n.d, n.d + sizeof n.d, v, f, precision);
    // The buffer is sized for the clamped precisions; failing here is a bug, not bad input.
    if (r.ec != std::errc()) throw std::logic_error("Format: digit buffer too small");
    if (f == std::chars_format::fixed) {
        ParseFixed(n, r.ptr);
    } else {
        ParseScientific(n, r.ptr);
    }
}

// The digits of |v| * 10^shift rounded to `decimals` places.
void RoundFixed(const Value& v, long long decimals, long long shift, Digits& n) {
    // Rounds the unscaled value at the place that matters and moves the point afterwards, so no
    // floating multiplication adds an error. For 0.125 with one decimal as a percent, places is 1
    // + 2 = 3, the digits are "125", and exp goes from 0 to 2, giving 12.5.
    shift = Clamp(shift, -kMaxShift, kMaxShift);
    const long long places = Clamp(decimals + shift, kMinFraction, kMaxFraction);
    if (!v.floating) {
        FromInteger(n, v.magnitude);
        // n.exp is the number of integer digits, so exp + places digits survive. For 1500000 in
        // units of a million, places is -6, 7 - 6 = 1 digit is kept, and the tie goes to the even
        // 2.
        RoundDigits(n, n.exp + places, false);
    } else if (v.abs == 0) {
        n.SetZero();
    } else if (places >= 0) {
        ToChars(n, v.abs, std::chars_format::fixed, static_cast<int>(places));
    } else {
        // to_chars rounds only to the right of the point; take the exact integer part and round it ourselves,
        // remembering whether a fraction made a tie a little more than half.
        const double whole = std::floor(v.abs);
        ToChars(n, whole, std::chars_format::fixed, 0);
        RoundDigits(n, n.exp + places, whole != v.abs);
    }
    // Zero is skipped so that its exp stays 0.
    if (!n.Zero()) n.exp += static_cast<int>(shift);
}

// The digits of |v| rounded to `significant` digits (>= 1).
void RoundSignificant(const Value& v, long long significant, Digits& n) {
    if (!v.floating) {
        FromInteger(n, v.magnitude);
        RoundDigits(n, significant, false);
    } else if (v.abs == 0) {
        n.SetZero();
    } else {
        const int digits = static_cast<int>(Clamp(significant, 1, kMaxSignificant));
        // Scientific text has one digit before the point, so the precision is one less than the
        // significant digits.
        ToChars(n, v.abs, std::chars_format::scientific, digits - 1);
    }
}

void Shortest(const Value& v, Digits& n) {
    if (!v.floating) return FromInteger(n, v.magnitude);
    if (v.abs == 0) return n.SetZero();
    // A float needs its own to_chars overload: 0.1f gives 0.1, but as a double it would give
    // 0.10000000149011612. The cast back loses nothing, as abs came from a float.
    const auto r = v.isFloat
                       ? std::to_chars(n.d, n.d + sizeof n.d, static_cast<float>(v.abs), std::chars_format::scientific)
                       : std::to_chars(n.d, n.d + sizeof n.d, v.abs, std::chars_format::scientific);
    ParseScientific(n, r.ptr);
}

// Pads with zeros on the left up to minDigits, so 7 with 3 gives 007; longer numbers are never
// cut.
void AppendUnsigned(std::string& out, unsigned long long x, int minDigits) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    const int len = static_cast<int>(r.ptr - buf);
    if (minDigits > len) out.append(static_cast<std::size_t>(minDigits - len), '0');
    out.append(buf, r.ptr);
}

void AppendExponent(std::string& out, char letter, long long e, bool plus, int minDigits) {
    out += letter;
    if (e < 0) {
        out += '-';
    } else if (plus) {
        out += '+';
    }
    // Negating e cannot overflow, because the shifts and digit exponents it is built from stay far
    // inside the range of long long.
    AppendUnsigned(out, static_cast<unsigned long long>(e < 0 ? -e : e), minDigits);
}

// Integer part (at least "0"), then `decimals` decimals.
void AppendFixed(std::string& out, const Digits& n, int decimals, bool grouping) {
    // The digits must already be rounded to `decimals`, since any beyond that would simply be cut
    // off here.
    const int intLen = n.Zero() ? 0 : std::max(n.exp, 0);
    if (intLen == 0) out += '0';
    for (int pos = intLen - 1; pos >= 0; --pos) {
        out += n.Place(pos);
        // A comma follows each digit whose place is a positive multiple of three: 1234567 gets one
        // after places 6 and 3, and none at the end.
        if (grouping && pos > 0 && pos % 3 == 0) out += ',';
    }
    if (decimals > 0) out += '.';
    for (int j = 1; j <= decimals; ++j)
        out += n.Place(-j);
}

// Plain digits, or "d.dddE+XX" when the decimal exponent is < -4 or >= exponentFrom.
void AppendGeneral(std::string& out, const Digits& n, bool negative, int exponentFrom, char letter) {
    if (negative) out += '-';
    if (n.Zero()) {
        out += '0';
        return;
    }
    // The exponent as written with one digit before the point, one less than exp.
    const int e10 = n.exp - 1;
    if (e10 < -4 || e10 >= exponentFrom) {
        out += n.d[0];
        if (n.count > 1) {
            out += '.';
            out.append(n.d + 1, n.d + n.count);
        }
        AppendExponent(out, letter, e10, true, 2);
    } else if (n.exp <= 0) {
        out += "0.";
        // For 0.0001 the digit is "1" with exp -3, so three zeros follow the point. e10 is -4
        // there, the last value printed plainly; 0.00001 becomes 1E-05.
        out.append(static_cast<std::size_t>(-n.exp), '0');
        out.append(n.d, n.d + n.count);
    } else {
        // At supplies the trimmed zeros, so "12" with exp 4 prints as 1200.
        for (int i = 0; i < n.exp; ++i)
            out += n.At(i);
        if (n.count > n.exp) {
            out += '.';
            out.append(n.d + n.exp, n.d + n.count);
        }
    }
}

// Handles infinities and NaN before any digits are made. The pattern's precision and literal text
// play no part, and a NaN prints without its sign.
bool AppendNonFinite(std::string& out, const Value& v) {
    if (!v.floating || std::isfinite(v.abs)) return false;
    if (std::isnan(v.abs)) {
        out += "NaN";
    } else {
        out += v.negative ? "-Infinity" : "Infinity";
    }
    return true;
}

// A letter and up to three digits; anything else is a custom pattern.
bool ParseStandard(std::string_view pattern, char& letter, int& precision) {
    // An empty pattern means G without a precision; -1 stands for "no precision given", which
    // differs from 0 in several formats.
    if (pattern.empty()) {
        letter = 'G';
        precision = -1;
        return true;
    }
    const char c = Upper(pattern[0]);
    if (c < 'A' || c > 'Z') return false;
    // One character other than a digit makes the pattern custom: "E2" is standard, "E+00" is not.
    if (!std::all_of(pattern.begin() + 1, pattern.end(), IsDigit)) return false;
    // Keeps the case as written, because it decides the case of hex digits and of the exponent
    // letter.
    letter = pattern[0];
    precision = -1;
    if (pattern.size() > 1) {
        precision = 0;
        for (const char c : pattern.substr(1)) {
            precision = precision * 10 + (c - '0');
            // Tested after each digit, so a long run of digits is refused before the int can
            // overflow.
            if (precision > kMaxPrecision) Fail("precision above 999", pattern);
        }
    }
    return true;
}

void AppendStandard(std::string& out, const Value& v, char letter, int precision, std::string_view pattern) {
    const char up = Upper(letter);
    // Both pattern checks come before the non-finite test, so a wrong format throws even for a
    // NaN.
    if ((up == 'D' || up == 'X') && v.floating) Fail("integer format used for a floating value", pattern);
    if (std::string_view("CDEFGNPRX").find(up) == std::string_view::npos) Fail("unknown standard format", pattern);
    if (AppendNonFinite(out, v)) return;

    Digits n;
    switch (up) {
        case 'C':
        case 'N':
        case 'F': {
            const int decimals = precision < 0 ? 2 : precision;
            // C prints exactly as N does, without a currency symbol.
            RoundFixed(v, decimals, 0, n);
            // The sign comes from the value, not from the rounded digits, so -0.001 with F2 prints
            // -0.00. AppendQuick does the same.
            if (v.negative) out += '-';
            AppendFixed(out, n, decimals, up != 'F');
            return;
        }
        case 'P': {
            const int decimals = precision < 0 ? 2 : precision;
            RoundFixed(v, decimals, 2, n);
            if (v.negative) out += '-';
            AppendFixed(out, n, decimals, true);
            out += " %";
            return;
        }
        case 'D':
            if (v.negative) out += '-';
            // For D the precision is a minimum digit count, not decimals: 7 with D3 prints 007.
            AppendUnsigned(out, v.magnitude, std::max(precision, 1));
            return;
        case 'X': {
            char buf[20];
            // Uses the two's complement pattern, so a negative value gets no minus sign. to_chars
            // writes lower-case letters, which the loop below raises for an 'X'.
            const auto r = std::to_chars(buf, buf + sizeof buf, v.pattern, 16);
            const int len = static_cast<int>(r.ptr - buf);
            if (precision > len) out.append(static_cast<std::size_t>(precision - len), '0');
            for (const char* p = buf; p < r.ptr; ++p)
                out += letter == 'X' ? Upper(*p) : *p;
            return;
        }
        case 'E': {
            const int decimals = precision < 0 ? 6 : precision;
            // One digit stands before the point, so E2 needs three: 1234.5 prints 1.23E+003.
            RoundSignificant(v, decimals + 1, n);
            if (v.negative) out += '-';
            out += n.At(0);
            if (decimals > 0) out += '.';
            for (int i = 1; i <= decimals; ++i)
                out += n.At(i);
            // Zero has exp 0, which would give an exponent of -1, so it is set to 0 by hand.
            AppendExponent(out, letter, n.Zero() ? 0 : n.exp - 1, true, 3);
            return;
        }
        default:  // G, R
            break;
    }
    const char e = letter == 'g' ? 'e' : 'E';
    // With a precision, the digit count is also the limit for plain notation: 1234 with G2 rounds
    // to "12", and since its exponent 3 is not below 2 it prints 1.2E+03.
    if (up == 'G' && precision > 0) {
        RoundSignificant(v, precision, n);
        AppendGeneral(out, n, v.negative, precision, e);
        return;
    }
    // Reached by G without a precision, by G0, and by R, whose digits are ignored.
    Shortest(v, n);
    const int from = !v.floating ? kIntegerExponentFrom : v.isFloat ? kFloatExponentFrom : kDoubleExponentFrom;
    AppendGeneral(out, n, v.negative, from, e);
}

// ---- custom patterns ----

enum class Tok { Zero, Hash, Point, Comma, Percent, Permille, Exponent, Literal, Section, End };

struct Token {
    Tok kind = Tok::End;
    std::string_view text;  // literal text, or the whole exponent token ("E+00")
};

constexpr std::string_view kPermille = "\xE2\x80\xB0";  // U+2030 in UTF-8

// Reads the token at i in s and moves i past it. Analyse, EmitSection and the section split all go
// through here, so they agree on what is quoted or escaped; `pattern` serves only for error
// messages.
Token NextToken(std::string_view s, std::size_t& i, std::string_view pattern) {
    if (i >= s.size()) return {};
    const std::size_t start = i;
    const char c = s[i++];
    switch (c) {
        case '0':
            return {Tok::Zero, {}};
        case '#':
            return {Tok::Hash, {}};
        case '.':
            return {Tok::Point, {}};
        case ',':
            return {Tok::Comma, {}};
        case '%':
            return {Tok::Percent, {}};
        case ';':
            return {Tok::Section, {}};
        case '\\':
            if (i >= s.size()) Fail("pattern ends with an escape character", pattern);
            ++i;
            // Takes one byte. A longer UTF-8 character still comes out whole, because its
            // remaining bytes follow as literals.
            return {Tok::Literal, s.substr(start + 1, 1)};
        case '\'':
        case '"': {
            // Only the same kind of quote closes the text, so each kind can enclose the other; a
            // backslash has no meaning inside.
            const std::size_t close = s.find(c, i);
            if (close == std::string_view::npos) Fail("unterminated quote", pattern);
            i = close + 1;
            return {Tok::Literal, s.substr(start + 1, close - start - 1)};
        }
        case 'E':
        case 'e': {
            std::size_t j = i;
            if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
            // An 'E' begins an exponent only when a '0' follows, directly or after a sign.
            // Otherwise it is a literal, and the sign is read again as its own token.
            if (j < s.size() && s[j] == '0') {
                while (j < s.size() && s[j] == '0')
                    ++j;
                i = j;
                return {Tok::Exponent, s.substr(start, j - start)};
            }
            return {Tok::Literal, s.substr(start, 1)};
        }
        default:
            if (s.substr(start, kPermille.size()) == kPermille) {
                i = start + kPermille.size();
                return {Tok::Permille, {}};
            }
            return {Tok::Literal, s.substr(start, 1)};
    }
}

// What one section asks for, from a first pass over it.
struct Layout {
    int intCount = 0;    // integer placeholders
    int firstZero = -1;  // index of the leftmost integer '0'
    int fracCount = 0;   // decimal placeholders
    int minFrac = 0;     // decimals up to the rightmost '0'
    bool grouping = false;
    bool scientific = false;
    long long shift = 0;  // power of ten from %, ‰ and scaling commas
};

// First pass: counts what the digits need before any can be placed. "#,##0.00" gives intCount 4,
// firstZero 3, fracCount 2, minFrac 2 and grouping on.
Layout Analyse(std::string_view section, std::string_view pattern) {
    Layout l;
    bool point = false;
    bool exponent = false;
    long long commas = 0;  // commas since the last integer placeholder
    std::size_t i = 0;
    for (Token t = NextToken(section, i, pattern); t.kind != Tok::End; t = NextToken(section, i, pattern)) {
        switch (t.kind) {
            case Tok::Zero:
            case Tok::Hash:
                // Placeholders after the exponent hold no digits, and EmitSection skips them as
                // well.
                if (exponent) break;
                if (point) {
                    ++l.fracCount;
                    if (t.kind == Tok::Zero) l.minFrac = l.fracCount;
                } else {
                    // A comma means grouping once another integer placeholder follows it; commas
                    // with none after them scale the number instead.
                    if (commas > 0) l.grouping = true;
                    commas = 0;
                    if (t.kind == Tok::Zero && l.firstZero < 0) l.firstZero = l.intCount;
                    ++l.intCount;
                }
                break;
            case Tok::Comma:
                // Commas before the first placeholder or after the point have no effect.
                if (!point && !exponent && l.intCount > 0) ++commas;
                break;
            case Tok::Point:
                if (point || exponent) break;
                point = true;
                // Each comma just before the point divides by a thousand: "0,.0" gives a shift of
                // -3, so 1234 prints 1.2.
                l.shift -= 3 * commas;
                commas = 0;
                break;
            case Tok::Percent:
                l.shift += 2;
                break;
            case Tok::Permille:
                l.shift += 3;
                break;
            case Tok::Exponent:
                if (exponent) break;
                exponent = l.scientific = true;
                l.shift -= 3 * commas;
                commas = 0;
                break;
            default:
                break;
        }
    }
    // Picks up commas at the end of the integer part, as in "0,,". The point and exponent cases
    // reset the count, so none is applied twice.
    l.shift -= 3 * commas;
    return l;
}

// Rounds for the layout; `n` becomes the digits to place (the mantissa in exponent form).
void RoundForLayout(const Value& v, const Layout& l, Digits& n, long long& exponent) {
    exponent = 0;
    if (!l.scientific) {
        RoundFixed(v, l.fracCount, l.shift, n);
        return;
    }
    // All placeholders together set the number of significant digits. For 12345 with "00.0E+0"
    // that is three: the digits are "123" with exp 5, the exponent becomes 5 - 2 = 3, exp is set
    // to 2, and 12.3E+3 results.
    RoundSignificant(v, std::max(1, l.intCount + l.fracCount), n);
    // Zero keeps exponent 0 and its empty digits.
    if (n.Zero()) return;
    exponent = static_cast<long long>(n.exp) + Clamp(l.shift, -kMaxShift, kMaxShift) - l.intCount;
    n.exp = l.intCount;
}

// Second pass over the same tokens, now writing. Its rules for points, exponents and ignored
// placeholders must match those in Analyse, or the places computed from the layout would be wrong.
void EmitSection(std::string& out, std::string_view section, std::string_view pattern, const Layout& l, const Digits& n,
                 long long exponent, bool minus) {
    if (minus) out += '-';
    const int intLen = n.Zero() ? 0 : std::max(n.exp, 0);
    const int sigFrac = n.Zero() ? 0 : std::max(0, n.count - n.exp);
    // Shows decimals up to the last '0' at least, and beyond it only as far as there are digits:
    // with "0.0##", 1.5 shows one decimal and 1.25 shows two.
    const int fracShown = std::max(l.minFrac, std::min(sigFrac, l.fracCount));
    // Every integer place from the leftmost '0' down is printed, so "#00" gives at least two
    // digits.
    const int minInt = l.firstZero < 0 ? 0 : l.intCount - l.firstZero;
    auto integerDigit = [&](int pos) {
        out += n.Place(pos);
        if (l.grouping && pos > 0 && pos % 3 == 0) out += ',';
    };

    int intIndex = 0;
    int fracIndex = 0;
    bool point = false;
    bool exponentDone = false;
    std::size_t i = 0;
    for (Token t = NextToken(section, i, pattern); t.kind != Tok::End; t = NextToken(section, i, pattern)) {
        switch (t.kind) {
            case Tok::Zero:
            case Tok::Hash: {
                if (exponentDone) break;
                if (point) {
                    const int j = fracIndex++;
                    if (j < fracShown) out += n.Place(-(j + 1));
                    break;
                }
                const int p = intIndex++;
                // The power of ten this placeholder stands for, counted down to 0 at the last
                // integer one.
                const int pos = l.intCount - 1 - p;
                // Digits beyond the placeholders all go at the first one.
                if (p == 0) {
                    // For 12345 with "00", the first placeholder has place 1, so places 4 to 2 are
                    // written here and the digit of place 1 just after.
                    for (int q = intLen - 1; q > pos; --q)
                        integerDigit(q);
                }
                // A '#' above the number's highest digit prints nothing, while places covered by
                // minInt get a zero.
                if (pos < intLen || pos < minInt) integerDigit(pos);
                break;
            }
            case Tok::Point:
                if (point || exponentDone) break;
                point = true;
                // With no integer placeholder the integer digits still print, before the point.
                if (l.intCount == 0) {
                    for (int q = intLen - 1; q >= 0; --q)
                        integerDigit(q);
                }
                // The point disappears along with its decimals, so 3 with "0.##" prints as 3.
                if (fracShown > 0) out += '.';
                break;
            case Tok::Percent:
                out += '%';
                break;
            case Tok::Permille:
                out += kPermille;
                break;
            case Tok::Exponent:
                // A section has one exponent; any later exponent token is copied as plain text.
                if (exponentDone) {
                    out += t.text;
                    break;
                }
                exponentDone = true;
                {
                    const bool plus = t.text.size() > 1 && t.text[1] == '+';
                    const bool sign = t.text.size() > 1 && (t.text[1] == '+' || t.text[1] == '-');
                    // The zeros of the token set the minimum digits: "E+00" has four characters,
                    // less two for letter and sign, which leaves two.
                    const int digits = static_cast<int>(t.text.size()) - (sign ? 2 : 1);
                    AppendExponent(out, t.text[0], exponent, plus, digits);
                }
                break;
            case Tok::Literal:
                out += t.text;
                break;
            default:  // commas print through the grouping
                break;
        }
    }
}

void AppendCustom(std::string& out, const Value& v, std::string_view pattern) {
    if (AppendNonFinite(out, v)) return;

    std::string_view sections[3];
    int count = 0;
    {
        // Splits by tokens instead of searching for ';', so a quoted or escaped semicolon stays
        // inside its section.
        std::size_t start = 0;
        std::size_t i = 0;
        for (;;) {
            const std::size_t at = i;
            const Token t = NextToken(pattern, i, pattern);
            if (t.kind != Tok::Section && t.kind != Tok::End) continue;
            sections[count++] = pattern.substr(start, at - start);
            // Stops after three sections, so anything past a third ';' is never read.
            if (t.kind == Tok::End || count == 3) break;
            start = i;
        }
    }
    // An empty section counts as absent, and the value falls back to the first one.
    const bool hasZero = count >= 3 && !sections[2].empty();
    const bool hasNegative = count >= 2 && !sections[1].empty();

    int section = 0;
    bool minus = false;
    const bool zero = IsZero(v);
    if (zero) {
        section = hasZero ? 2 : 0;
        minus = v.negative && !hasZero && !hasNegative;
    } else if (v.negative) {
        section = hasNegative ? 1 : 0;
        // A section for negatives supplies its own sign or brackets; only the first section gets
        // an automatic minus.
        minus = !hasNegative;
    }

    Layout layout = Analyse(sections[section], pattern);
    Digits n;
    long long exponent = 0;
    RoundForLayout(v, layout, n, exponent);
    // A nonzero value that rounds to zero may change section: -0.001 with "0.00;(0.00)" prints
    // 0.00, not (0.00). With a single section it stays and keeps its minus. The digits need no
    // second rounding, as they are already zero.
    if (n.Zero() && !zero && (hasZero || section == 1)) {
        section = hasZero ? 2 : 0;
        minus = false;
        layout = Analyse(sections[section], pattern);
        exponent = 0;
    }
    EmitSection(out, sections[section], pattern, layout, n, exponent, minus);
}

// ---- the common fixed patterns ----
//
// "0", "00", "0.0", "0.00", ... and F, N, C, P with one precision digit or none, for values of magnitude below
// kQuickLimit, take this shortcut: the value scaled to its last decimal is rounded half to even from its exact
// binary value in integer arithmetic and printed directly, without the digit buffer and the pattern walk. The text
// is the general routine's to the byte; everything else (other patterns, larger values, errors) goes the general
// way.

constexpr int kQuickPlaces = 11;     // decimals, plus 2 for a percent
constexpr double kQuickLimit = 1e7;  // |v| * 10^11 stays below 2^63
constexpr std::uint64_t kPow10[] = {1,       10,       100,       1000,       10000,       100000,
                                    1000000, 10000000, 100000000, 1000000000, 10000000000, 100000000000};
static_assert(sizeof kPow10 / sizeof kPow10[0] == kQuickPlaces + 1);

struct QuickPlan {
    int decimals = 0;
    int places = 0;  // decimals, plus 2 for a percent
    int minInt = 1;  // integer digits at least (zero-padded)
    bool grouping = false;
    bool percent = false;
};

// Fills the plan if the pattern is one the shortcut covers. On false the plan may be half filled
// and must not be used.
bool PlanQuick(std::string_view p, QuickPlan& plan) {
    if (p.empty()) return false;
    const char up = Upper(p[0]);
    if (up == 'F' || up == 'N' || up == 'C' || up == 'P') {
        int precision = 2;
        // Only one precision digit is taken here, so F10 goes the general way.
        if (p.size() == 2 && IsDigit(p[1])) {
            precision = p[1] - '0';
        } else if (p.size() != 1) {
            return false;
        }
        plan.decimals = precision;
        plan.percent = up == 'P';
        plan.places = precision + (plan.percent ? 2 : 0);
        plan.grouping = up != 'F';
        return plan.places <= kQuickPlaces;
    }
    // Custom: zeros, then optionally a point and more zeros.
    constexpr std::size_t kMaxIntZeros = 24;
    std::size_t i = 0;
    while (i < p.size() && p[i] == '0')
        ++i;
    if (i == 0 || i > kMaxIntZeros) return false;
    plan.minInt = static_cast<int>(i);
    if (i < p.size()) {
        if (p[i] != '.') return false;
        const std::size_t first = ++i;
        while (i < p.size() && p[i] == '0')
            ++i;
        // Refuses "0." and anything after the decimal zeros, such as '#', a literal or a second
        // section; the general routine handles those.
        if (i != p.size() || i == first) return false;
        plan.decimals = static_cast<int>(i - first);
    }
    plan.places = plan.decimals;
    return plan.places <= kQuickPlaces;
}

// round(a * 10^places), half to even on the exact value of a (finite, 0 <= a < kQuickLimit).
std::uint64_t ScaledRounded(double a, int places) {
    if (a == 0) return 0;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    // The sign bit is clear because a is not negative, so the shift leaves only the exponent
    // field.
    const int biased = static_cast<int>(bits >> 52);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int e = -1074;
    if (biased != 0) {
        // Normal numbers have an implied top bit, which is added back so that the value equals m *
        // 2^e exactly; subnormals keep e at -1074.
        m |= std::uint64_t{1} << 52;
        e = biased - 1075;
    }
    const std::uint64_t scale = kPow10[places];
    if (e >= 0) return (m << e) * scale;  // not below the limit, kept for completeness
    // a * 10^places = m * scale / 2^k, with m * scale below 2^90.
    const unsigned __int128 x = static_cast<unsigned __int128>(m) * scale;
    const int k = -e;
    if (k > 91) return 0;  // x < 2^90 < half of 2^k: rounds down to zero
    std::uint64_t q = static_cast<std::uint64_t>(x >> k);
    const unsigned __int128 rest = x & ((static_cast<unsigned __int128>(1) << k) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (k - 1);
    // Compares the exact remainder with half a unit. For 0.125 at two places, 12.5 is a tie and q
    // stays at the even 12; a plain multiplication in double could hide such a case.
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    return q;
}

// Returns false before touching out, so AppendNumber can hand the same string to the general
// routine.
bool AppendQuick(std::string& out, const Value& v, std::string_view pattern) {
    if (v.floating ? !(v.abs < kQuickLimit) : v.magnitude >= static_cast<std::uint64_t>(kQuickLimit))
        return false;  // NaN fails the comparison too
    QuickPlan plan;
    if (!PlanQuick(pattern, plan)) return false;
    // An integer below 10^7 times at most 10^11 stays below 2^63, so the product cannot wrap.
    const std::uint64_t q = v.floating ? ScaledRounded(v.abs, plan.places) : v.magnitude * kPow10[plan.places];
    // Built from decimals, not places, so a percent arrives already multiplied by 100: 0.256 with
    // P1 gives q = 256, which splits by 10 into 25 and 6 and prints 25.6 %.
    const std::uint64_t unit = kPow10[plan.decimals];
    char integer[24];
    const auto r = std::to_chars(integer, integer + sizeof integer, q / unit);
    // A zero integer part prints through the padding.
    const int intLen = q / unit == 0 ? 0 : static_cast<int>(r.ptr - integer);
    const int width = std::max(intLen, plan.minInt);

    // The longest custom result, a sign, 24 padded digits, a point and 11 decimals, takes 37
    // characters; grouped ones are shorter.
    char text[96];
    char* t = text;
    if (v.negative) *t++ = '-';
    for (int pos = width - 1; pos >= 0; --pos) {
        *t++ = pos < intLen ? integer[intLen - 1 - pos] : '0';
        if (plan.grouping && pos > 0 && pos % 3 == 0) *t++ = ',';
    }
    if (plan.decimals > 0) {
        *t++ = '.';
        std::uint64_t f = q % unit;
        // Fills the decimals from the right so that leading zeros appear: a remainder of 5 with
        // two decimals becomes 05.
        for (int j = plan.decimals - 1; j >= 0; --j) {
            t[j] = static_cast<char>('0' + f % 10);
            f /= 10;
        }
        t += plan.decimals;
    }
    if (plan.percent) {
        *t++ = ' ';
        *t++ = '%';
    }
    out.append(text, t);
    return true;
}

void AppendNumberGeneral(std::string& out, const Value& v, std::string_view pattern) {
    char letter = 'G';
    int precision = -1;
    if (ParseStandard(pattern, letter, precision)) {
        AppendStandard(out, v, letter, precision, pattern);
    } else {
        AppendCustom(out, v, pattern);
    }
}

void AppendNumber(std::string& out, const Value& v, std::string_view pattern) {
    if (!AppendQuick(out, v, pattern)) AppendNumberGeneral(out, v, pattern);
}

// ---- composite strings ----

constexpr std::size_t kMaxItemNumber = 1000000;

// Counts every byte that is not a UTF-8 continuation byte, so a two-byte letter takes one column
// of the alignment width.
std::size_t CodePoints(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

[[noreturn]] void BadComposite(std::string_view what, std::size_t offset, std::string_view composite) {
    std::string message(what);
    message += " at offset ";
    message += std::to_string(offset);
    Fail(message, composite);
}

// Copies plain text and formats each item into out as it meets it, so out may already hold earlier
// items when a later one throws; AppendComposite undoes that.
void ParseComposite(std::string& out, std::string_view f, std::span<const FormatArg> args) {
    const std::size_t n = f.size();
    std::size_t i = 0;
    auto skipSpaces = [&] {
        while (i < n && f[i] == ' ')
            ++i;
    };
    auto number = [&](std::string_view what, std::size_t item) {
        if (i >= n || !IsDigit(f[i])) BadComposite(what, item, f);
        std::size_t x = 0;
        while (i < n && IsDigit(f[i])) {
            x = x * 10 + static_cast<std::size_t>(f[i++] - '0');
            // Tested after each digit, so x cannot overflow however many digits follow.
            if (x >= kMaxItemNumber) BadComposite("number too large in format item", item, f);
        }
        return x;
    };

    // Declared outside the loop because `pattern` may view it until Append has run; it also reuses
    // its storage between items.
    std::string unescaped;
    while (i < n) {
        const char c = f[i];
        if (c == '}') {
            if (i + 1 < n && f[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            BadComposite("unmatched '}'", i, f);
        }
        if (c != '{') {
            const std::size_t next = std::min(f.find_first_of("{}", i), n);
            out.append(f.substr(i, next - i));
            i = next;
            continue;
        }
        if (i + 1 < n && f[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }

        const std::size_t item = i++;
        // The index must follow the brace directly; spaces are accepted only after it and around
        // the alignment.
        const std::size_t index = number("expected an argument index", item);
        skipSpaces();
        std::size_t width = 0;
        bool left = false;
        if (i < n && f[i] == ',') {
            ++i;
            skipSpaces();
            if (i < n && f[i] == '-') {
                left = true;
                ++i;
            }
            width = number("expected an alignment", item);
            skipSpaces();
        }
        std::string_view pattern;
        if (i < n && f[i] == ':') {
            const std::size_t start = ++i;
            bool escaped = false;
            for (;;) {
                if (i >= n) BadComposite("unclosed format item", item, f);
                if (f[i] == '{' || f[i] == '}') {
                    // A doubled brace is taken as an escape even at the end of an item: "{0:0}}}"
                    // has the pattern "0}" and is closed by the last brace.
                    if (i + 1 < n && f[i + 1] == f[i]) {
                        escaped = true;
                        i += 2;
                        continue;
                    }
                    if (f[i] == '{') BadComposite("'{' inside a format item", i, f);
                    break;
                }
                ++i;
            }
            pattern = f.substr(start, i - start);
            if (escaped) {
                unescaped.clear();
                for (std::size_t k = 0; k < pattern.size(); ++k) {
                    unescaped += pattern[k];
                    // Keeps the first brace of each pair and steps over the second; the scan above
                    // has made sure that braces here come in pairs.
                    if (pattern[k] == '{' || pattern[k] == '}') ++k;
                }
                pattern = unescaped;
            }
        }
        if (i >= n || f[i] != '}') BadComposite("unclosed format item", item, f);
        ++i;
        // Checked once the item has parsed, so a syntax error in it is reported before a missing
        // argument.
        if (index >= args.size()) {
            BadComposite("argument index " + std::to_string(index) + " out of range (" + std::to_string(args.size()) +
                             " arguments)",
                         item, f);
        }

        const std::size_t at = out.size();
        Format::Append(out, args[index], pattern);
        // Measures the text just written in out, so padding needs no temporary string. With
        // "{0,6}" and 12, four spaces are inserted at `at`; a negative width puts them at the end.
        const std::size_t length = CodePoints(std::string_view(out).substr(at));
        if (width > length) {
            if (left) {
                out.append(width - length, ' ');
            } else {
                out.insert(at, width - length, ' ');
            }
        }
    }
}

}  // namespace

namespace Format {

// Text, characters and booleans ignore the pattern, so even a malformed one does not throw for
// them.
void Append(std::string& out, const FormatArg& value, std::string_view pattern) {
    switch (value.kind()) {
        case FormatArg::Kind::Text:
        case FormatArg::Kind::Char:
            out += value.Text();
            return;
        case FormatArg::Kind::Bool:
            out += value.AsBool() ? "True" : "False";
            return;
        default:
            break;
    }
    const std::size_t size = out.size();
    try {
        AppendNumber(out, FromArg(value), pattern);
    } catch (...) {
        // Drops what was written before the exception, such as a minus sign or literal text, so
        // out ends as it began.
        out.resize(size);
        throw;
    }
}

std::string ToString(const FormatArg& value, std::string_view pattern) {
    std::string s;
    Append(s, value, pattern);
    return s;
}

// Goes around AppendQuick for numbers; the result must equal that of ToString for the same value
// and pattern.
std::string ToStringGeneral(const FormatArg& value, std::string_view pattern) {
    switch (value.kind()) {
        case FormatArg::Kind::Text:
        case FormatArg::Kind::Char:
        case FormatArg::Kind::Bool:
            return ToString(value, pattern);
        default:
            break;
    }
    std::string s;
    AppendNumberGeneral(s, FromArg(value), pattern);
    return s;
}

std::string Number(double v, std::string_view pattern) {
    return ToString(FormatArg(v), pattern);
}
// Hands the float on as a float, not widened to double, because the default text depends on the
// type: its digits are the shortest for a float, and exponents start at 10^7.
std::string Number(float v, std::string_view pattern) {
    return ToString(FormatArg(v), pattern);
}
std::string Number(std::int64_t v, std::string_view pattern) {
    return ToString(FormatArg(v), pattern);
}
std::string Number(std::uint64_t v, std::string_view pattern) {
    return ToString(FormatArg(v), pattern);
}
std::string Number(int v, std::string_view pattern) {
    return ToString(FormatArg(v), pattern);
}

// Either the whole composite is appended or nothing: an error in a late item also removes the text
// of the earlier ones.
void AppendComposite(std::string& out, std::string_view composite, std::span<const FormatArg> args) {
    const std::size_t size = out.size();
    try {
        ParseComposite(out, composite, args);
    } catch (...) {
        out.resize(size);
        throw;
    }
}

std::string Composite(std::string_view composite, std::span<const FormatArg> args) {
    std::string s;
    AppendComposite(s, composite, args);
    return s;
}

}  // namespace Format
}  // namespace sortie::engine
