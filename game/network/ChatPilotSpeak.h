#pragma once

// Radio call-outs (fox one, splash and the like) when missiles are launched or hit and when a pilot ejects, to the
// speaker's team. The networking code completes this class (clips, the team chat echo, "RPC_CallPlayVoice") in this
// file and its .cpp; until then a call-out that would be made is logged.

#include <string>

#include "engine/core/Component.h"

namespace sortie {

class ChatPilotSpeak : public engine::Component {
public:
    enum class SpeakCommand { NONE = 0, FOX1 = 1, FOX2 = 2, SPLASH1 = 3, SPLASH2 = 4, SAM = 5, EJECT = 6 };

    // Nothing from a remote copy, for NONE, or from a speaker of the other team than this client's.
    static void SendSpeakCommand(bool isRemote, int speakerTeamId, SpeakCommand speakCommand, bool isAI,
                                 const std::string& AI_name);
    // The call-out's code ("fox1", "fox2", "splash1", "splash", "eject"); empty for a command without one.
    static const char* Code(SpeakCommand speakCommand);
};

}  // namespace sortie
