#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

namespace sortie::engine {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children's RectTransforms one after another (or in a grid) from the top left, each frame
// before LateUpdate is over, while enabled.
class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void LateUpdate() override { Arrange(); }
    virtual void Arrange() = 0;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    void Arrange() override;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    void Arrange() override;
};

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize = {100.0f, 100.0f};
    Vector2 spacing;
    int constraintCount = 0;  // columns; 0 fits as many as the width takes
    void Arrange() override;
};

}  // namespace sortie::engine
