#pragma once

#include <cctype>
#include <string>

namespace sortie::engine::test {

// A case's label as a parameterised test's name: letters and digits kept, anything else '_'.
inline std::string TestName(std::string label) {
    for (char& ch : label)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return label;
}

}  // namespace sortie::engine::test
