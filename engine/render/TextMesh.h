#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace sortie::engine {

enum class TextMeshAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextMeshAlignment { Left = 0, Center = 1, Right = 2 };

// Text shown in the 3D scene (cockpit displays, map labels).
class TextMesh : public Component {
public:
    std::string text;
    std::string font = "Arial";
    Color color = Color::white();
    int fontSize = 0;  // 0: the font's own size
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    TextMeshAnchor anchor = TextMeshAnchor::UpperLeft;
    TextMeshAlignment alignment = TextMeshAlignment::Left;
};

}  // namespace sortie::engine
