/*
 * Binds the probe's methods to message names, so that a message sent by name lands in a method
 * that writes it to the journal.
 */
#include "engine/core/Register.h"
#include "tests/aircraft/systems/OwnSystemsFixture.h"

using sortie::test::RelayProbe;
SORTIE_REGISTER_AS(RelayProbe, "RelayProbe") {
    using R = RelayProbe;
    c.Method("LandingGearUp", &R::LandingGearUp);
    c.Method("LandingGearDown", &R::LandingGearDown);
    c.Method("CanopyOpen", &R::CanopyOpen);
    c.Method("CanopyClose", &R::CanopyClose);
    c.Method("SendAirbrakeDeploy", &R::SendAirbrakeDeploy);
    c.Method("SendAirbrakeRetract", &R::SendAirbrakeRetract);
    // The one entry that keeps its argument: std::to_string gives six decimals, so a setting of
    // 0.5 is noted as "ApplyFlapsSetting_NET(0.500000)".
    c.Method("ApplyFlapsSetting_NET", &R::ApplyFlapsSetting_NET);
    c.Method("PilotEjectNow", &R::PilotEjectNow);
    c.Method("PilotEjected", &R::PilotEjected);
    c.Method("AnnounceEject", &R::AnnounceEject);
    // Takes a float but notes the name alone, so a test cannot tell the values apart.
    c.Method("ShakeCameraIn3Second", &R::ShakeCameraIn3Second);
    c.Method("CanopyCloseCompleted", &R::CanopyCloseCompleted);
    c.Method("PlayerEjected", &R::PlayerEjected);
    c.Method("RequestSpawnSceneObject", &R::RequestSpawnSceneObject);
    c.Method("PlayerParachuteLanded", &R::PlayerParachuteLanded);
    c.Method("SetRemoteMode", &R::SetRemoteMode);
    c.Method("SetOwnerPlayer", &R::SetOwnerPlayer);
}
