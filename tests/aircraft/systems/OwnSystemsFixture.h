#pragma once

#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/math/AnimationCurve.h"
#include "engine/physics/Rigidbody.h"
#include "game/aircraft/animation/AnimationMixer.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"
#include "tests/aircraft/electrical/SystemsFixture.h"

namespace sortie::test {

// An own-model aircraft for systems tests: a body that the test holds still, a flight state and a control stage
// whose figures the test writes (neither is stepped), and a mixer on an animation player whose clips the test adds.
class OwnSystemsTest : public SystemsTest {
protected:
    void SetUp() override {
        SystemsTest::SetUp();
        rig = root->AddComponent<engine::Rigidbody>();
        rig->isKinematic = true;
        body = root->AddComponent<SimAircraft>();
        body->myRigid = rig;
        body->SetEnabled(false);
        control = root->AddComponent<SimAircraftControl>();
        control->SetEnabled(false);
        engine::GameObject* model = Node("Model");
        player = model->AddComponent<engine::Animation>();
        mixer = model->AddComponent<AnimationMixer>();
        mixer->target = player;
        mixer->aircraft = body;
        mixer->aircraftControl = control;
        mixer->acfRig = rig;
        // Only the clips a test adds.
        mixer->hasElevator = mixer->hasAileron = mixer->hasThrottle = mixer->hasRudder = false;
    }

    // A clip of that length held at its ends, moving the model's child of the clip's name.
    engine::AnimationState* Clip(const std::string& name, float length) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = name;
        clip->wrapMode = engine::WrapMode::ClampForever;
        clip->SetCurve("", name, engine::AnimationCurve::Linear(0.0f, 0.0f, length, 1.0f));
        clip->length = length;
        player->AddClip(clip, name);
        return player->GetState(name);
    }
    float ClipTime(const std::string& name) { return player->GetState(name)->time; }

    engine::Rigidbody* rig = nullptr;
    SimAircraft* body = nullptr;
    SimAircraftControl* control = nullptr;
    engine::Animation* player = nullptr;
    AnimationMixer* mixer = nullptr;
};

// Notes the messages that aircraft systems send up to the network relay or down their tree, in order.
class RelayProbe : public engine::Component {
public:
    void Note(const std::string& what) { engine::test::Journal::Note(this, what); }
    void LandingGearUp() { Note("LandingGearUp"); }
    void LandingGearDown() { Note("LandingGearDown"); }
    void CanopyOpen() { Note("CanopyOpen"); }
    void CanopyClose() { Note("CanopyClose"); }
    void SendAirbrakeDeploy() { Note("SendAirbrakeDeploy"); }
    void SendAirbrakeRetract() { Note("SendAirbrakeRetract"); }
    void ApplyFlapsSetting_NET(float setting) { Note("ApplyFlapsSetting_NET(" + std::to_string(setting) + ")"); }
    void PilotEjectNow() { Note("PilotEjectNow"); }
    void PilotEjected() { Note("PilotEjected"); }
    void AnnounceEject() { Note("AnnounceEject"); }
    void ShakeCameraIn3Second(float) { Note("ShakeCameraIn3Second"); }
    void CanopyCloseCompleted() { Note("CanopyCloseCompleted"); }
    void PlayerEjected() { Note("PlayerEjected"); }
    void RequestSpawnSceneObject(const engine::Value&) { Note("RequestSpawnSceneObject"); }
    void PlayerParachuteLanded() { Note("PlayerParachuteLanded"); }
    void SetRemoteMode() { Note("SetRemoteMode"); }
    void SetOwnerPlayer(const engine::Value&) { Note("SetOwnerPlayer"); }
};

}  // namespace sortie::test
