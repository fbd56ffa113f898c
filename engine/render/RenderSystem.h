#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"

namespace sortie::engine {

class Camera;
class Renderer;
class LODGroup;
class Light;
class Material;
class RenderTexture;
class TrailRenderer;
class ParticleSystem;

enum class ScreenOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5
};
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettingsState {
    bool fog = false;
    Color fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight = {0.212f, 0.227f, 0.259f, 1.0f};
    Color ambientSkyColor = {0.212f, 0.227f, 0.259f, 1.0f};
    Color ambientEquatorColor = {0.114f, 0.125f, 0.133f, 1.0f};
    Color ambientGroundColor = {0.047f, 0.043f, 0.035f, 1.0f};
    float ambientIntensity = 1.0f;
    float reflectionIntensity = 1.0f;
    std::shared_ptr<Material> skybox;
    Ref<Light> sun;
};

struct QualityState {
    std::vector<std::string> names = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    int level = 3;
    float shadowDistance = 150.0f;
    float lodBias = 1.0f;
    int antiAliasing = 0;
    int vSyncCount = 1;
    int pixelLightCount = 4;
    int maximumLODLevel = 0;
};

// Global shader values and the shader names Shader::Find knows.
struct ShaderState {
    std::set<std::string, std::less<>> known = {"Standard",         "Unlit/Color", "Unlit/Texture",
                                                "Sprites/Default",  "UI/Default",  "Particles/Standard Unlit",
                                                "Skybox/Procedural"};
    bool contentRead = false;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, Vector4, std::less<>> vectors;
    std::set<std::string, std::less<>> keywords;
};

struct ScreenState {
    int width = 1920;
    int height = 1080;
    float dpi = 96.0f;
    bool fullScreen = true;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool sleepTimeoutNever = false;
};

// The world's rendering state. At the end of each frame (where a renderer would draw) every enabled camera, in
// depth order, runs its pre-cull, pre-render and post-render hooks, clears its target texture, and the renderers'
// visibility is worked out against the cameras' frusta, masks and per-layer cull distances.
class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(World& world) : world_(world) {}
    static RenderSystem& Of(World& world);

    int order() const override { return 200; }
    void BeforeLateUpdate(float dt) override;  // particle systems advance on scaled time
    void FrameEnd() override;
    // The end-of-frame pass, also callable by tests and tools outside a frame.
    void RenderFrame();

    ScreenState screen;
    RenderSettingsState settings;
    QualityState quality;
    ShaderState shaders;
    RenderTexture* activeTexture = nullptr;

    // Called for every camera as it renders (the engine-wide camera callbacks).
    std::vector<std::function<void(Camera*)>> onPreCull;
    std::vector<std::function<void(Camera*)>> onPreRender;
    std::vector<std::function<void(Camera*)>> onPostRender;
    Camera* currentCamera() const { return current_; }

    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(LODGroup* g);
    void Remove(LODGroup* g);
    void Add(TrailRenderer* t);
    void Remove(TrailRenderer* t);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);
    // Shared materials by asset name, so that every renderer naming one sees the same material.
    std::shared_ptr<Material> FindSharedMaterial(const std::string& name) const;
    void KeepSharedMaterial(const std::string& name, std::shared_ptr<Material> m);
    // A render texture by name, made (screen-sized) on first use.
    std::shared_ptr<RenderTexture> SharedRenderTexture(const std::string& name);
    // Marks what camera sees this frame (the render pass calls it between pre-cull and pre-render).
    void Cull(const Camera& camera);
    // The enabled camera tagged "MainCamera" made first (scripts ask every frame: no sorting here).
    Camera* mainCamera() const;
    // Enabled cameras on active objects, by depth then creation.
    std::vector<Camera*> cameras() const;
    const std::vector<Ref<Renderer>>& renderers() const { return renderers_; }

private:
    World& world_;
    int lastParticleFrame_ = -1;  // once a frame each, even when made inside another system's hook
    int lastRenderFrame_ = -1;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Renderer>> renderers_;
    std::vector<Ref<LODGroup>> lodGroups_;
    std::vector<Ref<TrailRenderer>> trails_;
    std::vector<Ref<ParticleSystem>> particles_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> sharedMaterials_;
    std::map<std::string, std::shared_ptr<RenderTexture>, std::less<>> sharedTargets_;
    Camera* current_ = nullptr;
    // The number of the render pass whose notes on the renderers hold (what the cameras saw, the levels of detail).
    // A pass started inside another's handler takes the next, and the outer one goes on with the inner one's notes.
    std::uint64_t pass_ = 1;  // the renderers' notes start at 0: none holds before the first pass
    // The render pass's lists, kept so that a frame allocates nothing once they have grown. A pass takes them
    // while it runs, so that one started from inside a handler makes its own.
    std::vector<Camera*> passCameras_;
    std::vector<Renderer*> passRenderers_;

    void CollectCameras(std::vector<Camera*>& out) const;
};

// The current world's screen.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static bool fullScreen();
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation o);
    static void SetResolution(int width, int height, bool fullScreen);
    static void SetSleepTimeoutNever(bool never);
};

// The current world's fog, ambient light and skybox.
class RenderSettings {
public:
    static RenderSettingsState& Get();
};

class QualitySettings {
public:
    static int GetQualityLevel();
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);  // clamped to the known levels
    static const std::vector<std::string>& names();
    static QualityState& Get();
};

}  // namespace sortie::engine
