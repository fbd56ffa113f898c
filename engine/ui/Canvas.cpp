/*
 * Works out where UI boxes lie on the screen by walking up the transform tree on each query, with
 * no box stored between calls. Resolve is the core: it takes the enclosing box from ParentBox,
 * which recurses through Resolve until a screen-space root canvas supplies the screen itself, then
 * applies anchors, pivot, size and scale. CanvasScaler feeds that walk by writing the canvas's
 * scaleFactor, so a new screen size reaches the boxes only after its next Apply. The ui functions
 * climb the same parent chain to combine groups and masks.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/EnumField.h"
#include "engine/render/RenderSystem.h"

namespace sortie::engine {

// Divides the screen box by the scale to get back to own units: 200 px wide at scale 2 with pivot
// 0.5 gives width 100 and x -50. An axis scaled to zero reports size 0 instead of dividing by it.
Rect RectTransform::rect() const {
    Rect box;
    Vector2 scale;
    Resolve(box, scale);
    const Vector2 size(scale.x != 0.0f ? box.width / scale.x : 0.0f, scale.y != 0.0f ? box.height / scale.y : 0.0f);
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::screenRect() const {
    Rect box;
    Vector2 scale;
    Resolve(box, scale);
    return box;
}

Vector2 RectTransform::screenScale() const {
    Rect box;
    Vector2 scale;
    Resolve(box, scale);
    return scale;
}

Canvas* RectTransform::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>(true);
}

namespace {
// A screen-space root canvas covers the screen, at its scale factor.
bool CanvasBox(const Canvas* c, Rect& box, Vector2& scale) {
    // On false, box and scale are left untouched and the caller lays the object out like any
    // other, so a nested canvas follows its own RectTransform.
    if (c == nullptr || !c->isRootCanvas() || c->renderMode == RenderMode::WorldSpace) return false;
    const ScreenState& s = RenderSystem::Of(c->world()).screen;
    // A factor of zero or less counts as 1, which keeps a zero out of the scale that children
    // divide by.
    const float f = c->scaleFactor > 0.0f ? c->scaleFactor : 1.0f;
    box = Rect(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
    scale = Vector2(f, f);
    return true;
}

// The box and scale that a RectTransform under t lays itself out in.
void ParentBox(const Transform* t, Rect& box, Vector2& scale) {
    // Parents with neither component are stepped over, and their localScale does not enter the
    // result. A RectTransform is tried first because its Resolve does the canvas test itself; the
    // test below serves a canvas without one.
    for (const Transform* p = t->parent(); p != nullptr; p = p->parent()) {
        if (const auto* rt = p->gameObject()->GetComponent<RectTransform>()) {
            rt->Resolve(box, scale);
            return;
        }
        if (CanvasBox(p->gameObject()->GetComponent<Canvas>(), box, scale)) return;
    }
    // A world-space root: its own units, centred on its position.
    box = Rect(t->position().x, t->position().y, 0.0f, 0.0f);
    // In a box of no size both anchors fall on the position whatever their fractions, so the size
    // comes from sizeDelta alone.
    scale = Vector2(1.0f, 1.0f);
}
}  // namespace

// Example: in an 800x600 px parent at scale 2, with centred anchors and pivot, own scale 1,
// sizeDelta 100x100 and anchoredPosition (10, 0), the pivot lands at (420, 300) and the box is
// 200x200 px from (320, 200).
void RectTransform::Resolve(Rect& box, Vector2& scale) const {
    // A screen-space root canvas fills the screen; anchors, size and localScale on its own object
    // are ignored.
    if (CanvasBox(gameObject()->GetComponent<Canvas>(), box, scale)) return;
    Rect parentBox;
    Vector2 parentScale(1.0f, 1.0f);
    ParentBox(transform(), parentBox, parentScale);
    const Vector3 own = transform()->localScale();
    const Vector2 anchorLo(parentBox.x + parentBox.width * anchorMin.x, parentBox.y + parentBox.height * anchorMin.y);
    const Vector2 anchorHi(parentBox.x + parentBox.width * anchorMax.x, parentBox.y + parentBox.height * anchorMax.y);
    scale = Vector2(parentScale.x * own.x, parentScale.y * own.y);
    // The anchored span is in pixels and sizeDelta in units, so the span is brought to the
    // parent's units before the two are added.
    const Vector2 localSize((anchorHi.x - anchorLo.x) / (parentScale.x != 0.0f ? parentScale.x : 1.0f) + sizeDelta.x,
                            (anchorHi.y - anchorLo.y) / (parentScale.y != 0.0f ? parentScale.y : 1.0f) + sizeDelta.y);
    const Vector2 ref(anchorLo.x + (anchorHi.x - anchorLo.x) * pivot.x,
                      anchorLo.y + (anchorHi.y - anchorLo.y) * pivot.y);
    // The offset uses the parent's scale, not the box's own, so changing localScale grows the box
    // around its pivot without moving the pivot.
    const Vector2 pivotAt(ref.x + anchoredPosition.x * parentScale.x, ref.y + anchoredPosition.y * parentScale.y);
    const Vector2 size(localSize.x * scale.x, localSize.y * scale.y);
    box = Rect(pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y);
}

// Solves Resolve's size formula for sizeDelta. With anchors 0 to 1 in a parent 800 px wide at
// scale 2 the span is 400 units, so asking for 300 stores -100. Other axis numbers do nothing.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis != 0 && axis != 1) return;
    Rect parentBox;
    Vector2 parentScale(1.0f, 1.0f);
    ParentBox(transform(), parentBox, parentScale);
    const float span = axis == 0 ? parentBox.width * (anchorMax.x - anchorMin.x) / parentScale.x
                                 : parentBox.height * (anchorMax.y - anchorMin.y) / parentScale.y;
    (axis == 0 ? sizeDelta.x : sizeDelta.y) = size - span;
}

bool Canvas::isRootCanvas() const {
    const Transform* p = transform()->parent();
    return p == nullptr || p->gameObject()->GetComponentInParent<Canvas>(true) == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    // Each canvas met on the way up replaces the last, so the outermost wins; with none above, the
    // canvas is its own root.
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform()->parent(); t != nullptr; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

void CanvasScaler::Apply() {
    Canvas* c = GetComponent<Canvas>();
    if (c == nullptr) return;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        c->scaleFactor = scaleFactor;
        return;
    }
    const ScreenState& s = RenderSystem::Of(world()).screen;
    // Without a positive reference size there is no ratio to take, and the canvas keeps the factor
    // it had.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return;
    // Blending logarithms makes doubling and halving cancel out. A 1600x600 screen against 800x600
    // gives w = 1 and h = 0; a match of 0.5 yields 2^0.5, about 1.41, and a match of 0 the plain
    // width ratio 2.
    const float w = std::log2(static_cast<float>(s.width) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(s.height) / referenceResolution.y);
    c->scaleFactor = std::exp2(Mathf::Lerp(w, h, Mathf::Clamp01(matchWidthOrHeight)));
}

namespace ui {

bool GroupsAllowInteraction(const GameObject* object) {
    for (const GameObject* go = object; go != nullptr; go = go->parentObject()) {
        for (const CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // Tested before ignoreParentGroups, so a group that ignores its parents can still lock
            // its own subtree.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

// Climbs like GroupsAllowInteraction but over blocksRaycasts, the flag that RaycastAll consults.
bool GroupsBlockRaycasts(const GameObject* object) {
    for (const GameObject* go = object; go != nullptr; go = go->parentObject()) {
        for (const CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->blocksRaycasts) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

float GroupAlpha(const GameObject* object) {
    float a = 1.0f;
    for (const GameObject* go = object; go != nullptr; go = go->parentObject()) {
        for (const CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // Multiplied in before the stop below, so the group that cuts off its parents still
            // counts: 0.5 inside 0.8 gives 0.4, or 0.5 if the inner one ignores parents.
            a *= g->alpha;
            if (g->ignoreParentGroups) return a;
        }
    }
    return a;
}

bool InsideMasks(const GameObject* object, const Vector2& p) {
    for (const GameObject* go = object; go != nullptr; go = go->parentObject()) {
        const Mask* m = go->GetComponent<Mask>();
        const RectMask2D* r = go->GetComponent<RectMask2D>();
        if (!((m != nullptr && m->enabled()) || (r != nullptr && r->enabled()))) continue;
        const RectTransform* rt = go->GetComponent<RectTransform>();
        // One miss anywhere up the chain is enough to hide the point. A mask object without a
        // RectTransform has no box and clips nothing.
        if (rt != nullptr && !rt->ContainsScreenPoint(p)) return false;
    }
    return true;
}

}  // namespace ui

// Both specializations stand ahead of the registrations because a template must be specialized
// before the first use that would instantiate it.
template <>
struct FieldTraits<RenderMode> {
    static void Read(const nlohmann::json& j, RenderMode& out, FieldReader& r) {
        static const std::pair<const char*, RenderMode> kNames[] = {
            {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
            {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
            {"WorldSpace", RenderMode::WorldSpace}};
        detail::ReadEnumByName(j, out, r, kNames);
    }
};
template <>
struct FieldTraits<ScaleMode> {
    static void Read(const nlohmann::json& j, ScaleMode& out, FieldReader& r) {
        static const std::pair<const char*, ScaleMode> kNames[] = {
            {"ConstantPixelSize", ScaleMode::ConstantPixelSize},
            {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}};
        detail::ReadEnumByName(j, out, r, kNames);
    }
};

// The strings are the registered names and do not follow a renamed member by themselves.
SORTIE_REGISTER(RectTransform) {
    c.Field("anchorMin", &RectTransform::anchorMin);
    c.Field("anchorMax", &RectTransform::anchorMax);
    c.Field("anchoredPosition", &RectTransform::anchoredPosition);
    c.Field("sizeDelta", &RectTransform::sizeDelta);
    c.Field("pivot", &RectTransform::pivot);
}
SORTIE_REGISTER(Canvas) {
    c.Field("renderMode", &Canvas::renderMode);
    c.Field("sortingOrder", &Canvas::sortingOrder);
    c.Field("scaleFactor", &Canvas::scaleFactor);
    c.Field("pixelPerfect", &Canvas::pixelPerfect);
}
SORTIE_REGISTER(CanvasScaler) {
    c.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    c.Field("referenceResolution", &CanvasScaler::referenceResolution);
    c.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    c.Field("scaleFactor", &CanvasScaler::scaleFactor);
}
SORTIE_REGISTER(Mask) {
    c.Field("showMaskGraphic", &Mask::showMaskGraphic);
}
SORTIE_REGISTER(RectMask2D) {}
SORTIE_REGISTER(CanvasGroup) {
    c.Field("alpha", &CanvasGroup::alpha);
    c.Field("interactable", &CanvasGroup::interactable);
    c.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    c.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace sortie::engine
