#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/math/Vector2.h"

namespace sortie::engine {

class Canvas;

// A UI box inside its parent's box: anchors (fractions of the parent), the pivot's offset from the anchors, and a
// size on top of the anchored span. The object's Transform still holds its scale.
class RectTransform : public Component {
public:
    Vector2 anchorMin = {0.5f, 0.5f};
    Vector2 anchorMax = {0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta = {100.0f, 100.0f};
    Vector2 pivot = {0.5f, 0.5f};

    // The box in its own units, relative to the pivot.
    Rect rect() const;
    // The box on the screen in pixels (lower left origin), through every RectTransform up to the canvas.
    Rect screenRect() const;
    // Pixels per own unit on the screen.
    Vector2 screenScale() const;
    Canvas* canvas() const;

    void SetSizeWithCurrentAnchors(int axis, float size);  // 0 horizontal, 1 vertical
    bool ContainsScreenPoint(const Vector2& p) const { return screenRect().Contains(p); }

    // The screen box and the pixels per unit, in one walk up the tree.
    void Resolve(Rect& box, Vector2& scale) const;
};

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The root of a UI tree: on screen-space canvases the root box is the screen, scaled by scaleFactor.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;  // higher draws (and is hit) on top
    float scaleFactor = 1.0f;
    bool pixelPerfect = false;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

// Sets its canvas's scale factor from the screen size against a reference resolution, each frame.
class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vector2 referenceResolution = {800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;  // 0 width, 1 height, blended in log space between
    float scaleFactor = 1.0f;         // for ConstantPixelSize

    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();
};

// Fades and locks a UI subtree.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Clips its subtree to its own box: what lies outside is neither shown nor hit. (Mask clips by its graphic's
// shape, RectMask2D by the box; headless both clip by the box.)
class Mask : public Component {
public:
    bool showMaskGraphic = true;
};
class RectMask2D : public Component {};

namespace ui {
// Whether groups above object (itself included) let it be used / hit, and the combined alpha.
bool GroupsAllowInteraction(const GameObject* object);
bool GroupsBlockRaycasts(const GameObject* object);
float GroupAlpha(const GameObject* object);
// Whether a screen point lies inside every enabled mask above object (itself included).
bool InsideMasks(const GameObject* object, const Vector2& screenPoint);
}  // namespace ui

}  // namespace sortie::engine
