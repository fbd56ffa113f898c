/*
 * Registers the Recorder's handlers under the names by which SendMessage finds them, so each
 * string must match the message sent, including the lower-case showText.
 */
#include "tests/session/SessionFixture.h"

using sortie::sessiontest::Recorder;
SORTIE_REGISTER(Recorder) {
    c.Method("LoadTerrain", &Recorder::LoadTerrain);
    c.Method("TerrainLoadCompleted", &Recorder::TerrainLoadCompleted);
    c.Method("LoadMission", &Recorder::LoadMission);
    c.Method("MissionLoadCompleted", &Recorder::MissionLoadCompleted);
    c.Method("PlayerSpawnCompleted", &Recorder::PlayerSpawnCompleted);
    c.Method("SendSystemMessage", &Recorder::SendSystemMessage);
    c.Method("showText", &Recorder::showText);
}
