#pragma once

#include <stdexcept>
#include <string>

namespace sortie::engine {

// A content document that cannot be used: the message names the file and the JSON path.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace sortie::engine
