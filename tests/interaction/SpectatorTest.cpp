/*
 * Checks the spectator camera rig, loaded from content, against units built by hand. The fixture
 * prepares the sound, a touch manager, three units to watch and two that must be left out; a test
 * then spawns the rig, steps simulated time and reads the unit it follows, the volume or the
 * camera tags left in the world. The rig does its first refresh about a second after it starts, so
 * tests step past that before they look at the unit shown. Volume, pause and g-load are global, so
 * the teardown puts them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/Rigidbody.h"
#include "game/environment/BlackOutRedOutController.h"
#include "game/foundation/SmoothFollowCS.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/OwnerInfo.h"
#include "game/interaction/spectator/SpectatorController.h"
#include "game/session/MainGamePlay.h"
#include "tests/interaction/CameraRig.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector3;

// Units to spectate (AI aircraft: a body not tagged "Player"), and the spectator's rig from its content.
class Spectator : public engine::test::EngineTest {
protected:
    void SetUp() override {
        const char* content = std::getenv("SORTIE_CONTENT");
        // There is no rig to load without the variable, and a fatal failure in SetUp keeps the
        // test body from running.
        ASSERT_NE(content, nullptr);
        engine::ContentLibrary::Install(world, content);
        engine::AudioListener::SetVolume(0.75f);  // not a multiple of the fade's steps
        // Paused on purpose, so that a test can see the rig turn the sound back on.
        engine::AudioListener::SetPause(true);
        touch = Make("Touch")->AddComponent<BasicTouchControlManager>();
        for (const char* name : {"Alpha", "Bravo", "Charlie"})
            units.push_back(Unit(name, {0, 1000, static_cast<float>(units.size()) * 500}));
        // This unit and the next are not stored, so the vector holds just the three that can be
        // shown.
        Unit("Hidden", {0, 0, 0})->SetLayer(17);
        Unit("Exploded", {0, 0, 0})->SendMessage("Explode");
    }
    void TearDown() override {
        engine::AudioListener::SetVolume(1.0f);
        engine::AudioListener::SetPause(false);
        BlackOutRedOutController::gLoad = 1.0f;
    }
    GameObject* Unit(const std::string& name, const Vector3& at) {
        // Built inactive so that tag, position and body are set before the components wake.
        // Gravity is off because tests step for seconds and the units would fall.
        GameObject* go = Make(name, nullptr, false);
        go->tag = "Aircraft";
        go->transform()->SetPosition(at);
        go->AddComponent<engine::Rigidbody>()->useGravity = false;
        go->AddComponent<OwnerInfo>();
        go->SetActive(true);
        return go;
    }
    SpectatorController* Spawn() {
        GameObject* rig = world.Instantiate(engine::Resources::Load("ui/Spectator_CameraPivot"), Vector3::zero(),
                                            engine::Quaternion::identity());
        return rig->GetComponent<SpectatorController>();
    }
    // The unit the rig rides on.
    GameObject* Shown(SpectatorController* s) const {
        // Asks the follow component rather than the transform's parent, so the first test can
        // check that the two agree.
        auto* follow = s->GetComponent<SmoothFollowCS>();
        return follow->target ? follow->target->gameObject() : nullptr;
    }
    static std::string Name(const GameObject* go) {
        if (go == nullptr) return "none";
        // Cuts at the first digit; a name with none is returned whole, since the search then gives
        // npos. Unit names here must therefore hold no digits.
        return go->name.substr(0, go->name.find_first_of("0123456789"));  // without the creation time
    }
    BasicTouchControlManager* touch = nullptr;
    std::vector<GameObject*> units;
};

TEST_F(Spectator, TheFirstStepShowsTheSecondUnitAndTheButtonsWrapBothWays) {
    SpectatorController* s = Spawn();
    // The cast drops any part of a frame, so the tenth beyond one second is the margin for passing
    // the start delay.
    Step(static_cast<int>(1.1f / kFrame));
    // A second after it starts: sound back on, registered with the touch manager, the first refresh.
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_EQ(touch->goSpectator.get(), s->gameObject());
    ASSERT_EQ(s->playerList.size(), 3u) << "the unit on layer 17 and the exploded one are left out";
    EXPECT_EQ(Name(Shown(s)), "Bravo");
    struct Tap {
        const char* button;
        const char* shows;
    };
    // Each tap builds on the one before. From Bravo, next gives Charlie and then wraps to Alpha;
    // previous wraps back to Charlie, then goes Bravo, Alpha and Charlie again.
    for (const Tap& t :
         {Tap{"tapViewNextPlayer", "Charlie"}, Tap{"tapViewNextPlayer", "Alpha"}, Tap{"tapViewPrevPlayer", "Charlie"},
          Tap{"tapViewPrevPlayer", "Bravo"}, Tap{"tapViewPrevPlayer", "Alpha"}, Tap{"tapViewPrevPlayer", "Charlie"}}) {
        // Sent through the object the touch manager holds, so the registration is tested along
        // with the tap.
        touch->goSpectator->BroadcastMessage("TouchTap", std::string(t.button));
        Step(3);
        EXPECT_EQ(Name(Shown(s)), t.shows) << t.button;
    }
    // The rig rides on the unit and the look mount measures the ground from it.
    EXPECT_EQ(s->transform()->parent(), Shown(s)->transform());
    EXPECT_EQ(s->mountZoomPan->ref_for_spect_mode.get(), Shown(s)->transform());
}

TEST_F(Spectator, WithOneUnitTheFirstStepShowsItAndWithNoneTheCameraStays) {
    for (std::size_t i = 1; i < units.size(); ++i)
        world.Destroy(units[i]);
    SpectatorController* s = Spawn();
    Step(static_cast<int>(1.1f / kFrame));
    EXPECT_EQ(Name(Shown(s)), "Alpha");
    // The unit explodes and its wreck goes; the camera stays where it was (measured from a marker: the camera's
    // floating origin moves the world).
    GameObject* marker = Make("Marker");
    marker->transform()->SetPosition(s->transform()->position());
    // Explodes a frame before it is destroyed, which gives the rig time to let go. As a child of
    // the unit it would otherwise go with it, and the search below would find no controller.
    units[0]->SendMessage("Explode");
    Step();
    world.Destroy(units[0]);
    Step(static_cast<int>(3.1f / kFrame));
    ASSERT_NE(world.FindObjectOfType<SpectatorController>(), nullptr);
    EXPECT_EQ(s->transform()->parent(), nullptr);
    EXPECT_TRUE(engine::test::VectorNear(s->transform()->position(), marker->transform()->position(), 1e-2f));
    EXPECT_TRUE(s->playerList.empty());
    s->TouchTap("tapViewNextPlayer");
    // With no units there is nothing to wrap around, so a tap must leave the index alone.
    EXPECT_EQ(s->index, 0);
}

TEST_F(Spectator, EachSwitchFadesTheSoundBackInTenthsUpToItsVolumeAtTheStart) {
    // Charlie is the unit after Bravo, so the first tap lands on this scale; Alpha, reached by the
    // second, is expected at 1.
    units[2]->GetComponent<OwnerInfo>()->spectateDistance_scale = 3.0f;
    SpectatorController* s = Spawn();
    // Long enough for the start delay and the first fade, so the volume is full before the tap.
    Step(static_cast<int>(3.0f / kFrame));
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.75f);
    s->TouchTap("tapViewNextPlayer");
    // Read without a step: the tap itself mutes the sound.
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_TRUE(engine::test::VectorNear(s->transform()->localScale(), {3, 3, 3}, 1e-6f)) << "Charlie's distance";
    std::vector<float> heard;
    // From 0 to 0.75 takes seven full tenths and a short eighth step, so twelve samples leave room
    // to see that the volume then holds.
    for (int i = 0; i < 12; ++i) {
        Step(static_cast<int>(0.1f / kFrame));
        heard.push_back(engine::AudioListener::volume());
    }
    // Equal neighbours are allowed, because the last samples all sit at 0.75.
    for (std::size_t i = 0; i + 1 < heard.size(); ++i)
        EXPECT_LE(heard[i], heard[i + 1]);
    // Compares two samples in mid-fade, so it does not matter when the first step fell.
    EXPECT_NEAR(heard[2] - heard[1], 0.1f, 1e-5f);
    // 0.75 is no whole number of steps: the fade stops there, not one step beyond.
    EXPECT_FLOAT_EQ(heard.back(), 0.75f);
    EXPECT_FALSE(s->IsInvoking("ReEnableAudio"));
    s->TouchTap("tapViewNextPlayer");
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    // World scale, not local: the 3 from Charlie must not stay on the rig after it moves to Alpha.
    EXPECT_TRUE(engine::test::VectorNear(s->transform()->lossyScale(), {1, 1, 1}, 1e-5f));
    Step(static_cast<int>(0.25f / kFrame));
    // The bounds are loose because the number of steps in a quarter second depends on when the
    // first one falls.
    EXPECT_GT(engine::AudioListener::volume(), 0.05f);
    EXPECT_LT(engine::AudioListener::volume(), 0.75f);
    // Gone mid-fade, the rig leaves the sound at its volume.
    world.Destroy(s->gameObject());
    Step();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.75f);
}

TEST_F(Spectator, NoBlackoutShowsAndTheAircraftRigsGoButNotItsOwn) {
    CameraManager::index = 0;
    test::CameraRig aircraft = test::CameraRig::Build(world, {0, 500, 0}, false);
    GameObject* other = Make("OtherPivot");
    // A lone pivot that belongs to no aircraft; it must go too, so removal cannot depend on
    // finding a whole rig.
    other->tag = "CamPivot2";
    SpectatorController* s = Spawn();
    BlackOutRedOutController::gLoad = 6.0f;
    Step();
    // Back to 1 after a single frame, well before the first refresh.
    EXPECT_FLOAT_EQ(BlackOutRedOutController::gLoad, 1.0f);
    Step(static_cast<int>(1.1f / kFrame));
    for (const char* tag : {"CamPivot2", "CamPivot3"})
        EXPECT_EQ(world.FindWithTag(tag), nullptr) << tag;
    ASSERT_NE(world.FindWithTag("CamPivot1"), nullptr);
    EXPECT_EQ(world.FindWithTag("CamPivot1"), s->gameObject()) << "its own rig, tagged as a cockpit rig, stays";
    CameraManager::index = 0;
}

}  // namespace
}  // namespace sortie
