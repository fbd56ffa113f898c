#include "engine/content/ContentParser.h"

#include <set>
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
}  // namespace

std::string ContentParser::Parse(std::string_view text, nlohmann::json& out, std::size_t maxDepth) {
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
