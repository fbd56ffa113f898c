#include "engine/content/ContentParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>
#include <system_error>
#include <vector>

#include "engine/core/FieldReader.h"

namespace sortie::engine {

namespace {
constexpr std::size_t kLibraryMessageLength = 200;  // bytes: a parse error quotes the token it stopped at

// An object or array being parsed: where in it the parse is, and the keys seen so far.
struct Frame {
    bool object = false;
    std::size_t index = 0;  // of the element being parsed, in an array
    std::string key;        // of the member being parsed, in an object; empty between members
    bool inMember = false;
    std::set<std::string, std::less<>> keys;
};

struct Refusal {
    std::string message;
};

// Comments ("//...") may repeat: they are ignored anyway.
bool IsComment(std::string_view key) {
    return key.starts_with("//");
}

std::string PathOf(const std::vector<Frame>& stack) {
    std::vector<std::string> steps;
    for (const Frame& f : stack) {
        if (!f.object)
            steps.push_back(std::to_string(f.index));
        else if (f.inMember)
            steps.push_back(f.key);
    }
    return FieldReader::PathText(steps);
}

// A value of the innermost container is complete.
void Completed(std::vector<Frame>& stack) {
    if (stack.empty()) return;
    Frame& f = stack.back();
    if (f.object)
        f.inMember = false;
    else
        ++f.index;
}

// A reader for the plain JSON that designers write, many times faster than the library's parser: ASCII text,
// strings without \u escapes. It builds the very values the library would; whatever else it meets (an error, a
// key given twice, nesting past the limit, a \u escape, a byte above 127, a number the conversions refuse) it
// leaves to the library, which reads the whole text again and says what is wrong where.
class QuickReader {
public:
    // It recurses where the library keeps a stack of its own: deeper text than a thread's stack bears is the
    // library's too.
    static constexpr std::size_t kMaxLevels = 512;

    QuickReader(std::string_view text, std::size_t maxDepth)
        : p_(text.data()), end_(text.data() + text.size()), maxDepth_(std::min(maxDepth, kMaxLevels)) {}

    bool Document(nlohmann::json& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        return p_ == end_;
    }

private:
    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }

    // depth: the objects and arrays around the value.
    bool Value(nlohmann::json& out, std::size_t depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return Object(out, depth);
            case '[':
                return Array(out, depth);
            case '"': {
                std::string s;
                if (!String(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't':
                return Literal("true", out, nlohmann::json(true));
            case 'f':
                return Literal("false", out, nlohmann::json(false));
            case 'n':
                return Literal("null", out, nlohmann::json(nullptr));
            default:
                return Number(out);
        }
    }

    bool Literal(std::string_view word, nlohmann::json& out, nlohmann::json value) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        out = std::move(value);
        return true;
    }

    bool Object(nlohmann::json& out, std::size_t depth) {
        if (depth >= maxDepth_) return false;
        ++p_;
        out = nlohmann::json::object();
        auto& members = out.get_ref<nlohmann::json::object_t&>();
        SkipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            SkipSpace();
            if (p_ == end_ || *p_ != '"') return false;
            std::string key;
            if (!String(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            SkipSpace();
            auto [slot, fresh] = members.try_emplace(std::move(key));
            if (!fresh) {
                if (!IsComment(slot->first)) return false;
                slot->second = nullptr;  // a repeated comment: the last one stays, as with the library
            }
            if (!Value(slot->second, depth + 1)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != '}') return false;
            ++p_;
            return true;
        }
    }

    bool Array(nlohmann::json& out, std::size_t depth) {
        if (depth >= maxDepth_) return false;
        ++p_;
        out = nlohmann::json::array();
        auto& items = out.get_ref<nlohmann::json::array_t&>();
        SkipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            SkipSpace();
            if (!Value(items.emplace_back(), depth + 1)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != ']') return false;
            ++p_;
            return true;
        }
    }

    bool String(std::string& out) {
        ++p_;  // the opening quote
        const char* run = p_;
        for (;;) {
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.append(run, p_);
                ++p_;
                return true;
            }
            if (c < 0x20 || c >= 0x80) return false;  // control characters are errors; UTF-8 the library checks
            if (c != '\\') {
                ++p_;
                continue;
            }
            out.append(run, p_);
            if (++p_ == end_) return false;
            switch (*p_) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                default:
                    return false;  // \u and what is no escape at all
            }
            run = ++p_;
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, typed as the library types it: without a fraction or an
    // exponent an unsigned or, with a sign, a signed integer, and a double when it does not fit.
    bool Number(nlohmann::json& out) {
        const char* start = p_;
        bool integral = true;
        // The digits as one number while they fit a double exactly, and the power of ten that scales them.
        Exact exact;
        if (p_ != end_ && *p_ == '-') ++p_;
        if (p_ == end_ || !Digit(*p_)) return false;
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ != end_ && Digit(*p_))
                exact.Add(*p_++);
        }
        if (p_ != end_ && *p_ == '.') {
            integral = false;
            if (++p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) {
                exact.Add(*p_++);
                --exact.scale;
            }
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integral = false;
            bool down = false;
            if (++p_ != end_ && (*p_ == '+' || *p_ == '-')) down = *p_++ == '-';
            if (p_ == end_ || !Digit(*p_)) return false;
            int exponent = 0;
            while (p_ != end_ && Digit(*p_)) {
                if (exponent < 1000) exponent = exponent * 10 + (*p_ - '0');
                ++p_;
            }
            exact.scale += down ? -exponent : exponent;
        }
        if (integral) {
            if (*start == '-') {
                nlohmann::json::number_integer_t v = 0;
                if (auto [at, ec] = std::from_chars(start, p_, v); ec == std::errc() && at == p_) {
                    out = v;
                    return true;
                }
            } else {
                nlohmann::json::number_unsigned_t v = 0;
                if (auto [at, ec] = std::from_chars(start, p_, v); ec == std::errc() && at == p_) {
                    out = v;
                    return true;
                }
            }
        }
        if (double quick = 0.0; exact.Value(*start == '-', quick)) {
            out = quick;
            return true;
        }
        nlohmann::json::number_float_t v = 0.0;
        auto [at, ec] = std::from_chars(start, p_, v);
        if (ec != std::errc() || at != p_ || !std::isfinite(v)) return false;  // out of range: the library's call
        out = v;
        return true;
    }

    // A number of at most 2^53 in its digits and a power of ten up to 22 away from them: both are doubles exactly,
    // so one multiplication or division rounds once, to the double nearest the text, as the full conversion
    // does. Most content numbers (heights, gains, tables) are of this kind.
    struct Exact {
        static constexpr std::uint64_t kLimit = std::uint64_t{1} << 53;
        std::uint64_t digits = 0;  // saturates past kLimit
        int scale = 0;             // the number is digits * 10^scale

        void Add(char digit) {
            if (digits <= kLimit) digits = digits * 10 + static_cast<std::uint64_t>(digit - '0');
        }
        bool Value(bool negative, double& out) const {
            static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
            if (digits > kLimit || scale < -22 || scale > 22) return false;
            const double v = static_cast<double>(digits);
            const double scaled = scale < 0 ? v / kPowers[-scale] : v * kPowers[scale];
            out = negative ? -scaled : scaled;
            return true;
        }
    };

    const char* p_;
    const char* end_;
    std::size_t maxDepth_;
};
}  // namespace

bool ContentParser::ParseQuick(std::string_view text, nlohmann::json& out, std::size_t maxDepth) {
    nlohmann::json parsed;
    if (!QuickReader(text, maxDepth).Document(parsed)) return false;
    out = std::move(parsed);
    return true;
}

std::string ContentParser::Parse(std::string_view text, nlohmann::json& out, std::size_t maxDepth) {
    if (ParseQuick(text, out, maxDepth)) return "";
    return ParseByLibrary(text, out, maxDepth);
}

std::string ContentParser::ParseByLibrary(std::string_view text, nlohmann::json& out, std::size_t maxDepth) {
    using Event = nlohmann::json::parse_event_t;
    std::vector<Frame> stack;
    auto track = [&](int, Event event, nlohmann::json& parsed) {
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                if (stack.size() >= maxDepth)
                    throw Refusal{PathOf(stack) + ": values nest deeper than " + std::to_string(maxDepth) + " levels"};
                stack.emplace_back().object = event == Event::object_start;
                break;
            case Event::key: {
                Frame& f = stack.back();
                f.key = parsed.get<std::string>();
                f.inMember = true;
                if (!IsComment(f.key) && !f.keys.insert(f.key).second)
                    throw Refusal{PathOf(stack) + ": duplicate key '" + FieldReader::Excerpt(f.key) + "'"};
                break;
            }
            case Event::object_end:
            case Event::array_end:
                stack.pop_back();
                Completed(stack);
                break;
            case Event::value:
                Completed(stack);
                break;
        }
        return true;
    };
    try {
        out = nlohmann::json::parse(text.begin(), text.end(), track);
        return "";
    } catch (const Refusal& refusal) {
        return refusal.message;
    } catch (const nlohmann::json::exception& e) {
        return PathOf(stack) + ": invalid JSON: " + Describe(e);
    }
}

std::string ContentParser::Describe(const std::exception& e) {
    // "[json.exception.parse_error.101] parse error at ...": the bracket is the library's own code.
    std::string what = e.what();
    if (what.starts_with("[json.exception.")) {
        auto bracket = what.find("] ");
        if (bracket != std::string::npos) what.erase(0, bracket + 2);
    }
    return FieldReader::Excerpt(what, kLibraryMessageLength);
}

}  // namespace sortie::engine
