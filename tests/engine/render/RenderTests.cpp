/*
 * Exercises the render side of the engine through small scenes: projection, culling, camera hooks,
 * textures and PNG, materials, particles, LOD groups, lines and trails, shaders and settings. The
 * fixture builds cameras and watched boxes in a fresh world, Step advances it frame by frame, and
 * results are read from the objects, the journal and the log. Most expected numbers follow from a
 * 1000 x 500 screen and 60 frames to the second. PngBytes writes PNG files by hand, so the decoder
 * can be fed headers that the encoder would not produce.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Register.h"
#include "engine/render/Camera.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine::test {
namespace {

// Notes visibility changes and camera hooks into the journal.
class Watcher : public Component {
public:
    void OnBecameVisible() override { Journal::Note(this, "OnBecameVisible"); }
    void OnBecameInvisible() override { Journal::Note(this, "OnBecameInvisible"); }
    void OnPreCull() { Journal::Note(this, "OnPreCull"); }
    void OnPreRender() { Journal::Note(this, "OnPreRender"); }
    void OnPostRender() { Journal::Note(this, "OnPostRender"); }
};
// The three camera hooks are not overrides, so they are registered by name. The visibility methods
// are virtual and need no entry.
SORTIE_REGISTER(Watcher) {
    c.Method("OnPreCull", &Watcher::OnPreCull);
    c.Method("OnPreRender", &Watcher::OnPreRender);
    c.Method("OnPostRender", &Watcher::OnPostRender);
}

class RenderTest : public EngineTest {
protected:
    // A 1000 x 500 screen, so the aspect is 2.
    RenderTest() { RenderSystem::Of(world).screen = {1000, 500}; }
    // The tag is what Camera::main() looks for; a camera made without it, like Side further down,
    // is passed over.
    Camera* MakeCamera(const char* name = "Eye") {
        GameObject* go = Make(name);
        go->tag = "MainCamera";
        return go->AddComponent<Camera>();
    }
    // The Watcher makes the box's visibility changes countable in the journal, under the box's own
    // name.
    Renderer* MakeBox(const char* name, const Vector3& at, int layer = 0) {
        GameObject* go = Make(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        go->AddComponent<Watcher>();
        return go->AddComponent<MeshRenderer>();
    }
};

TEST_F(RenderTest, WorldToScreenPointInFrontAndBehind) {
    Camera* cam = MakeCamera();
    cam->fieldOfView = 90.0f;  // tan(45) = 1: a point at depth d and height d sits on the top edge
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    // At depth 10 the view is 10 high and 20 wide on either side of the centre, so (20, -10) lands
    // on the corner (1000, 0). Behind the camera the division by a negative depth flips the side:
    // 5 / (-10 * 2) = -0.25, and 500 - 0.25 * 500 = 375.
    const Case cases[] = {
        {{0.0f, 0.0f, 10.0f}, {500.0f, 250.0f, 10.0f}},    // straight ahead: the centre
        {{0.0f, 10.0f, 10.0f}, {500.0f, 500.0f, 10.0f}},   // top edge
        {{20.0f, -10.0f, 10.0f}, {1000.0f, 0.0f, 10.0f}},  // bottom right corner (aspect 2)
        {{5.0f, 0.0f, -10.0f}, {375.0f, 250.0f, -10.0f}},  // behind: mirrored, negative depth
        {{0.0f, 0.0f, -1.0f}, {500.0f, 250.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(VectorNear(cam->WorldToScreenPoint(c.world), c.screen, 1e-2f)) << Show(c.world);
        // The viewport runs from 0 to 1 across the screen, so x is the screen x over its width of
        // 1000.
        const Vector3 vp = cam->WorldToViewportPoint(c.world);
        EXPECT_NEAR(vp.x, c.screen.x / 1000.0f, 1e-5f);
    }
    // Turned to look along +x, a point on the x axis is in the centre.
    cam->transform()->SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    EXPECT_TRUE(VectorNear(cam->WorldToScreenPoint({7.0f, 0.0f, 0.0f}), {500.0f, 250.0f, 7.0f}, 1e-3f));
}

TEST_F(RenderTest, ScreenRaysAndWorldPointsInvertTheProjection) {
    // Both projections take the same round trip, each with a camera of its own that is destroyed
    // at the end of the pass.
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera();
        cam->orthographic = ortho;
        cam->transform()->SetPositionAndRotation({1.0f, 2.0f, 3.0f}, Quaternion::Euler(10.0f, 30.0f, 0.0f));
        const Vector3 target(4.0f, 1.0f, 20.0f);
        const Vector3 screen = cam->WorldToScreenPoint(target);
        EXPECT_TRUE(VectorNear(cam->ScreenToWorldPoint(screen), target, 1e-3f)) << "ortho " << ortho;
        // The direction is measured from the ray's own origin, not from the camera's position, so
        // the check holds wherever the projection starts its rays.
        const Ray ray = cam->ScreenPointToRay(screen);
        const Vector3 towards = (target - ray.origin).normalized();
        EXPECT_TRUE(VectorNear(ray.direction, towards, 1e-4f)) << "ortho " << ortho;
        world.DestroyImmediate(cam->gameObject());
    }
    // Both cameras were tagged, so a null result shows that destroyed ones are no longer found.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, MainCameraIsTheFirstTaggedEnabledOne) {
    // Made first but without the tag, so it must not win over First.
    Camera* side = Make("Side")->AddComponent<Camera>();
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Side and Second are left: a disabled camera is not counted.
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    // Depth 5 moves Side to the back of the list, although it was made before the others.
    side->depth = 5.0f;
    EXPECT_EQ(Camera::allCameras().back(), side);
}

TEST_F(RenderTest, LayerCullDistanceHidesFarRenderersAndTellsThem) {
    Camera* cam = MakeCamera();
    // The limit holds for layer 9 alone. Near at 50 is inside it and Far at 150 is beyond it,
    // while FarOtherLayer at the same 150 is on layer 0 and stays visible.
    cam->layerCullDistances[9] = 100.0f;
    Renderer* nearBox = MakeBox("Near", {0.0f, 0.0f, 50.0f}, 9);
    Renderer* farBox = MakeBox("Far", {0.0f, 0.0f, 150.0f}, 9);
    Renderer* farOther = MakeBox("FarOtherLayer", {0.0f, 0.0f, 150.0f}, 0);
    Renderer* behind = MakeBox("Behind", {0.0f, 0.0f, -50.0f}, 0);
    Step();
    EXPECT_TRUE(nearBox->isVisible());
    EXPECT_FALSE(farBox->isVisible());
    EXPECT_TRUE(farOther->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_EQ(journal.Count("Near.OnBecameVisible"), 1);
    // Far was not visible at any time, so it has no change to report.
    EXPECT_EQ(journal.Count("Far.OnBecameVisible"), 0);

    // 120 ahead is past the limit of 100, so the box goes from visible to hidden and is told so
    // once.
    nearBox->transform()->SetPosition({0.0f, 0.0f, 120.0f});
    Step();
    EXPECT_FALSE(nearBox->isVisible());
    EXPECT_EQ(journal.Count("Near.OnBecameInvisible"), 1);

    // Spherical culling measures the straight distance, sqrt(90 * 90 + 60 * 60) = 108, which is
    // over 100. Measured by depth alone, 60 would pass.
    cam->layerCullSpherical = true;
    nearBox->transform()->SetPosition({90.0f, 0.0f, 60.0f});  // 60 ahead but 108 away
    // The box lies about 56 degrees to the side. Without the wide angle it could be hidden by the
    // edge of the view, and the check would say nothing about distance.
    cam->fieldOfView = 170.0f;
    Step();
    EXPECT_FALSE(nearBox->isVisible());
    // Clears bit 0 and leaves the other layers drawn. FarOtherLayer has not moved, so the mask
    // alone hides it.
    cam->cullingMask = ~(1 << 0);  // layer 0 no longer drawn
    Step();
    EXPECT_FALSE(farOther->isVisible());
    EXPECT_EQ(journal.Count("FarOtherLayer.OnBecameInvisible"), 1);
}

TEST_F(RenderTest, CameraHooksRunInDepthOrderAndClearTheTarget) {
    // Made first but with the greater depth, so the order of creation would give the wrong
    // sequence.
    Camera* late = MakeCamera("Late");
    late->depth = 1.0f;
    late->gameObject()->AddComponent<Watcher>();
    Camera* early = MakeCamera("Early");
    early->depth = -1.0f;
    early->gameObject()->AddComponent<Watcher>();
    early->clearFlags = CameraClearFlags::SolidColor;
    early->backgroundColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
    // 8 / 4 gives the same aspect as the screen, so it is pixelWidth() below that shows the size
    // comes from the target.
    early->targetTexture = std::make_shared<RenderTexture>(8, 4);
    std::vector<std::string> global;
    // The callback keeps a reference to a local vector, so no frame may be run once this test body
    // has ended.
    RenderSystem::Of(world).onPreRender.push_back([&](Camera* c) { global.push_back(c->name()); });
    Step();
    // One camera goes through its three hooks before the next one starts; the hooks are not
    // grouped by kind.
    EXPECT_EQ(journal.Texts(), (std::vector<std::string>{"Early.OnPreCull", "Early.OnPreRender", "Early.OnPostRender",
                                                         "Late.OnPreCull", "Late.OnPreRender", "Late.OnPostRender"}));
    EXPECT_EQ(global, (std::vector<std::string>{"Early", "Late"}));
    EXPECT_EQ(early->pixelWidth(), 8);
    EXPECT_FLOAT_EQ(early->aspect(), 2.0f);

    // A screenshot: read the target back into a texture.
    RenderTexture::SetActive(early->targetTexture.get());
    // ReadPixels copies from the active render texture, which is why the target is made active
    // first. RGB24 stores no alpha, and the pixel reads back with 255.
    Texture2D shot(8, 4, TextureFormat::RGB24);
    shot.ReadPixels(Rect(0, 0, 8, 4), 0, 0);
    shot.Apply();
    // The far corner of 8 x 4, so the clear has to have reached the whole target and the copy its
    // last pixel.
    EXPECT_EQ(shot.GetPixel32(7, 3), Color32(0, 255, 0, 255));
    // With nothing active there is no source to copy from, and the read is reported in the log.
    RenderTexture::SetActive(nullptr);
    shot.ReadPixels(Rect(0, 0, 8, 4), 0, 0);
    EXPECT_TRUE(log.Contains("no active render texture"));
}

using PngTest = EngineTest;

TEST_F(PngTest, EncodedPixelsDecodeBackUnchanged) {
    struct Case {
        int w, h;
        TextureFormat format;
    };
    for (const Case& c :
         {Case{1, 1, TextureFormat::RGBA32}, Case{7, 3, TextureFormat::RGBA32}, Case{16, 9, TextureFormat::RGB24}}) {
        Texture2D tex(c.w, c.h, c.format);
        // The casts wrap at 256, so neighbouring pixels differ in several channels: x = 9 gives a
        // red of 270 - 256 = 14. Swapped rows, columns or channels would therefore show up.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                tex.SetPixel(x, y,
                             Color32(static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 70),
                                     static_cast<std::uint8_t>((x + y) * 11), static_cast<std::uint8_t>(255 - x))
                                 .ToColor());
        const std::vector<std::uint8_t> bytes = tex.EncodeToPNG();
        // Must hold before the signature bytes are indexed, hence an assertion that ends the test.
        ASSERT_GT(bytes.size(), 8u);
        EXPECT_EQ(bytes[1], 'P');
        EXPECT_EQ(bytes[2], 'N');
        EXPECT_EQ(bytes[3], 'G');
        // Starts at another size than the images, so LoadImage has to take over the size it finds
        // in the file.
        Texture2D back(2, 2);
        ASSERT_TRUE(back.LoadImage(bytes));
        ASSERT_EQ(back.width(), c.w);
        ASSERT_EQ(back.height(), c.h);
        // Compared with what tex itself returns rather than with the values written, because the
        // RGB24 image has dropped the alpha.
        EXPECT_EQ(back.GetPixels32(), tex.GetPixels32()) << c.w << "x" << c.h;
    }
    // Refused input, cut short or empty, must leave the texture as it was, and each attempt logs
    // one error: two in all.
    Texture2D untouched(2, 2);
    EXPECT_FALSE(untouched.LoadImage({0x89, 'P', 'N', 'G', 1, 2, 3}));
    EXPECT_FALSE(untouched.LoadImage({}));
    EXPECT_EQ(untouched.width(), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "Texture2D.LoadImage: not a PNG"), 2) << log.Dump();
}

// A PNG put together chunk by chunk, so a header can claim what its data does not hold.
class PngBytes {
public:
    // The signature that stands before the first chunk.
    PngBytes() { bytes_ = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}; }
    // 8-bit RGBA (colour type 6) of the given size.
    PngBytes& Header(std::uint32_t width, std::uint32_t height) {
        std::vector<std::uint8_t> ihdr;
        Put32(ihdr, width);
        Put32(ihdr, height);
        // Five single bytes finish the 13 of an IHDR: bit depth 8, colour type 6, then
        // compression, filter and interlace at 0.
        ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
        return Chunk("IHDR", ihdr);
    }
    // Appends length, type, data and checksum. The length counts the data alone, while the
    // checksum covers type and data, so start is taken after the length is written. The type must
    // have four characters. An empty chunk comes to 12 bytes, which makes the files built by claim
    // 8 + 25 + 12 + 12 = 57 bytes long.
    PngBytes& Chunk(const char* type, const std::vector<std::uint8_t>& data) {
        Put32(bytes_, static_cast<std::uint32_t>(data.size()));
        const std::size_t start = bytes_.size();
        bytes_.insert(bytes_.end(), type, type + 4);
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        Put32(bytes_, Crc(bytes_.data() + start, bytes_.size() - start));
        return *this;
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    // Highest byte first, as PNG wants it: 16384 (0x4000) is written as 00 00 40 00.
    static void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    // The CRC-32 of PNG, worked bit by bit without a table. 0u - (c & 1u) is all ones when the low
    // bit is set and zero otherwise, so the polynomial is mixed in just for set bits.
    static std::uint32_t Crc(const std::uint8_t* p, std::size_t n) {
        std::uint32_t c = 0xffffffffu;
        for (std::size_t i = 0; i < n; ++i) {
            c ^= p[i];
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }
        return ~c;
    }
    std::vector<std::uint8_t> bytes_;
};

TEST_F(PngTest, HeadersThatClaimMoreThanTheDataHoldsAreRefusedBeforeDecoding) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    // The chunks are well formed and their checksums right, so a refusal can only come from the
    // size or from the missing data.
    auto claim = [](std::uint32_t w, std::uint32_t h) {
        return PngBytes().Header(w, h).Chunk("IDAT", {}).Chunk("IEND", {}).bytes();
    };
    Texture2D good(3, 2);
    std::vector<std::uint8_t> truncated = good.EncodeToPNG();
    // IEND fills the last 12 bytes, so cutting 20 also takes 8 from the chunk before it.
    truncated.resize(truncated.size() - 20);
    // 4096 x 4096 is exactly the 16777216 pixels allowed, so that row gets past the size check and
    // fails on its data. Its 67108864 bytes of pixels, packed at 1032 to 1, need 65027. The 16
    // that are left match the checksum of the empty IDAT and the 12 bytes of IEND.
    const Case cases[] = {
        // 57 bytes that used to claim a gigabyte.
        {"a 16384 x 16384 header", claim(16384, 16384), "16384x16384 is more than the 16777216 pixels"},
        {"a side beyond the limit", claim(16385, 1), "exceeds user limit"},
        {"a size within the limits but no data", claim(4096, 4096),
         "4096x4096 needs at least 65027 bytes of image data; 16 are left"},
        {"a cut-off file", truncated, "the data ends before the image does"},
        {"no PNG at all", {0x89, 'P', 'N', 'G', 1, 2, 3}, "not a PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        std::string error;
        EXPECT_FALSE(png::Decode(c.bytes, w, h, rgba, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // No pixel buffer may be left behind: the refusal has to come before memory is set aside
        // for the claimed size.
        EXPECT_TRUE(rgba.empty());

        Texture2D texture(2, 2);
        texture.name = "Shot";
        // The same input now goes through the texture. Clearing the log makes the count of one
        // below belong to this row.
        log.Clear();
        EXPECT_FALSE(texture.LoadImage(c.bytes));
        EXPECT_EQ(texture.width(), 2);
        EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1) << log.Dump();
        EXPECT_TRUE(log.Contains("Texture2D.LoadImage (Shot): ")) << log.Dump();
    }
}

// One colour packs as tightly as deflate can: the check on the data length must still let it through.
TEST_F(PngTest, AnImageOfOneColourDecodesAtTheLimitOfCompression) {
    Texture2D flat(1024, 1024);
    flat.SetPixels32(std::vector<Color32>(1024 * 1024, Color32(0, 0, 0, 0)));
    const std::vector<std::uint8_t> bytes = flat.EncodeToPNG();
    // The bound is 4194304 / 500 = 8388 bytes. If the encoder packed worse than that, the image
    // would no longer test the decoder's limit.
    ASSERT_LT(bytes.size(), 1024u * 1024u * 4u / 500u);  // the case worth checking: close to 1032 to 1
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(bytes)) << log.Dump();
    EXPECT_EQ(back.width(), 1024);
    EXPECT_EQ(back.GetPixels32(), flat.GetPixels32());
}

TEST(TextureTests, PixelsWrapOnReadAndIgnoreOutOfRangeWrites) {
    Texture2D tex(4, 2);
    tex.SetPixel(0, 0, Color::red());
    tex.SetPixel(9, 9, Color::blue());
    tex.wrapMode = TextureWrapMode::Repeat;
    // Repeat takes the remainder on each axis: 4 mod 4 and 2 mod 2 lead back to (0, 0).
    EXPECT_EQ(tex.GetPixel32(4, 2), Color32(255, 0, 0, 255));
    tex.wrapMode = TextureWrapMode::Clamp;
    // Clamp pulls both negative coordinates up to 0, which is the red pixel again.
    EXPECT_EQ(tex.GetPixel32(-3, -1), Color32(255, 0, 0, 255));
    // Read after the writes above, so the step of one belongs to Apply alone.
    const int before = tex.version();
    tex.Apply();
    EXPECT_EQ(tex.version(), before + 1);
}

TEST_F(RenderTest, MaterialInstanceLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<Material>("Hull");
    shared->SetColor("_EmissionColor", Color::black());
    Renderer* a = MakeBox("A", Vector3::zero());
    Renderer* b = MakeBox("B", Vector3::zero());
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // The first call gives A a copy of the shared material under a new name; later calls return
    // that same copy. The edits below go to the copy, and B keeps the shared one.
    Material* mine = a->material();
    mine->EnableKeyword("_EMISSION");
    mine->SetColor("_EmissionColor", Color::red());
    mine->SetFloat("_Glossiness", 0.7f);
    mine->SetTextureOffset("_MainTex", {0.5f, 0.0f});
    EXPECT_EQ(mine->name, "Hull (Instance)");
    EXPECT_EQ(a->material(), mine);  // made once
    EXPECT_TRUE(mine->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(shared->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(shared->GetColor("_EmissionColor").r, 0.0f);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_FLOAT_EQ(mine->GetFloat("_Glossiness"), 0.7f);
    EXPECT_FLOAT_EQ(mine->GetTextureOffset("_MainTex").x, 0.5f);
    // Setting the offset must not disturb the scale kept for the same texture.
    EXPECT_EQ(mine->GetTextureScale("_MainTex"), Vector2::one());
    mine->DisableKeyword("_EMISSION");
    EXPECT_FALSE(mine->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(Material().color(), Color::white());
}

TEST_F(RenderTest, ParticlesFollowRateLifetimeAndStop) {
    // Made inactive so that the particle settings are in place before activation, which is when
    // playOnAwake takes effect.
    GameObject* go = Make("Smoke", nullptr, false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.startLifetime = 1.0f;
    ps->emission.rateOverTime = 30.0f;
    GameObject* child = Make("Sparks", go);
    auto* sparks = child->AddComponent<ParticleSystem>();
    sparks->main.playOnAwake = false;
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(sparks->isPlaying());
    Step(30);  // half a second at 30/s
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    Step(60);  // steady state: one lifetime's worth
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    // For a constant rate the multiplier is the rate itself: it becomes 60, not 60 times 30. With
    // a lifetime of one second the count then settles at 60.
    ps->emission.SetRateOverTimeMultiplier(60.0f);
    EXPECT_FLOAT_EQ(ps->emission.rateOverTimeMultiplier(), 60.0f);
    Step(60);
    EXPECT_NEAR(ps->particleCount(), 60, 1);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // until the last one dies
    // One frame more than the 60 of a lifetime, so that the last particle is gone as well.
    Step(61);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    ps->Play();  // and the child with it
    EXPECT_TRUE(sparks->isPlaying());
    // With emission off the rate adds nothing in ten frames, yet Emit still adds its five at once.
    ps->emission.enabled = false;
    Step(10);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(RenderTest, ParticlesMoveAndCanBeShiftedInPlace) {
    GameObject* go = Make("Flare", nullptr, false);
    go->transform()->SetPosition({100.0f, 0.0f, 0.0f});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.startSpeed = 10.0f;  // along +z
    ps->main.startLifetime = 10.0f;
    ps->emission.enabled = false;
    ps->velocityOverLifetime.enabled = true;
    ps->velocityOverLifetime.velocity = {0.0f, 2.0f, 0.0f};
    go->SetActive(true);
    ps->Emit(3);
    // One second: z gains 10 from the start speed and y gains 2 from the velocity module, while x
    // stays at the object's 100. The lifetime drops from 10 to 9.
    Step(60);
    std::vector<Particle> live;
    ASSERT_EQ(ps->GetParticles(live), 3);
    EXPECT_TRUE(VectorNear(live[0].position, {100.0f, 2.0f, 10.0f}, 1e-3f));
    EXPECT_NEAR(live[0].remainingLifetime, 9.0f, 1e-4f);
    // A floating-origin shift moves every live particle back.
    for (Particle& p : live)
        p.position -= Vector3(100.0f, 0.0f, 0.0f);
    live[2].remainingLifetime = 0.0f;  // and a spent one is dropped
    // Three are handed in but the spent one is not kept, so two come back. It was the last, which
    // leaves the index of live[1] as it was.
    ps->SetParticles(live, 3);
    ASSERT_EQ(ps->GetParticles(live), 2);
    EXPECT_TRUE(VectorNear(live[1].position, {0.0f, 2.0f, 10.0f}, 1e-3f));
}

TEST_F(RenderTest, LodGroupShowsOneLevelByScreenHeight) {
    Camera* cam = MakeCamera();
    cam->fieldOfView = 90.0f;  // screen height at distance d is 2d
    Renderer* detailed = MakeBox("Detailed", {0.0f, 0.0f, 10.0f});
    Renderer* coarse = MakeBox("Coarse", {0.0f, 0.0f, 10.0f});
    GameObject* group = Make("Tank");
    group->transform()->SetPosition({0.0f, 0.0f, 10.0f});
    auto* lod = group->AddComponent<LODGroup>();
    lod->size = 4.0f;
    // A level shows when the relative height reaches its threshold and no earlier level's. 0.05
    // misses 0.1 but reaches 0.02, so level 1 shows; 0.01 reaches neither, which gives -1.
    lod->lods = {{0.1f, {detailed}}, {0.02f, {coarse}}};
    struct Case {
        float z;
        int level;
        bool detailedSeen, coarseSeen;
    };
    // Relative height 4 / (2 z): 0.2 at 10 m, 0.05 at 40 m, 0.01 at 200 m.
    for (const Case& c : {Case{10.0f, 0, true, false}, Case{40.0f, 1, false, true}, Case{200.0f, -1, false, false}}) {
        // The boxes are not children of the group, so they are moved along with it.
        for (GameObject* g : {group, detailed->gameObject(), coarse->gameObject()})
            g->transform()->SetPosition({0.0f, 0.0f, c.z});
        Step();
        EXPECT_EQ(lod->currentLOD(), c.level) << c.z;
        EXPECT_EQ(detailed->isVisible(), c.detailedSeen) << c.z;
        EXPECT_EQ(coarse->isVisible(), c.coarseSeen) << c.z;
    }
    // Still at 200 m, where no level would show by height: the forced level overrides the
    // measurement.
    lod->ForceLOD(0);
    Step();
    EXPECT_TRUE(detailed->isVisible());
}

// A renderer listed by two groups goes by the one listed last; one whose group is off, or no longer lists it, is
// culled by the view alone, from the next frame on.
TEST_F(RenderTest, ARendererGoesByTheLastActiveGroupListingIt) {
    Camera* cam = MakeCamera();
    cam->fieldOfView = 90.0f;  // screen height at distance d is 2d
    Renderer* shared = MakeBox("Shared", {0.0f, 0.0f, 40.0f});
    // Both groups measure the same 0.05, and the thresholds alone decide which level each one
    // shows. The renderer lists start empty and are filled afterwards.
    auto makeGroup = [&](const char* name, float threshold0, float threshold1) {
        GameObject* g = Make(name);
        g->transform()->SetPosition({0.0f, 0.0f, 40.0f});
        auto* lod = g->AddComponent<LODGroup>();
        lod->size = 4.0f;  // relative height 4 / 80 = 0.05 at 40 m
        lod->lods = {{threshold0, {}}, {threshold1, {}}};
        return lod;
    };
    LODGroup* first = makeGroup("First", 0.01f, 0.001f);  // level 0 at 40 m
    LODGroup* last = makeGroup("Last", 0.5f, 0.2f);       // no level at 40 m
    first->lods[0].renderers = {shared};
    last->lods[1].renderers = {shared};
    struct Frame {
        const char* name;
        std::function<void()> edit;
        bool seen;
    };
    // The edits add up from row to row. Last stays disabled from the fourth row on, so the listing
    // it still holds no longer counts when First clears its own.
    const Frame frames[] = {
        {"the last group shows no level", [] {}, false},
        {"its level reached", [&] { last->lods[1].screenRelativeTransitionHeight = 0.04f; }, true},
        {"its level passed again", [&] { last->lods[1].screenRelativeTransitionHeight = 0.2f; }, false},
        {"the last group off: the first one's level shows", [&] { last->SetEnabled(false); }, true},
        {"the first one shows another level", [&] { first->ForceLOD(1); }, false},
        {"no group lists it",
         [&] {
             first->lods[0].renderers.clear();
             first->lods[1].renderers.clear();
         },
         true},
        {"out of view",
         [&] {
             shared->transform()->SetPosition({0.0f, 0.0f, -40.0f});
         },
         false},
    };
    for (const Frame& f : frames) {
        f.edit();
        Step();
        EXPECT_EQ(shared->isVisible(), f.seen) << f.name;
    }
}

TEST_F(RenderTest, LinesAndTrailsKeepTheirPoints) {
    auto* line = Make("Line")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {10.0f, 0.0f, 0.0f});
    // A count of 2 allows the indices 0 and 1. The write is logged and leaves the line alone, as
    // the bounds below confirm: 10 between the points and 1 for the width.
    line->SetPosition(2, {1.0f, 1.0f, 1.0f});
    EXPECT_TRUE(log.Contains("index 2 out of range"));
    EXPECT_FLOAT_EQ(line->bounds().size().x, 11.0f);  // with the line's width

    GameObject* jet = Make("Jet");
    auto* trail = jet->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 1.0f;
    // One step of 0.6 is short of the minimum distance of 1, two make 1.2. Half a second is 30
    // frames, hence 15 points.
    for (int i = 0; i < 60; ++i) {
        jet->transform()->SetPosition({0.0f, 0.0f, static_cast<float>(i) * 0.6f});
        Step();
    }
    // 0.6 m a frame, one point every other frame, half a second kept: about 15 points.
    EXPECT_NEAR(trail->positionCount(), 15, 1);
    // A shift moves the kept points and keeps their ages: the same points expire as before.
    const int kept = trail->positionCount();
    const Vector3 last = trail->GetPosition(kept - 1);
    trail->ShiftPoints({0.0f, -100.0f, 0.0f});
    EXPECT_EQ(trail->positionCount(), kept);
    EXPECT_TRUE(VectorNear(trail->GetPosition(kept - 1), last + Vector3(0.0f, -100.0f, 0.0f), 1e-4f));
    trail->emitting = false;
    // 40 frames outlast the 30 a point is kept, and with emitting off no new ones replace them.
    Step(40);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(RenderTest, ShadersByNameAndGlobalValues) {
    EXPECT_NE(Shader::Find("Standard"), nullptr);
    EXPECT_EQ(Shader::Find("Custom/NightVision"), nullptr);
    Shader::Register("Custom/NightVision");
    auto nv = Shader::Find("Custom/NightVision");
    ASSERT_NE(nv, nullptr);
    Camera* cam = MakeCamera();
    cam->SetReplacementShader(nv, "");
    EXPECT_EQ(cam->replacementShader()->name, "Custom/NightVision");
    cam->ResetReplacementShader();
    EXPECT_EQ(cam->replacementShader(), nullptr);
    Shader::SetGlobalFloat("_Brightness", 2.0f);
    // One name is the beginning of the other, yet each keeps its own value. The integer is read
    // back through the float getter.
    Shader::SetGlobalInt("_Bright", 1);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_Brightness"), 2.0f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_Bright"), 1.0f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_Unset"), 0.0f);
}

TEST_F(RenderTest, WorldSettingsThroughTheirFacades) {
    RenderSettings::Get().fog = true;
    RenderSettings::Get().fogColor = Color::gray();
    // A level past the end is brought down to the last one there is.
    QualitySettings::SetQualityLevel(99);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), static_cast<int>(QualitySettings::names().size()) - 1);
    Screen::SetResolution(800, 600, false);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_TRUE(RenderSystem::Of(world).settings.fog);
    // Creating a world also makes it the one the facades read, so Get() below no longer sees the
    // fog that was switched on above.
    World other;  // a fresh world has its own settings
    EXPECT_FALSE(RenderSettings::Get().fog);
}

}  // namespace
}  // namespace sortie::engine::test
