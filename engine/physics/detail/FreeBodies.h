#pragma once

// Private to engine/physics: the list of the bodies welded to none that the physics step walks. Never include from
// outside this folder.

#include <memory>
#include <vector>

namespace sortie::engine::detail {

struct BodyRec;

// Lists in `free` the bodies of `all` welded to none, in their order. A welded body stays where its carrier put it
// through the step: it is left with no motion, as the step would find it. Built apart from the step's own file, which
// it is called from only when the bodies or the welds changed.
void ListFreeBodies(const std::vector<std::unique_ptr<BodyRec>>& all, std::vector<BodyRec*>& free);

}  // namespace sortie::engine::detail
