#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisActuator.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/frontend/GamePlaySettingsController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/StatTextManager.h"
#include "tests/support/EngineTest.h"

namespace sortie::test {

// A kit aircraft from the content on the FlightTest range, with a touch panel and a status line, for tests of the
// kit adapters. The aircraft is made inactive so that a test can add to it before it wakes.
class KitSystemsTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        GamePlaySettingsController::enableColdStart = false;
        VantoSkyra_Input::throttleControl = 0.0f;
        const char* content = std::getenv("SORTIE_CONTENT");
        ASSERT_NE(content, nullptr) << "SORTIE_CONTENT names the content folder";
        engine::ContentLibrary::Install(world, content);
        ASSERT_TRUE(world.LoadScene("FlightTest")) << log.Dump();
        engine::GameObject* line = Make("StatusLine");
        status = line->AddComponent<StatTextManager>();
        status->textStatText = line->AddComponent<engine::Text>();
        engine::GameObject* controls = Make("TouchControls");
        auto* manager = controls->AddComponent<BasicTouchControlManager>();
        panel = Make("AircraftPanel", controls)->AddComponent<AdvancedTouchControlController>();
        manager->advTouchControl = panel;
        panel->textFLAPS = Make("FlapsText", Make("FlapsBox", panel->gameObject()))->AddComponent<engine::Text>();
        panel->imgAirBrake = Make("AirbrakeIcon", panel->gameObject())->AddComponent<engine::Image>();
        panel->imgWheelBrake = Make("BrakeIcon", panel->gameObject())->AddComponent<engine::Image>();
        panel->imgAutoPilot = Make("AutoIcon", panel->gameObject())->AddComponent<engine::Image>();
    }
    void TearDown() override { VantoSkyra_Input::throttleControl = 0.0f; }

    // The prefab at a place, inactive until Wake.
    engine::GameObject* Spawn(const std::string& prefabName, const engine::Vector3& at) {
        engine::GameObject* prefab = engine::Resources::Load(prefabName);
        EXPECT_NE(prefab, nullptr) << log.Dump();
        if (prefab == nullptr) return nullptr;
        engine::GameObject* holder = Make("Holder", nullptr, false);
        aircraftObject = world.Instantiate(prefab, at, engine::Quaternion(), holder->transform());
        // The hold on the terrain is the spawn's business, not these tests'.
        if (engine::Component* hold = aircraftObject->GetComponent("VantoSkyra_SnapOnTerrain"))
            world.DestroyImmediate(hold);
        aircraft = aircraftObject->GetComponent<FixedController>();
        return aircraftObject;
    }
    void Wake() {
        aircraftObject->transform()->SetParent(nullptr, true);
        world.Destroy(world.Find("Holder"));
        Step();
    }
    void Run(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Flies the aircraft straight at a speed without gravity, so that the kit's own state reads that speed.
    void Coast(float metresPerSecond) {
        auto* body = aircraftObject->GetComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->SetVelocity(aircraftObject->transform()->forward() * metresPerSecond);
    }
    const std::string& StatusText() const { return status->textStatText->text; }

    // An actuator on a one-second travel clip under parent (the aircraft's root by default), which the kit's
    // controller finds, sets up and steps once the aircraft wakes.
    SkyralisActuator* Actuator(const std::string& name, SkyralisActuator::ActuatorType type,
                               SkyralisActuator::ActuatorMode mode, engine::GameObject* parent = nullptr) {
        engine::GameObject* go = Make(name, parent != nullptr ? parent : aircraftObject);
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = name + "Travel";
        clip->SetCurve("", "localPosition.y", engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
        auto controller = std::make_shared<engine::AnimatorController>();
        engine::AnimatorLayerDef layer;
        engine::AnimatorStateDef travel;
        travel.name = "Travel";
        travel.clip = clip;
        layer.states.push_back(travel);
        controller->layers.push_back(layer);
        auto* animator = go->AddComponent<engine::Animator>();
        animator->SetController(controller);
        auto* a = go->AddComponent<SkyralisActuator>();
        a->actuatorAnimator = animator;
        a->animationName = "Travel";
        a->actuatorType = type;
        a->actuatorMode = mode;
        a->actuationSpeed = 0.5f;
        return a;
    }

    StatTextManager* status = nullptr;
    AdvancedTouchControlController* panel = nullptr;
    engine::GameObject* aircraftObject = nullptr;
    FixedController* aircraft = nullptr;
};

}  // namespace sortie::test
