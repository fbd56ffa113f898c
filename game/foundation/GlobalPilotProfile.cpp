#include "game/foundation/GlobalPilotProfile.h"

#include "engine/prefs/PreferenceStore.h"

namespace sortie {

void GlobalPilotProfile::Read() {
    profileCallsign = engine::PlayerPrefs::GetString(kCallsignKey, kDefaultCallsign);
}

void GlobalPilotProfile::Write() {
    engine::PlayerPrefs::SetString(kCallsignKey, profileCallsign);
}

}  // namespace sortie
