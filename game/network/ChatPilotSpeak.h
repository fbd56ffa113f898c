#pragma once

// The radio call-outs of missile launches and hits and of ejections. This build only logs what would be said; the
// chat and voice relay complete the class.

#include <string>

#include "engine/core/Component.h"

namespace sortie {

class ChatPilotSpeak : public engine::Component {
public:
    enum class SpeakCommand { NONE = 0, FOX1 = 1, FOX2 = 2, SPLASH1 = 3, SPLASH2 = 4, SAM = 5, EJECT = 6 };

    SpeakCommand prevCommand = SpeakCommand::NONE;

    static void SendSpeakCommand(bool isRemote, int speakerTeamId, SpeakCommand speakCommand, bool isAI,
                                 const std::string& AI_name);
    static const char* CommandName(SpeakCommand command);
};

}  // namespace sortie
