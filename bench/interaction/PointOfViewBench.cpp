// CPU cost of the player's point of view: a floating-origin shift of the gameplay scene with 32 F-16Cs (and its
// check when no shift is due, which allocates nothing: counted in a build without the address sanitizer), one frame
// of three target-label layers over 100 units, a tactical-map redraw of 200 units, and one frame of an F-16C's
// camera rigs.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/BenchContent.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetClient.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/foundation/PlayerUnitLib.h"
#include "game/interaction/CameraFreeMode.h"
#include "game/interaction/CameraManager.h"
#include "game/interaction/OwnerInfo.h"
#include "game/interaction/cameras/CameraMountBodyMove.h"
#include "game/interaction/cameras/CameraMountScript.h"
#include "game/interaction/cameras/CameraMountZoomPan.h"
#include "game/interaction/cameras/CameraZoomController.h"
#include "game/interaction/cameras/FloatingOrigin.h"
#include "game/interaction/cameras/ViewModeController.h"
#include "game/interaction/cameras/cameraShaking.h"
#include "game/interaction/labels/HUDDisplayUI.h"
#include "game/interaction/labels/HUDItem_controller.h"
#include "game/interaction/labels/HUDTargetSearching.h"
#include "game/interaction/map/MapUIController.h"
#include "game/session/MainGamePlay.h"
#include "game/session/MainGamePlayInstantCombat.h"

#if defined(__SANITIZE_ADDRESS__)
#define SORTIE_COUNT_ALLOCATIONS 0
#else
// The replaced operators below would take the place of the sanitizer's own new and delete, so they
// exist just when this is 1; the code that reads the counter sits behind the same switch.
#define SORTIE_COUNT_ALLOCATIONS 1
#endif

#if SORTIE_COUNT_ALLOCATIONS
namespace {
// One count for the whole process, whichever thread allocates. Relaxed order is enough because
// just the total matters, and constant initialisation makes the counter usable by allocations that
// run before main.
std::atomic<long long> allocations{0};
}  // namespace
// Replaces the global operator new for the whole program; the library's default array and nothrow
// forms forward here, so they are counted too, while the over-aligned forms are not. A request for
// 0 bytes asks malloc for 1, since malloc(0) may return null, which would be taken here for lack
// of memory.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Must stay paired with the malloc above: memory from one allocator can't be released by another.
// Deleting null is fine, as free ignores it.
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may pick this sized form when it knows the object's size, so it has to free in the
// same way.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

using bench::ContentFolder;

// The dogfight training's gameplay scene, offline, with its own F-16C and 31 more over the field.
class Battle {
public:
    // The session's static fields are written after ResetSession, so the reset can't undo them,
    // and before LoadScene, so they are in place when the scene comes up.
    Battle() {
        world.AddLogSink([](const engine::LogRecord&) {});
        engine::ContentLibrary::Install(world, ContentFolder());
        MainGamePlay::ResetSession();
        MainGamePlay::gameMode = MainGamePlay::GameMode::InstantCombat;
        MainGamePlay::terrain_name = "Terrain_Iraq_1990_3";
        MainGamePlay::campaign_name = "Training_Dogfight";
        MainGamePlay::itemCode_player = PlayerUnitLib::F16C;
        MainGamePlay::playerTeamId = PlayerUnitLib::GetPlayerTeamID(PlayerUnitLib::F16C);
        MainGamePlayInstantCombat::addBattleTicket = false;
        engine::NetClient::Install(world).SetOfflineMode(true);
        if (!world.LoadScene("MainGamePlay")) throw std::runtime_error("no MainGamePlay scene");
        // Gives the scene up to 300 frames, 5 simulated seconds, to produce the object tagged
        // Player, and stops at the first frame that has one.
        for (int i = 0; i < 300 && world.FindWithTag("Player") == nullptr; ++i)
            world.Step(kFrame);
        GameObject* prefab = engine::Resources::Load("F16C");
        // The 31 extra aircraft stand in a row 500 m apart, from x = -8000 to x = -8000 + 500 * 30
        // = 7000.
        for (int i = 0; i < 31; ++i)
            world.Instantiate(prefab, Vector3(-8000.0f + 500.0f * i, 4000.0f, 3000.0f), engine::Quaternion::identity());
        world.Step(kFrame);
        // Created inactive and switched on once its component is attached; the step after that
        // lets it start before a benchmark calls it by hand.
        viewpoint = world.CreateGameObject("BenchViewpoint", nullptr, false);
        origin = viewpoint->AddComponent<FloatingOrigin>();
        viewpoint->SetActive(true);
        world.Step(kFrame);
        CameraManager::index = 0;
    }
    // The session state is static and outlives this object, so it is reset for the next benchmark.
    // The body runs before the members are destroyed, so the world still exists at this point.
    ~Battle() { MainGamePlay::ResetSession(); }
    engine::World world;
    GameObject* viewpoint = nullptr;
    FloatingOrigin* origin = nullptr;
};

// Puts the viewpoint 600 m out before each check, at +600 and -600 on x in turn, so that
// successive shifts go opposite ways instead of carrying the scene ever further in one direction.
// SlowUpdate is called directly, which keeps the rest of a world step out of the time.
void BM_FloatingOriginShiftOf32Aircraft(benchmark::State& state) {
    Battle battle;
    float side = 1.0f;
    for (auto _ : state) {
        battle.viewpoint->transform()->SetPosition({600.0f * side, 0.0f, 0.0f});
        side = -side;
        battle.origin->SlowUpdate();
    }
    // To be compared with the iteration count: a much lower number means that the timed calls were
    // mostly checks without a shift.
    state.counters["shifts"] = battle.origin->shiftCount;
    state.counters["bodies"] = static_cast<double>(battle.world.FindObjectsOfType<engine::Rigidbody>().size());
}
BENCHMARK(BM_FloatingOriginShiftOf32Aircraft)->Unit(benchmark::kMillisecond);

// The viewpoint rests about 137 m from the origin (the root of 100² + 50² + 80²) and is not moved
// again, so repeated checks see the same position.
void BM_FloatingOriginCheckWithoutAShift(benchmark::State& state) {
    Battle battle;
    battle.viewpoint->transform()->SetPosition({100.0f, 50.0f, -80.0f});
#if SORTIE_COUNT_ALLOCATIONS
    // Read after the battle is built, so the many allocations of the setup stay out of the
    // difference.
    const long long before = allocations.load();
#endif
    for (auto _ : state)
        battle.origin->SlowUpdate();
#if SORTIE_COUNT_ALLOCATIONS
    // Taken before the counters are filled in, because adding an entry to state.counters allocates
    // by itself.
    const long long made = allocations.load() - before;
    state.counters["allocations_per_check"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    // Tests the total, not the average: one allocation in a million checks would show as almost 0
    // per check but still fails the run.
    if (made != 0) state.SkipWithError("the floating origin's check allocated");
#endif
}
BENCHMARK(BM_FloatingOriginCheckWithoutAShift)->Unit(benchmark::kNanosecond);

// Three label layers over 100 units around a camera, labels already made.
void BM_LabelsOnThreeLayersOf100Targets(benchmark::State& state) {
    engine::World world;
    world.AddLogSink([](const engine::LogRecord&) {});
    GameObject* eye = world.CreateGameObject("Eye");
    eye->tag = "MainCamera";
    // The far plane lies well beyond the units, the farthest of which is about 6.5 km away.
    eye->AddComponent<engine::Camera>()->farClipPlane = 40000;
    GameObject* canvas = world.CreateGameObject("HUDCanvas");
    canvas->AddComponent<engine::Canvas>();
    auto* rect = canvas->AddComponent<engine::RectTransform>();
    GameObject* item = world.CreateAsset("Label");
    item->AddComponent<engine::RectTransform>();
    auto* c = item->AddComponent<HUDItem_controller>();
    // Walks over pointers to members, so one body makes both text children and stores each in its
    // own field of the controller.
    for (auto [field, name] :
         {std::pair{&HUDItem_controller::textName, "Name"}, std::pair{&HUDItem_controller::textDistance, "Distance"}}) {
        GameObject* t = world.CreateAsset(name);
        t->transform()->SetParent(item->transform(), false);
        c->*field = t->AddComponent<engine::Text>();
    }
    GameObject* icon = world.CreateAsset("Icon");
    icon->transform()->SetParent(item->transform(), false);
    c->icon = icon->AddComponent<engine::Image>();
    for (int i = 0; i < 100; ++i) {
        GameObject* u = world.CreateGameObject("Unit" + std::to_string(i), nullptr, false);
        // Even units go on layer 13 and odd ones on 15, 50 on each.
        u->SetLayer(i % 2 == 0 ? 13 : 15);
        // A ring of 6 km radius around the camera, climbing from 500 m to 2480 m. Nine steps of
        // 0.7 rad make 6.3, just over a full turn, so the units form nine slowly turning spokes on
        // all sides of the camera.
        u->transform()->SetPosition({std::sin(i * 0.7f) * 6000.0f, 500.0f + 20.0f * i, std::cos(i * 0.7f) * 6000.0f});
        u->AddComponent<engine::BoxCollider>()->size = {10, 3, 15};
        // Without gravity the units keep their places during the seconds stepped below.
        u->AddComponent<engine::Rigidbody>()->useGravity = false;
        u->AddComponent<OwnerInfo>()->ownerName = "Pilot " + std::to_string(i);
        u->SetActive(true);
    }
    std::vector<HUDDisplayUI*> layers;
    // The masks select 50, 50 and 100 units, so with one label per selected unit the three layers
    // hold 200 together.
    for (int mask : {1 << 13, 1 << 15, (1 << 13) | (1 << 15)}) {
        GameObject* layer = world.CreateGameObject("Layer", canvas->transform(), false);
        auto* search = layer->AddComponent<HUDTargetSearching>();
        search->layerMask = mask;
        auto* d = layer->AddComponent<HUDDisplayUI>();
        d->canvasRect = rect;
        d->targetSearching = search;
        d->targetTag = "ShowAll";
        d->itemTemplate = item;
        layer->SetActive(true);
        layers.push_back(d);
    }
    // Runs about 6.5 simulated seconds before the timing, so that the searches and the making of
    // labels are done and the loop measures updates of existing ones.
    for (int i = 0; i < static_cast<int>(6.5f / kFrame); ++i)
        world.Step(kFrame);
    std::size_t labels = 0;
    for (HUDDisplayUI* d : layers)
        labels += d->items.size();
    for (auto _ : state)
        for (HUDDisplayUI* d : layers)
            d->LateUpdate();
    state.counters["labels"] = static_cast<double>(labels);
}
BENCHMARK(BM_LabelsOnThreeLayersOf100Targets)->Unit(benchmark::kMicrosecond);

// A redraw of the tactical map's content with 200 units on it.
void BM_MapRedrawOf200Units(benchmark::State& state) {
    engine::World world;
    world.AddLogSink([](const engine::LogRecord&) {});
    MainGamePlay::playerTeamId = 1;
    GameObject* viewGo = world.CreateGameObject("MapView", nullptr, false);
    viewGo->transform()->SetPosition({0, 40000, 0});
    auto* view = viewGo->AddComponent<MapUIController>();
    view->tMapTextGroup = world.CreateGameObject("Drawn", viewGo->transform())->transform();
    for (auto [field, name] : {std::pair{&MapUIController::mapBlip_BLUE_Icon_template, "Blue"},
                               std::pair{&MapUIController::mapBlip_RED_Icon_template, "Red"},
                               std::pair{&MapUIController::mapBlip_BLACK_Icon_template, "Black"}}) {
        GameObject* t = world.CreateAsset(name);
        t->AddComponent<engine::TextMesh>();
        view->*field = t;
    }
    for (int i = 0; i < 200; ++i) {
        GameObject* u = world.CreateGameObject("Unit", nullptr, false);
        u->tag = i % 4 == 0 ? "GroundVehicle" : "Aircraft";
        // Layers 13, 15 and 0 take turns, giving 67, 67 and 66 units. With every fourth unit a
        // ground vehicle, the tags and layers mix in all combinations.
        u->SetLayer(i % 3 == 0 ? 13 : i % 3 == 1 ? 15 : 0);
        u->transform()->SetPosition({100.0f * i, 0, -50.0f * i});
        u->AddComponent<engine::Rigidbody>()->useGravity = false;
        u->AddComponent<OwnerInfo>()->appearOnMap = true;
        u->SetActive(true);
    }
    viewGo->SetActive(true);
    world.Step(kFrame);
    // The zero-length step lets pending removals happen without advancing time. Without it the
    // items of past redraws would pile up under the group and change the work from one iteration
    // to the next.
    for (auto _ : state) {
        view->UpdateTextOnMap();
        state.PauseTiming();
        world.Step(0.0f);  // the last redraw's items go at the end of the frame
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(view->tMapTextGroup->childCount());
    MainGamePlay::ResetSession();
}
BENCHMARK(BM_MapRedrawOf200Units)->Unit(benchmark::kMillisecond);

// One frame of an F-16C's camera rigs: mounts, look, head movement, zoom and shakes of its three cameras, the
// cineview's view mode and free camera.
void BM_CameraRigsOneFrame(benchmark::State& state) {
    engine::World world;
    world.AddLogSink([](const engine::LogRecord&) {});
    engine::ContentLibrary::Install(world, ContentFolder());
    if (!world.LoadScene("FlightTest")) {
        state.SkipWithError("no FlightTest scene");
        return;
    }
    GameObject* jet = world.Instantiate(engine::Resources::Load("F16C"), {0, 5000, 0}, engine::Quaternion::identity());
    jet->tag = "Player";
    CameraManager::index = 0;
    CameraManager::ActivateCameraRigs(jet);
    for (int i = 0; i < 30; ++i)
        world.Step(kFrame);
    // The components are sorted into two lists by type before the timing, so the loop holds just
    // the update calls and none of the casts.
    std::vector<engine::Component*> frame, physics;
    GameObject* cams = world.FindWithTag("CamManager");
    for (engine::Component* c : cams->GetComponentsInChildren<engine::Component>(true)) {
        if (dynamic_cast<CameraMountScript*>(c) != nullptr) physics.push_back(c);
        if (dynamic_cast<CameraMountZoomPan*>(c) || dynamic_cast<CameraMountBodyMove*>(c) ||
            dynamic_cast<CameraZoomController*>(c) || dynamic_cast<cameraShaking*>(c) ||
            dynamic_cast<ViewModeController*>(c) || dynamic_cast<CameraFreeMode*>(c))
            frame.push_back(c);
    }
    // An iteration makes one physics pass and one frame pass, in the order in which a frame runs
    // them.
    for (auto _ : state) {
        for (engine::Component* c : physics)
            c->FixedUpdate();
        for (engine::Component* c : frame)
            c->Update();
    }
    state.counters["components"] = static_cast<double>(frame.size() + physics.size());
    // These statics outlive the local world; activeCamera would otherwise keep pointing to a
    // camera destroyed with it on return.
    CameraManager::index = 0;
    CameraManager::activeCamera = nullptr;
}
BENCHMARK(BM_CameraRigsOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sortie
