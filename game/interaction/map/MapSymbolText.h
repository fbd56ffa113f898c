#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

// A labelled symbol in the mission content, drawn on the tactical map in its side's colour.
class MapSymbolText : public engine::Component {
public:
    std::string myText;
    engine::Ref<engine::GameObject> template_;  // the text object to draw it with ("template" in content)
    int mySide = 0;                             // 0 neutral, 1 or 2 a team
};

}  // namespace sortie
