#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/math/Color.h"

namespace sortie::engine {

class Canvas;
class RectTransform;
class Texture;

// Something a canvas draws over its RectTransform's box; raycastTarget makes it catch pointers.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // The colour as drawn, with the canvas groups' alpha.
    Color drawnColor() const;
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
};

enum class TextAnchor {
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
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Text : public Graphic {
public:
    Text() { color = Color(0.196f, 0.196f, 0.196f, 1.0f); }
    std::string text;
    std::string font = "Arial";
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    bool resizeTextForBestFit = false;
    float lineSpacing = 1.0f;

    // Estimated from the glyph count (half an em a glyph), for layout without a font.
    float preferredWidth() const;
    float preferredHeight() const;
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
public:
    std::string sprite;  // by name
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    bool fillClockwise = true;
    int fillOrigin = 0;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);  // clamped to 0..1

private:
    friend struct ImageFields;
    float fillAmount_ = 1.0f;
};

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect = {0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace sortie::engine
