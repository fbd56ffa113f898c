/*
 * Positions the children of a layout group by writing to their RectTransforms. An Arrange first
 * collects the active children that have a RectTransform, then walks them in child order and
 * places them from the top left corner. Rows and columns keep the children's sizes, while the grid
 * sets them to its cell size.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace sortie::engine {

namespace {
// Children that are inactive or have no RectTransform are left out, so they take no slot and leave
// no gap.
std::vector<RectTransform*> LaidOut(const Transform* t) {
    std::vector<RectTransform*> out;
    for (Transform* c : t->children())
        if (c->gameObject()->activeSelf())
            if (auto* rt = c->gameObject()->GetComponent<RectTransform>()) out.push_back(rt);
    return out;
}
// Children hang from the top left corner of the parent.
void PlaceTopLeft(RectTransform* rt, float x, float y) {
    // The anchored position is that of the pivot, so the pivot's share of the size is added. At x
    // = 10, a child 100 wide with pivot 0.5 gets 60. The y is negated because callers count it
    // downwards.
    rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
    rt->anchoredPosition = {x + rt->sizeDelta.x * rt->pivot.x, -y - rt->sizeDelta.y * (1.0f - rt->pivot.y)};
}
}  // namespace

void HorizontalLayoutGroup::Arrange() {
    float x = static_cast<float>(padding.left);
    for (RectTransform* rt : LaidOut(transform())) {
        PlaceTopLeft(rt, x, static_cast<float>(padding.top));
        x += rt->sizeDelta.x + spacing;
    }
}

void VerticalLayoutGroup::Arrange() {
    float y = static_cast<float>(padding.top);
    for (RectTransform* rt : LaidOut(transform())) {
        PlaceTopLeft(rt, static_cast<float>(padding.left), y);
        y += rt->sizeDelta.y + spacing;
    }
}

void GridLayoutGroup::Arrange() {
    int columns = constraintCount;
    if (columns <= 0) {
        const RectTransform* own = GetComponent<RectTransform>();
        const float width = own ? own->rect().width - padding.left - padding.right : cellSize.x;
        // n columns have n - 1 gaps, so one spacing is added to the width before dividing. Width
        // 320 with cells of 100 and spacing 10 gives 330 / 110 = 3. The minimum of 1 keeps the
        // division by columns below valid.
        columns = std::max(1, static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x))));
    }
    int i = 0;
    for (RectTransform* rt : LaidOut(transform())) {
        rt->sizeDelta = cellSize;
        // Fills row by row: with 3 columns, child 4 lands in column 1 of row 1, both counted from
        // 0.
        const int col = i % columns, row = i / columns;
        PlaceTopLeft(rt, padding.left + col * (cellSize.x + spacing.x), padding.top + row * (cellSize.y + spacing.y));
        ++i;
    }
}

SORTIE_RECORD(RectOffset) {
    c.Field("left", &RectOffset::left);
    c.Field("right", &RectOffset::right);
    c.Field("top", &RectOffset::top);
    c.Field("bottom", &RectOffset::bottom);
}
SORTIE_REGISTER(HorizontalLayoutGroup) {
    c.Field("padding", &HorizontalLayoutGroup::padding);
    c.Field("spacing", &HorizontalLayoutGroup::spacing);
}
SORTIE_REGISTER(VerticalLayoutGroup) {
    c.Field("padding", &VerticalLayoutGroup::padding);
    c.Field("spacing", &VerticalLayoutGroup::spacing);
}
SORTIE_REGISTER(GridLayoutGroup) {
    c.Field("padding", &GridLayoutGroup::padding);
    c.Field("cellSize", &GridLayoutGroup::cellSize);
    c.Field("spacing", &GridLayoutGroup::spacing);
    c.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

}  // namespace sortie::engine
