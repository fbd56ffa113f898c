#pragma once

#include <string>
#include <string_view>

#include "engine/text/Format.h"

namespace sortie::engine::Format {

// The text ToString gives, always through the general routine: the common fixed patterns ("0.0", "0.00", "F1",
// "N0", "P1", ...) of floating values otherwise take a shortcut that must print the same bytes. For checking the
// shortcut against the general routine; game code calls ToString.
std::string ToStringGeneral(const FormatArg& value, std::string_view pattern = {});

}  // namespace sortie::engine::Format
