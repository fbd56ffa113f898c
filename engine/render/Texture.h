#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Geometry.h"
#include "engine/math/Color.h"

namespace sortie::engine {

// 8-bit RGBA.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    static Color32 From(const Color& c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};
constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

enum class TextureFormat { RGBA32 = 4, RGB24 = 3 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2 };

class Texture {
public:
    virtual ~Texture() = default;
    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    int width_ = 0;
    int height_ = 0;
};

class RenderTexture;

// Pixels in memory, row 0 at the bottom. SetPixel changes the pixels at once; Apply marks them uploaded (a
// front end reads `version` to know when to upload).
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    TextureFormat format() const { return format_; }
    bool mipChain() const { return mipChain_; }

    // Out-of-range coordinates clamp (or repeat, by wrap mode) on read and are ignored on write.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    Color32 GetPixel32(int x, int y) const;
    std::vector<Color> GetPixels() const;
    void SetPixels(const std::vector<Color>& colors);  // width x height, rows from the bottom
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    void SetPixels32(const std::vector<Color32>& colors);
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    int version() const { return version_; }
    bool Reinitialize(int width, int height);

    // Copies source pixels (in the active render texture) at rect to (destX, destY); logs when none is active.
    void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

    // PNG bytes of the pixels (RGBA, or RGB for RGB24).
    std::vector<std::uint8_t> EncodeToPNG() const;
    // Replaces size and pixels with a decoded PNG; false (pixels unchanged, the reason logged) when the bytes are
    // not a PNG or exceed the decoder's limits (png::kMaxSide, png::kMaxPixels).
    bool LoadImage(const std::vector<std::uint8_t>& png);

private:
    TextureFormat format_;
    bool mipChain_;
    std::vector<Color32> pixels_;
    int version_ = 0;
};

// A render target. Headless nothing is drawn into it: a camera rendering to it clears it to its background colour.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depth = 24);

    int depth = 24;
    int antiAliasing = 1;

    bool Create();
    void Release();
    bool IsCreated() const { return created_; }
    void Clear(const Color& c);
    Color GetPixel(int x, int y) const;  // what ReadPixels copies
    void SetPixel(int x, int y, const Color& c);

    // The target ReadPixels reads from; per world.
    static RenderTexture* active();
    static void SetActive(RenderTexture* rt);
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 24);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt);

private:
    bool created_ = false;
    std::vector<Color> pixels_;
};

using RenderTextureRef = std::shared_ptr<RenderTexture>;

// A render texture field: {"width", "height", "depth"} for its own target, or a name for a target shared by every
// field that names it (a camera and the screen that shows its picture).
template <>
struct FieldTraits<RenderTextureRef> {
    static void Read(const nlohmann::json& j, RenderTextureRef& out, FieldReader& r);
};

// A texture field names a shared render texture (what a camera draws into, shown by a UI image).
template <>
struct FieldTraits<std::shared_ptr<Texture>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<Texture>& out, FieldReader& r);
};

// PNG through a well-kept library; RGBA8 rows from the top, as PNG stores them.
namespace png {
// The largest image Decode accepts: no side above 16384 and at most 4096 x 4096 pixels in all (64 MiB of RGBA), so
// a header cannot make a few bytes claim gigabytes.
constexpr int kMaxSide = 16384;
constexpr long long kMaxPixels = 4096LL * 4096;

std::vector<std::uint8_t> Encode(int width, int height, int channels, const std::vector<std::uint8_t>& topDownRows);
// False, with the reason in error, when the bytes are not a readable PNG or claim more than the limits above (or
// more pixels than their data could hold); out is RGBA8, rows from the top.
bool Decode(const std::vector<std::uint8_t>& bytes, int& width, int& height, std::vector<std::uint8_t>& rgba,
            std::string* error = nullptr);
}  // namespace png

}  // namespace sortie::engine
