#pragma once

#include <cstddef>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace sortie::engine {

// Parses a content document and refuses what the JSON library would take silently or could not handle later:
// a key given twice in one object (the library keeps the last) and values nested deeper than maxDepth (copies
// and dumps of a value recurse). Errors name the JSON path where the parse stopped.
class ContentParser {
public:
    // Returns "" and fills out, or returns "/json/path: what is wrong".
    static std::string Parse(std::string_view text, nlohmann::json& out, std::size_t maxDepth);
    // The two ways Parse reads. ParseQuick takes plain ASCII JSON without \u escapes and builds the same values
    // as the library; it returns false, leaving out as it was, for anything else, valid or not, which
    // ParseByLibrary then reads and explains.
    static bool ParseQuick(std::string_view text, nlohmann::json& out, std::size_t maxDepth);
    static std::string ParseByLibrary(std::string_view text, nlohmann::json& out, std::size_t maxDepth);
    // The text of an exception for a message, without the JSON library's own error code, cut to a readable length.
    static std::string Describe(const std::exception& e);
};

}  // namespace sortie::engine
