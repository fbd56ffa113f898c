/*
 * Keeps a world's cameras, renderers, level-of-detail groups, trails and particle systems in lists
 * and runs the end-of-frame pass over them. RenderFrame adds trail points, notes each listed
 * renderer's level of detail, lets the enabled cameras render in turn, and then tells every
 * renderer whether it was seen. Cull, called while a camera renders, leaves its result on the
 * renderers as the current pass number, so old notes lapse when the number goes up. The static
 * screen, settings and quality calls at the end read and write the same system, found through the
 * current world.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/CullView.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace sortie::engine {

// Made on first use, so a world that asks for no rendering state has no RenderSystem. Code that
// must not create one asks GetSystem instead, as Renderer::OnDisable does.
RenderSystem& RenderSystem::Of(World& world) {
    if (auto* s = world.GetSystem<RenderSystem>()) return *s;
    return world.AddSystem<RenderSystem>(world);
}

void RenderSystem::Add(Camera* c) {
    AddOnce(cameras_, c);
}
void RenderSystem::Remove(Camera* c) {
    RemoveItem(cameras_, c);
}
void RenderSystem::Add(Renderer* r) {
    AddOnce(renderers_, r);
}
void RenderSystem::Remove(Renderer* r) {
    RemoveItem(renderers_, r);
}
void RenderSystem::Add(LODGroup* g) {
    AddOnce(lodGroups_, g);
}
void RenderSystem::Remove(LODGroup* g) {
    RemoveItem(lodGroups_, g);
}
void RenderSystem::Add(TrailRenderer* t) {
    AddOnce(trails_, t);
}
void RenderSystem::Remove(TrailRenderer* t) {
    RemoveItem(trails_, t);
}
void RenderSystem::Add(ParticleSystem* p) {
    AddOnce(particles_, p);
}
void RenderSystem::Remove(ParticleSystem* p) {
    RemoveItem(particles_, p);
}

// Looks up with find, so asking for an unknown name gives nullptr and leaves no empty entry
// behind.
std::shared_ptr<Material> RenderSystem::FindSharedMaterial(const std::string& name) const {
    auto it = sharedMaterials_.find(name);
    return it == sharedMaterials_.end() ? nullptr : it->second;
}

// Replaces what the name stood for. Renderers already holding the old material keep it through
// their own shared pointers.
void RenderSystem::KeepSharedMaterial(const std::string& name, std::shared_ptr<Material> m) {
    sharedMaterials_[name] = std::move(m);
}

// The size is the screen's at the first request: asked for at 1920x1080, the texture is not
// resized by a later Screen::SetResolution.
std::shared_ptr<RenderTexture> RenderSystem::SharedRenderTexture(const std::string& name) {
    auto& slot = sharedTargets_[name];
    if (!slot) {
        slot = std::make_shared<RenderTexture>(screen.width, screen.height);
        slot->name = name;
    }
    return slot;
}

std::vector<Camera*> RenderSystem::cameras() const {
    std::vector<Camera*> out;
    CollectCameras(out);
    return out;
}

void RenderSystem::CollectCameras(std::vector<Camera*>& out) const {
    out.clear();
    for (const auto& r : cameras_)
        if (Camera* c = r.get(); c != nullptr && c->isActiveAndEnabled()) out.push_back(c);
    // By depth, cameras of equal depth in the order they were added: an insertion sort, which is stable and, for
    // the few cameras a world has, allocates nothing (a stable sort takes a buffer on every call).
    for (std::size_t i = 1; i < out.size(); ++i) {
        Camera* c = out[i];
        std::size_t j = i;
        // The strict comparison leaves equal depths in place. Depths A 0, B -1, C 0 come out as B,
        // A, C.
        for (; j > 0 && c->depth < out[j - 1]->depth; --j)
            out[j] = out[j - 1];
        out[j] = c;
    }
}

// One pass that keeps the lowest instance ID, so the answer does not depend on the order in which
// cameras were enabled.
Camera* RenderSystem::mainCamera() const {
    Camera* best = nullptr;
    for (const auto& r : cameras_) {
        Camera* c = r.get();
        if (c == nullptr || !c->isActiveAndEnabled() || !c->gameObject()->CompareTag("MainCamera")) continue;
        if (best == nullptr || c->gameObject()->GetInstanceID() < best->gameObject()->GetInstanceID()) best = c;
    }
    return best;
}

// A second call in the same frame returns at once, so no particle system is advanced twice by the
// same step.
void RenderSystem::BeforeLateUpdate(float dt) {
    if (lastParticleFrame_ == world_.frameCount()) return;
    lastParticleFrame_ = world_.frameCount();
    // Indexed, with the size read each time round, so a system appended while another advances is
    // reached too and no iterator is left dangling.
    for (std::size_t i = 0; i < particles_.size(); ++i)
        if (ParticleSystem* p = particles_[i].get()) p->Advance(dt);
}

void RenderSystem::FrameEnd() {
    RenderFrame();
}

// What is seen adds up over the cameras of a pass: a renderer marked by one is skipped for the
// next, and none takes the mark away. The mark is the pass number itself, so nothing has to be
// reset between frames.
void RenderSystem::Cull(const Camera& camera) {
    // The camera's pose and planes, worked out at the first box and kept for the others: nothing moves meanwhile.
    std::optional<CullView> view;
    for (const auto& ref : renderers_) {
        const Renderer* r = ref.get();
        if (r == nullptr || !r->isActiveAndEnabled() || r->seenIn_ == pass_) continue;
        // A renderer noted in a group this pass counts only for cameras that pick its level. One
        // in no group holds an older number in lodIn_ and goes straight to the box test.
        if (r->lodIn_ == pass_ && r->lodGroup_->LevelFor(camera) != r->lodLevel_) continue;
        const Bounds box = r->bounds();
        const int layer = r->gameObject()->layer();
        if (!view) view.emplace(camera);
        if (view->Sees(box, layer)) const_cast<Renderer*>(r)->seenIn_ = pass_;
    }
}

// The order matters: trails move first so that their bounds hold this frame's points, level notes
// come before any camera culls, and visibility is announced only after the last camera, so that a
// renderer missed by one and seen by another gets no false change.
void RenderSystem::RenderFrame() {
    for (std::size_t i = 0; i < trails_.size(); ++i)
        if (TrailRenderer* t = trails_[i].get()) t->Track(world_.frameTime());

    // Which level of which group each renderer belongs to (the last one listing it), noted on the renderer for
    // this pass; nothing is seen yet in it.
    ++pass_;
    for (const auto& ref : lodGroups_) {
        const LODGroup* g = ref.get();
        if (g == nullptr || !g->isActiveAndEnabled()) continue;
        for (int level = 0; level < g->lodCount(); ++level)
            for (const auto& r : g->lods[level].renderers)
                if (Renderer* listed = r.get()) {
                    // Later listings overwrite earlier ones: a renderer listed in levels 0 and 1
                    // of a group ends with level 1, and is culled while a camera picks level 0.
                    listed->lodGroup_ = g;
                    listed->lodLevel_ = level;
                    listed->lodIn_ = pass_;
                }
    }

    std::vector<Camera*> cams = std::move(passCameras_);
    CollectCameras(cams);
    for (Camera* c : cams) {
        current_ = c;
        c->Render();
    }
    current_ = nullptr;
    passCameras_ = std::move(cams);
    // The main camera is looked up only for groups to set: a world without any has none to look up.
    if (Camera* m = lodGroups_.empty() ? nullptr : Camera::main())
        for (const auto& ref : lodGroups_)
            if (LODGroup* g = ref.get()) g->SetCurrent(g->LevelFor(*m));

    // Copied: a visibility handler may enable or disable renderers.
    std::vector<Renderer*> all = std::move(passRenderers_);
    all.clear();
    for (const auto& ref : renderers_)
        if (ref) all.push_back(ref.get());
    // Renderers that are listed but were not marked get false here, which is how leaving every
    // camera's view is noticed.
    for (Renderer* r : all)
        r->SetVisible(r->seenIn_ == pass_);
    passRenderers_ = std::move(all);
}

namespace {
// The world must exist, but its RenderSystem need not: Of adds it, so screen and quality values
// can be set before anything is drawn.
RenderSystem& Current() {
    World* w = World::Current();
    if (w == nullptr) throw std::logic_error("rendering state used with no world");
    return RenderSystem::Of(*w);
}
}  // namespace

int Screen::width() {
    return Current().screen.width;
}
int Screen::height() {
    return Current().screen.height;
}
float Screen::dpi() {
    return Current().screen.dpi;
}
bool Screen::fullScreen() {
    return Current().screen.fullScreen;
}
ScreenOrientation Screen::orientation() {
    return Current().screen.orientation;
}
void Screen::SetOrientation(ScreenOrientation o) {
    Current().screen.orientation = o;
}
// Each side is at least 1, so SetResolution(0, 720, false) stores 1x720 and screen-sized textures
// made afterwards get no zero or negative side from it.
void Screen::SetResolution(int w, int h, bool full) {
    ScreenState& s = Current().screen;
    s.width = std::max(1, w);
    s.height = std::max(1, h);
    s.fullScreen = full;
}
void Screen::SetSleepTimeoutNever(bool never) {
    Current().screen.sleepTimeoutNever = never;
}

// A reference into the world's own state: writes through it take effect directly, and it must not
// be kept longer than the world.
RenderSettingsState& RenderSettings::Get() {
    return Current().settings;
}

int QualitySettings::GetQualityLevel() {
    return Current().quality.level;
}
// With the six default names, 9 becomes 5 and -1 becomes 0. Only the index changes; shadow
// distance and the other quality values stay as they are.
void QualitySettings::SetQualityLevel(int index, bool) {
    QualityState& q = Current().quality;
    q.level = std::clamp(index, 0, static_cast<int>(q.names.size()) - 1);
}
const std::vector<std::string>& QualitySettings::names() {
    return Current().quality.names;
}
QualityState& QualitySettings::Get() {
    return Current().quality;
}

}  // namespace sortie::engine
