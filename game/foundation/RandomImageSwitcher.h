#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace sortie {

// Shows a random picture of its set each time it is enabled.
class RandomImageSwitcher : public engine::Component {
public:
    engine::Ref<engine::Image> targetImage;
    std::vector<std::string> possibleSprites;

    void OnEnable() override;
};

}  // namespace sortie
