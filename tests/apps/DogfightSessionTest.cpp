// The dogfight training as `sortie run --training Dogfight` plays it, with a finger on the screen: the view button
// cycles the views, a pinch zooms the cockpit camera, a tap on a switch label at 45 degrees works the switch; and
// after ejecting through the aircraft's own seat the player spectates.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/sortie/SessionOptions.h"
#include "engine/backend/BackendClient.h"
#include "engine/backend/EmbeddedBackend.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Register.h"
#include "engine/data/DataFolder.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/net/NetClient.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "game/aircraft/ejection/EjectionPilotController.h"
#include "game/aircraft/ejection/EjectionSeatManager.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/flightkit/SkyralisTurbofan.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/CameraManager.h"
#include "game/interaction/Interactable_Object.h"
#include "game/interaction/Interactable_UI_Object.h"
#include "game/interaction/OwnerInfo.h"
#include "game/interaction/cameras/CameraZoomController.h"
#include "game/interaction/labels/Interactable_UI_Display.h"
#include "game/interaction/spectator/SpectatorController.h"
#include "game/interaction/vr/VR_GenericLever.h"
#include "game/session/MainGamePlay.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

class DogfightSession : public engine::test::EngineTest {
protected:
    void SetUp() override {
        CameraManager::index = 0;
        CameraZoomController::currentFOV = 60.0f;
        data = fs::temp_directory_path() / ("sortie-dogfight-" + std::to_string(::getpid()));
        fs::create_directories(data);
        const char* content = std::getenv("SORTIE_CONTENT");
        ASSERT_NE(content, nullptr);
        engine::ContentLibrary::Install(world, content);
        engine::DataFolder& folder = engine::DataFolder::Install(world, data);
        engine::PreferenceStore::Install(world, folder);
        engine::BackendClient::Install(world, engine::EmbeddedBackend::Open(folder));
        app::SessionOptions options;
        options.training = "Dogfight";
        options.vr = Headset();
        app::SessionPlan plan;
        std::string error;
        ASSERT_TRUE(app::ApplySession(options, plan, error)) << error;
        engine::NetClient::Install(world).SetOfflineMode(true);
        input = &engine::InputSystem::Of(world);
        if (Headset()) {
            std::string why;
            auto timeline = engine::InputTimeline::Load("tests/apps/timelines/dogfight_vr_stick_eject.json", &why);
            ASSERT_NE(timeline, nullptr) << why;
            input->AddSource(std::move(timeline));
        } else {
            input->AddSource(std::make_unique<engine::InputScript>([this](double, engine::InputFrame& frame) {
                frame.touches = fingers;
                if (eject) frame.buttons["Eject"] = *eject;
            }));
        }
        ASSERT_TRUE(world.LoadScene("MainGamePlay")) << log.Dump();
        for (int i = 0; i < static_cast<int>(20.0f / kFrame) && Player() == nullptr; ++i)
            Step();
        ASSERT_NE(Player(), nullptr) << log.Dump();
    }
    virtual bool Headset() const { return false; }
    // Past the loading screen's 15 s and the spawn hold's 18 s.
    void RunToTheFight() { RunTo(20.0); }
    void RunTo(double t) {
        while (world.time() < t)
            Step();
    }
    void TearDown() override {
        MainGamePlay::ResetSession();
        MainUICanvasController::_isVR = false;
        CameraManager::index = 0;
        CameraManager::activeCamera = nullptr;
        CameraZoomController::currentFOV = 60.0f;
        BasicTouchControlManager::currentControlMode = BasicTouchControlManager::ControlMode::AIRCRAFT;
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    GameObject* Player() const {
        GameObject* p = world.FindWithTag("Player");
        return p && p->GetComponent<FixedController>() ? p : nullptr;
    }
    static Vector2 Centre(const engine::RectTransform* r) {
        const engine::Rect box = r->screenRect();
        return {box.x + box.width / 2, box.y + box.height / 2};
    }
    void Tap(const Vector2& at) {
        fingers = {{0, at, std::nullopt, 1}};
        Step(2);
        fingers.clear();
        Step(3);
    }
    GameObject* Find(const char* path) const { return world.Find(path); }

    fs::path data;
    engine::InputSystem* input = nullptr;
    std::vector<engine::InputFrame::TouchPoint> fingers;
    std::optional<bool> eject;  // the pad's eject button, once pressed
};

TEST_F(DogfightSession, TapsCycleTheViewsAPinchZoomsAndATapOnASwitchLabelWorksTheSwitch) {
    RunToTheFight();
    ASSERT_EQ(CameraManager::index, 1) << "the spawn shows the tail view outside VR";
    auto* view = Find("UI/TouchControls/AircraftPanel/ViewButton")->GetComponent<engine::RectTransform>();
    ASSERT_TRUE(view->gameObject()->activeInHierarchy());
    // The room allows outside and tail views: tail, fly-by, cockpit, tail.
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        Tap(Centre(view));
        seen.push_back(CameraManager::index);
    }
    EXPECT_EQ(seen, (std::vector<int>{-1, 0, 1, -1}));
    Tap(Centre(view));
    ASSERT_EQ(CameraManager::index, 0);
    engine::Camera* cockpit = CameraManager::activeCamera.get();
    ASSERT_NE(cockpit, nullptr);
    EXPECT_EQ(cockpit->gameObject()->name, "CockpitCamera");
    EXPECT_EQ(engine::Camera::main(), cockpit);

    // Two fingers spread on the free area until the view is at 45 degrees.
    float spread = 60.0f;
    fingers = {{0, {960 - spread, 700}, std::nullopt, 1}, {1, {960 + spread, 700}, std::nullopt, 1}};
    Step(2);
    for (int i = 0; i < 600 && CameraZoomController::currentFOV > 45.0f; ++i) {
        spread += 4.0f;
        fingers = {{0, {960 - spread, 700}, std::nullopt, 1}, {1, {960 + spread, 700}, std::nullopt, 1}};
        Step();
    }
    fingers.clear();
    Step(2);
    EXPECT_LE(CameraZoomController::currentFOV, 45.0f);
    EXPECT_GT(CameraZoomController::currentFOV, 43.0f);
    EXPECT_NEAR(cockpit->fieldOfView, CameraZoomController::currentFOV, 1e-3f);

    // The engine master switch on the front panel is in the middle of the view now: its label shows.
    auto* display = Find("UI/SwitchLabelCanvas/SwitchLabels")->GetComponent<Interactable_UI_Display>();
    GameObject* label = nullptr;
    for (int i = 0; i < static_cast<int>(6.0f / kFrame) && label == nullptr; ++i) {
        Step();
        for (std::size_t k = 0; k < display->items.size(); ++k) {
            GameObject* item = display->items[k].get();
            if (item && item->activeSelf() &&
                display->item_Interactable_UI_Objects[k]->target_Interactable->name == "ENG START")
                label = item;
        }
    }
    ASSERT_NE(label, nullptr) << "no label over the engine master switch";
    auto* master = Player()->transform()->Find("Engine/ENG START")->gameObject()->GetComponent<Interactable_Object>();
    ASSERT_EQ(master->selected_mode, 1) << "the hot start put it on";
    const Vector2 at = Centre(label->GetComponent<engine::RectTransform>());
    RecordProperty("label_x", std::to_string(at.x));
    RecordProperty("label_y", std::to_string(at.y));
    RecordProperty("fov_deg", std::to_string(CameraZoomController::currentFOV));
    auto* fan = Player()->GetComponentInChildren<SkyralisTurbofan>();
    const float running = fan ? fan->engineThrust : 0.0f;
    EXPECT_GT(running, 10000.0f);
    Tap(at);
    EXPECT_EQ(master->selected_mode, 0) << "the tap at " << at.x << ", " << at.y << " clicked the switch";
    EXPECT_EQ(CameraManager::index, 0) << "a tap on a label is no view tap";
    // Its controller acts: the engine spools down and stops pushing.
    ASSERT_NE(fan, nullptr);
    Step(static_cast<int>(8.0f / kFrame));
    EXPECT_NE(fan->core.CurrentEngineState, EngineCore::EngineState::Active);
    EXPECT_LT(fan->engineThrust, 0.2f * running) << "from " << running << " N";
}

TEST_F(DogfightSession, AfterEjectingThePlayerSeesTheTailViewThenSpectatesTheOthers) {
    RunToTheFight();
    // Two units to spectate: the training's AI forces are not built yet.
    std::vector<GameObject*> units;
    for (const char* name : {"Wingman", "Bandit"}) {
        GameObject* go = world.CreateGameObject(name, nullptr, false);
        go->tag = "Aircraft";
        go->transform()->SetPosition(Player()->transform()->position() + Vector3(500.0f * units.size() + 300, 0, 0));
        go->AddComponent<engine::Rigidbody>()->useGravity = false;
        go->AddComponent<OwnerInfo>();
        go->SetActive(true);
        units.push_back(go);
    }
    // The pad's eject button, from the cockpit view once the seat has put itself on the panel (10 s after the
    // spawn): the aircraft's own seat fires and the view leaves the cockpit for the tail.
    auto* seat = Player()->GetComponentInChildren<EjectionSeatManager>(true);
    ASSERT_NE(seat, nullptr);
    GameObject* aircraft = Player();
    RunTo(27.0);
    world.FindWithTag("CamManager")->SendMessage("ActiveCamera", 0, engine::SendMessageOptions::RequireReceiver);
    ASSERT_EQ(CameraManager::index, 0);
    eject = true;
    for (int i = 0; i < 10 && !seat->isEjected; ++i)
        Step();
    eject = false;
    ASSERT_TRUE(seat->isEjected) << log.Dump();
    EXPECT_EQ(CameraManager::index, 1);
    ASSERT_TRUE(CameraManager::activeCamera);
    EXPECT_EQ(CameraManager::activeCamera->gameObject()->name, "TailCamera");
    EXPECT_NE(aircraft->name.find("_downed"), std::string::npos) << aircraft->name;
    // The pilot takes the aircraft's rigs away for its own, which rides down with it.
    Step(60);
    for (const char* tag : {"CamPivot1", "CamPivot2"})
        EXPECT_EQ(world.FindWithTag(tag), nullptr) << tag;
    EXPECT_EQ(BasicTouchControlManager::currentControlMode, BasicTouchControlManager::ControlMode::NONE);
    GameObject* mount = world.FindWithTag("EjectedPilot");
    GameObject* pilotCam = world.FindWithTag("CamPivot3");
    ASSERT_NE(mount, nullptr);
    ASSERT_NE(pilotCam, nullptr);
    // The rig copies the mount once a physics step, so it trails the falling pilot by at most one step's travel.
    const auto* pilot = world.FindObjectOfType<EjectionPilotController>();
    ASSERT_NE(pilot, nullptr);
    ASSERT_TRUE(pilot->rig);
    const float trail = pilot->rig->velocity().magnitude() * world.fixedDeltaTime();
    EXPECT_LE((pilotCam->transform()->position() - mount->transform()->position()).magnitude(), trail + 0.01f)
        << "the ejection rig rides on the pilot";
    EXPECT_EQ(engine::Camera::main()->gameObject()->name, "EjectionCamera");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
    log.Clear();

    // The menu's spectate button.
    Find("MainGamePlay")->GetComponent<MainGamePlay>()->SpectateButtonClick();
    EXPECT_EQ(BasicTouchControlManager::currentControlMode, BasicTouchControlManager::ControlMode::SPECTATOR);
    Step(static_cast<int>(1.5f / kFrame));
    auto* spectator = world.FindObjectOfType<SpectatorController>();
    ASSERT_NE(spectator, nullptr);
    EXPECT_EQ(world.FindWithTag("CamPivot3"), nullptr) << "the pilot's rig went";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "the camera of view 1 is gone"), 1) << log.Dump();
    EXPECT_EQ(engine::Camera::main()->gameObject()->name, "SpectatorCamera");
    // The first step shows the second unit; the spectator's buttons wrap; each switch fades the sound in.
    ASSERT_EQ(spectator->playerList.size(), 2u) << "the downed aircraft is the player's own: not spectated";
    EXPECT_EQ(spectator->spectated(), units[1]);
    auto* touch = world.FindObjectOfType<BasicTouchControlManager>(true);
    touch->ButtonViewNextPlayer();
    EXPECT_EQ(spectator->spectated(), units[0]);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    touch->ButtonViewPrevPlayer();
    EXPECT_EQ(spectator->spectated(), units[1]);
    Step(static_cast<int>(1.2f / kFrame));
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
}

// The same training on a headset, flown from the recorded XR timeline the program's session test plays.
class DogfightInVR : public DogfightSession {
protected:
    bool Headset() const override { return true; }
};

TEST_F(DogfightInVR, TheRightHandFliesTheStickAndBothHandsPullTheEjectionHandles) {
    EXPECT_EQ(CameraManager::index, 0) << "a headset starts in the cockpit";
    // The eject command reaches the aircraft's own seat, which registers itself on the panel.
    auto* seat = Player()->GetComponentInChildren<EjectionSeatManager>(true);
    ASSERT_NE(seat, nullptr);
    auto* core = Player()->GetComponentInChildren<SkyralisCore>();
    RunTo(24.5);
    EXPECT_TRUE(VR_GenericLever::mainGunControlGrabbed) << "the right hand holds the stick";
    RunTo(28.0);
    EXPECT_GT(core->ф, 20.0) << "a quarter of full roll for three seconds banks it right";
    EXPECT_FALSE(seat->speak);
    RunTo(30.5);
    EXPECT_FALSE(seat->speak) << "the handles are held, not yet pulled";
    EXPECT_FALSE(seat->isEjected);
    RunTo(31.0);
    EXPECT_TRUE(seat->speak) << "both handles pulled: the seat is told";
    EXPECT_TRUE(seat->isEjected);
    VR_GenericLever::mainGunControlGrabbed = false;
}

}  // namespace
}  // namespace sortie
