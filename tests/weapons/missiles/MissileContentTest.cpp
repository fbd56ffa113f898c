/*
 * Loads the AIM9M prefab and compares its seeker, guidance and wiring with fixed figures, without
 * launching it or stepping the world. The prefab and its controller are asserted first because the
 * later checks read through those pointers. A figure changed in the content has to be changed here
 * as well.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "game/weapons/missiles/HeatSeekMissileController.h"
#include "tests/weapons/missiles/MissileFixture.h"

namespace sortie::weaponstest {
namespace {

using MissileContentTest = MissileTest;

// The AIM-9M's seeker and guidance with the figures of its content file (data file and estimates cited there).
TEST_F(MissileContentTest, TheAIM9MSeeksHeatAheadInScanAndGuidesFiftySecondsAtFifteenG) {
    GameObject* prefab = engine::Resources::Load("AIM9M");
    ASSERT_NE(prefab, nullptr) << log.Dump();
    const auto* m = prefab->GetComponent<HeatSeekMissileController>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->seekerMode, HeatSeekMissileController::SeekerMode::SCAN);
    EXPECT_FLOAT_EQ(m->seeker_FOV, 2.5f);
    EXPECT_FLOAT_EQ(m->seeker_scan_FOV, 6.0f);
    EXPECT_FLOAT_EQ(m->gimbalMax, 40.0f);
    EXPECT_FLOAT_EQ(m->maxRange, 18000.0f);
    EXPECT_FLOAT_EQ(m->minRange, 300.0f);
    EXPECT_FLOAT_EQ(m->tempThreshold_x100C, 5.0f);
    EXPECT_FLOAT_EQ(m->flareResistanceFactor, 0.5f);
    EXPECT_FLOAT_EQ(m->turningGForce, 15.0f);
    EXPECT_FLOAT_EQ(m->guidanceDuration, 50.0f);
    EXPECT_FLOAT_EQ(m->guidanceDelay, 2.0f);
    EXPECT_FLOAT_EQ(m->missileBaseDrag, 0.14f);
    // The mask holds the one bit of the layer that the fixture's Heat() gives its spheres, so
    // content and test scenes must agree on that constant.
    EXPECT_EQ(m->seekerHitLayer, 1 << HeatSeekMissileController::kHeatSourceLayer);
    EXPECT_EQ(m->fireSpeakCommand, ChatPilotSpeak::SpeakCommand::FOX2);
    EXPECT_EQ(m->splashSpeakCommand, ChatPilotSpeak::SpeakCommand::SPLASH2);
    EXPECT_EQ(m->rigMissile.get(), prefab->GetComponent<engine::Rigidbody>());
    // Fatal, unlike the figure checks above, because the next lines dereference the gimbal and the
    // seeker.
    ASSERT_TRUE(m->tGimbal && m->tSeeker && m->tSteering);
    EXPECT_EQ(m->tSeeker->parent(), m->tGimbal.get()) << "the head turns with the gimbal";
    EXPECT_GT(m->tGimbal->localPosition().z, 1.0f) << "at the nose";
    ASSERT_TRUE(m->identityGameObject);
    // The prefab must load with this object inactive and the outside camera disabled.
    EXPECT_FALSE(m->identityGameObject->activeSelf());
    ASSERT_TRUE(m->cameraOutside);
    EXPECT_FALSE(m->cameraOutside->enabled());
    EXPECT_TRUE(m->textUI_speed);
}

}  // namespace
}  // namespace sortie::weaponstest
