/*
 * Keeps texture pixels in main memory and moves them between colour vectors, the active render
 * texture, JSON fields and PNG bytes. Texture2D stores 8-bit colours with row 0 at the bottom, so
 * both PNG directions flip the rows, while RenderTexture holds Color values from Create until
 * Release. The active target is a pointer kept in the current world's RenderSystem; ReadPixels
 * copies from it, so a caller must set one first. The png functions wrap libpng, which leaves by
 * longjmp on an error: Decode owns the job and the libpng structs, Run holds the setjmp frame, and
 * ReadImage works below it.
 */
#include "engine/render/Texture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"

namespace sortie::engine {

Color32 Color32::From(const Color& c) {
    // Clamps before scaling so the result fits a byte; lround sends halves away from zero, so 0.5
    // gives 127.5 and is stored as 128.
    auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

namespace {
// Maps any coordinate to 0..size-1, or to 0 when the size is not positive, which also keeps the
// modulo below from dividing by zero.
int Wrap(int v, int size, TextureWrapMode mode) {
    if (size <= 0) return 0;
    // The % of a negative number is negative in C++, hence the second step: with size 4, -1 gives
    // -1, then 3, then 3.
    if (mode == TextureWrapMode::Repeat) return ((v % size) + size) % size;
    if (mode == TextureWrapMode::Mirror) {
        const int period = 2 * size;
        // One period is the texture followed by its reflection, so edge pixels appear twice in a
        // row: with size 4, 4 maps to 8 - 1 - 4 = 3 and -1 becomes 7, then 0.
        int m = ((v % period) + period) % period;
        return m < size ? m : period - 1 - m;
    }
    return std::clamp(v, 0, size - 1);
}
}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : format_(format), mipChain_(mipChain) {
    // A refused size is only logged here; the texture then stays 0 x 0 with no pixels.
    Reinitialize(width, height);
}

// Discards the old pixels and leaves version_ alone. The checks come before any write, so a
// refused size keeps the old texture whole.
bool Texture2D::Reinitialize(int width, int height) {
    // The product is formed in long long because two large ints would overflow; 16384 x 16384 is
    // exactly 2^28 and still passes.
    if (width < 0 || height < 0 || static_cast<long long>(width) * height > (1LL << 28)) {
        Debug::LogError("Texture2D: size " + std::to_string(width) + "x" + std::to_string(height) + " refused");
        return false;
    }
    width_ = width;
    height_ = height;
    // New textures start grey-ish white, as an unfilled texture shows.
    pixels_.assign(static_cast<std::size_t>(width) * height, Color32(205, 205, 205, 255));
    return true;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    // With no pixels there is nothing to wrap into; the default Color32 is opaque black.
    if (pixels_.empty()) return {};
    return pixels_[static_cast<std::size_t>(Wrap(y, height_, wrapMode)) * width_ + Wrap(x, width_, wrapMode)];
}

Color Texture2D::GetPixel(int x, int y) const {
    return GetPixel32(x, y).ToColor();
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Color32 v = Color32::From(c);
    // RGB24 pixels are held as Color32 too, so alpha is pinned to 255 and a later read reports
    // them opaque.
    if (format_ == TextureFormat::RGB24) v.a = 255;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = v;
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    out.reserve(pixels_.size());
    for (const Color32& p : pixels_)
        out.push_back(p.ToColor());
    return out;
}

// All or nothing: a vector of the wrong length is logged and changes no pixel, so the loop can
// index both vectors alike.
void Texture2D::SetPixels(const std::vector<Color>& colors) {
    if (colors.size() != pixels_.size()) {
        Debug::LogError("Texture2D.SetPixels: " + std::to_string(colors.size()) + " colours for " +
                        std::to_string(pixels_.size()) + " pixels");
        return;
    }
    for (std::size_t i = 0; i < colors.size(); ++i) {
        pixels_[i] = Color32::From(colors[i]);
        if (format_ == TextureFormat::RGB24) pixels_[i].a = 255;
    }
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (colors.size() != pixels_.size()) {
        Debug::LogError("Texture2D.SetPixels32: wrong number of colours");
        return;
    }
    pixels_ = colors;
}

// Both flags are ignored: no mip levels are built and the pixels stay readable. Only the version
// moves, which is how a reader of version() notices the change.
void Texture2D::Apply(bool, bool) {
    ++version_;
}

// Copies what lies inside both textures and leaves other destination pixels as they were. It does
// not raise version_, so Apply has to follow.
void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool) {
    World* w = World::Current();
    RenderTexture* rt = w ? RenderSystem::Of(*w).activeTexture : nullptr;
    if (rt == nullptr) {
        Debug::LogError("Texture2D.ReadPixels: no active render texture");
        return;
    }
    // The casts cut fractions toward zero, so a corner at 2.9 reads from pixel 2.
    const int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    const int sw = static_cast<int>(source.width), sh = static_cast<int>(source.height);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            // Skipped here because GetPixel answers clear outside the target, and that would
            // overwrite destination pixels.
            if (sx + x < 0 || sy + y < 0 || sx + x >= rt->width() || sy + y >= rt->height()) continue;
            SetPixel(destX + x, destY + y, rt->GetPixel(sx + x, sy + y));
        }
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    const int channels = format_ == TextureFormat::RGB24 ? 3 : 4;
    // Sized exactly, since png::Encode returns nothing for a row buffer of any other length. An
    // empty texture thus encodes to an empty vector.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width_) * height_ * channels);
    for (int y = 0; y < height_; ++y) {
        // PNG rows run from the top; ours from the bottom.
        std::uint8_t* out = rows.data() + static_cast<std::size_t>(height_ - 1 - y) * width_ * channels;
        for (int x = 0; x < width_; ++x) {
            const Color32& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
            *out++ = p.r;
            *out++ = p.g;
            *out++ = p.b;
            if (channels == 4) *out++ = p.a;
        }
    }
    return png::Encode(width_, height_, channels, rows);
}

bool Texture2D::LoadImage(const std::vector<std::uint8_t>& bytes) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;
    if (!png::Decode(bytes, w, h, rgba, &error)) {
        Debug::LogError("Texture2D.LoadImage" + (name.empty() ? std::string() : " (" + name + ")") + ": " + error);
        return false;
    }
    // Decode's pixel limit (2^24) lies below the one in Reinitialize (2^28), so an image that
    // decoded also fits here.
    if (!Reinitialize(w, h)) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Flips the rows back: with h = 4, our row 0 comes from PNG row 3. The stride is 4
            // because Decode yields RGBA whatever the file held.
            const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(h - 1 - y) * w + x) * 4;
            pixels_[static_cast<std::size_t>(y) * w + x] = {p[0], p[1], p[2], p[3]};
        }
    // Counts as an upload mark, so no Apply is needed after a load.
    ++version_;
    return true;
}

// Negative sizes become 0. No pixels are allocated until Create runs, directly or through Clear or
// SetPixel.
RenderTexture::RenderTexture(int width, int height, int depthBits) : depth(depthBits) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
}

// Safe to repeat: only the first call after construction or Release fills the pixels with clear;
// later calls keep the picture.
bool RenderTexture::Create() {
    if (!created_) pixels_.assign(static_cast<std::size_t>(width_) * height_, Color::clear());
    created_ = true;
    return true;
}

// Keeps width_ and height_, so a later Create brings the target back at the same size but cleared.
void RenderTexture::Release() {
    created_ = false;
    pixels_.clear();
    pixels_.shrink_to_fit();
}

void RenderTexture::Clear(const Color& c) {
    Create();
    std::fill(pixels_.begin(), pixels_.end(), c);
}

Color RenderTexture::GetPixel(int x, int y) const {
    // The created_ test guards the index: before Create the size is set while pixels_ is still
    // empty.
    if (!created_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void RenderTexture::SetPixel(int x, int y, const Color& c) {
    Create();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

RenderTexture* RenderTexture::active() {
    World* w = World::Current();
    return w ? RenderSystem::Of(*w).activeTexture : nullptr;
}

// Stores a bare pointer without sharing ownership, so a target must be deactivated before it is
// destroyed. Without a current world the call does nothing.
void RenderTexture::SetActive(RenderTexture* rt) {
    if (World* w = World::Current()) RenderSystem::Of(*w).activeTexture = rt;
}

// Makes a new target on each call; there is no pool to return it to.
std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
    auto rt = std::make_shared<RenderTexture>(width, height, depthBits);
    rt->Create();
    return rt;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt) {
    if (!rt) return;
    // Deactivates the target first, so the world does not go on pointing at one whose last owner
    // may soon let go.
    if (RenderTexture::active() == rt.get()) SetActive(nullptr);
    rt->Release();
}

void FieldTraits<RenderTextureRef>::Read(const nlohmann::json& j, RenderTextureRef& out, FieldReader& r) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        World* w = World::Current();
        // The next line dereferences w, so this depends on Fail not returning.
        if (w == nullptr) r.Fail("a named render texture needs a world");
        out = RenderSystem::Of(*w).SharedRenderTexture(name);
        return;
    }
    if (!j.is_object() || !j.contains("width") || !j.contains("height"))
        r.Fail("expected a render texture {\"width\", \"height\"} or a name");
    int width = 0, height = 0, depthBits = 24;
    {
        FieldScope s(r, "width");
        ReadField(j["width"], width, r);
    }
    {
        FieldScope s(r, "height");
        ReadField(j["height"], height, r);
    }
    if (j.contains("depth")) {
        FieldScope s(r, "depth");
        ReadField(j["depth"], depthBits, r);
    }
    // Checked here because the RenderTexture constructor would quietly turn a negative size into
    // 0.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) r.Fail("render texture size out of range");
    out = std::make_shared<RenderTexture>(width, height, depthBits);
}

void FieldTraits<std::shared_ptr<Texture>>::Read(const nlohmann::json& j, std::shared_ptr<Texture>& out,
                                                 FieldReader& r) {
    // Accepts the same JSON as a render texture field, null included, and hands the result on as
    // its base class.
    RenderTextureRef rt;
    FieldTraits<RenderTextureRef>::Read(j, rt, r);
    out = rt;
}

namespace png {

namespace {
struct ReadCursor {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at;
};
void ReadBytes(png_structp p, png_bytep out, png_size_t n) {
    auto* c = static_cast<ReadCursor*>(png_get_io_ptr(p));
    // libpng expects exactly n bytes or an error; png_error does not return, so the copy below
    // never runs past the data.
    if (c->at + n > c->bytes->size()) png_error(p, "the data ends before the image does");
    std::memcpy(out, c->bytes->data() + c->at, n);
    c->at += n;
}
void WriteBytes(png_structp p, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
    out->insert(out->end(), data, data + n);
}
void Flush(png_structp) {}
// Errors unwind through libpng's longjmp; warnings are not worth a log line.
void Warn(png_structp, png_const_charp) {}
}  // namespace

std::vector<std::uint8_t> Encode(int width, int height, int channels, const std::vector<std::uint8_t>& rows) {
    std::vector<std::uint8_t> out;
    // The length check guarantees that the row pointers built below stay inside rows.
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
        rows.size() != static_cast<std::size_t>(width) * height * channels)
        return out;
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Warn);
    png_infop info = p ? png_create_info_struct(p) : nullptr;
    if (p == nullptr || info == nullptr) {
        png_destroy_write_struct(&p, info ? &info : nullptr);
        return out;
    }
    // Built before setjmp, so a longjmp neither skips its destructor nor leaves its contents
    // uncertain.
    std::vector<png_bytep> rowPointers(height);
    for (int y = 0; y < height; ++y)
        rowPointers[y] = const_cast<png_bytep>(rows.data() + static_cast<std::size_t>(y) * width * channels);
    // Any libpng write error lands here; a fresh empty vector is returned because out may hold
    // part of a file.
    if (setjmp(png_jmpbuf(p))) {
        png_destroy_write_struct(&p, &info);
        return {};
    }
    png_set_write_fn(p, &out, WriteBytes, Flush);
    png_set_IHDR(p, info, width, height, 8, channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(p, info);
    png_write_image(p, rowPointers.data());
    png_write_end(p, nullptr);
    png_destroy_write_struct(&p, &info);
    return out;
}

namespace {
// The decoder's working state; it lives outside the function that calls setjmp, so a longjmp out of libpng
// leaves none of it indeterminate.
struct DecodeJob {
    png_structp p = nullptr;
    png_infop info = nullptr;
    ReadCursor cursor;
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    png_uint_32 w = 0, h = 0;
    std::string error;
    std::string warning;  // the first: libpng says what is wrong with a header in a warning before it fails
};

// libpng's own failures (a bad chunk, a CRC mismatch, data that ends early) unwind to Run from here.
void Fail(png_structp p, png_const_charp message) {
    auto* job = static_cast<DecodeJob*>(png_get_error_ptr(p));
    job->error = message;
    if (!job->warning.empty()) job->error += " (" + job->warning + ")";
    // Jumps to the setjmp in Run. The message was copied into the job first, which outlives the
    // jump.
    png_longjmp(p, 1);
}
void Note(png_structp p, png_const_charp message) {
    auto* job = static_cast<DecodeJob*>(png_get_error_ptr(p));
    if (job->warning.empty()) job->warning = message;
}

// False, with the reason, when the header claims more than a texture may hold or than the bytes left could carry.
bool SizeAccepted(DecodeJob& job) {
    const std::string size = std::to_string(job.w) + "x" + std::to_string(job.h);
    const unsigned long long pixels = static_cast<unsigned long long>(job.w) * job.h;
    if (pixels > static_cast<unsigned long long>(kMaxPixels)) {
        job.error = size + " is more than the " + std::to_string(kMaxPixels) + " pixels a texture may have";
        return false;
    }
    // Deflate packs at most 1032 bytes into one, so the data left must be at least that share of the pixel bytes
    // the header claims.
    const unsigned long long needed =
        pixels * png_get_channels(job.p, job.info) * png_get_bit_depth(job.p, job.info) / 8 / 1032;
    // The cursor stands where libpng has read to, just past the header chunks. For 1000 x 1000 in
    // 8-bit RGBA, needed is 4000000 / 1032 = 3875; rounding down favours accepting.
    const std::size_t left = job.cursor.bytes->size() - job.cursor.at;
    if (left < needed) {
        job.error = size + " needs at least " + std::to_string(needed) + " bytes of image data; " +
                    std::to_string(left) + " are left";
        return false;
    }
    return true;
}

// Reads the header, checks the size before anything of that size is allocated, then reads the pixels. libpng may
// longjmp out of any call here, so this frame holds nothing that needs destroying.
bool ReadImage(DecodeJob& job) {
    png_structp p = job.p;
    png_infop info = job.info;
    png_set_read_fn(p, &job.cursor, ReadBytes);
    // Must precede png_read_info, which applies the limits while it parses the header.
    png_set_user_limits(p, kMaxSide, kMaxSide);
    png_read_info(p, info);
    job.w = png_get_image_width(p, info);
    job.h = png_get_image_height(p, info);
    if (!SizeAccepted(job)) return false;
    // Everything becomes 8-bit RGBA.
    const int type = png_get_color_type(p, info);
    if (png_get_bit_depth(p, info) == 16) png_set_strip_16(p);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(p);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(p, info) < 8) png_set_expand_gray_1_2_4_to_8(p);
    // Transparency given by a tRNS chunk becomes a real alpha channel, which is why the filler
    // below is added only when neither source supplies alpha.
    if (png_get_valid(p, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(p);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(p);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(p, info, PNG_INFO_tRNS))
        png_set_filler(p, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(p);
    // Makes the info describe the transformed rows; without it the row size checked next would
    // still be the file's own.
    png_read_update_info(p, info);
    // The row pointers below assume four bytes a pixel, so any other size would let libpng write
    // outside its row.
    if (png_get_rowbytes(p, info) != static_cast<png_size_t>(job.w) * 4) {
        job.error = "unexpected row size";
        return false;
    }
    job.pixels.resize(static_cast<std::size_t>(job.w) * job.h * 4);
    job.rows.resize(job.h);
    for (png_uint_32 y = 0; y < job.h; ++y)
        job.rows[y] = job.pixels.data() + static_cast<std::size_t>(y) * job.w * 4;
    png_read_image(p, job.rows.data());
    // Reads the chunks after the pixels, so an error there still fails the decode.
    png_read_end(p, nullptr);
    return true;
}

// The setjmp frame: nothing in it changes after setjmp.
bool Run(DecodeJob& job) {
    if (setjmp(png_jmpbuf(job.p))) return false;
    return ReadImage(job);
}
}  // namespace

bool Decode(const std::vector<std::uint8_t>& bytes, int& width, int& height, std::vector<std::uint8_t>& rgba,
            std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // The length is tested first because png_sig_cmp reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return fail("not a PNG");
    DecodeJob job;
    job.cursor = {&bytes, 0};
    // Passing the job as the error pointer is what lets Fail and Note find it.
    job.p = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, Fail, Note);
    job.info = job.p ? png_create_info_struct(job.p) : nullptr;
    if (job.p == nullptr || job.info == nullptr) {
        png_destroy_read_struct(&job.p, job.info ? &job.info : nullptr, nullptr);
        return fail("out of memory");
    }
    const bool ok = Run(job);
    // Reached after success and after a longjmp alike, so the structs are released once in either
    // case.
    png_destroy_read_struct(&job.p, &job.info, nullptr);
    // The output arguments are written only below this point, so a failed decode leaves them
    // untouched.
    if (!ok) return fail(job.error.empty() ? "not a readable PNG" : job.error);
    width = static_cast<int>(job.w);
    height = static_cast<int>(job.h);
    rgba = std::move(job.pixels);
    return true;
}

}  // namespace png

}  // namespace sortie::engine
