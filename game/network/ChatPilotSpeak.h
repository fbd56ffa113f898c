#pragma once

// Declaration of the radio voice as far as the ejection sequence uses it; the network code completes this class
// (the voice clips of every command) in this file and its .cpp.

#include <string>

#include "engine/core/Component.h"

namespace sortie {

class ChatPilotSpeak : public engine::Component {
public:
    enum class SpeakCommand { NONE = 0, EJECT = 1 };

    // The calls made so far and the last one heard, for the voice that plays them.
    int speakCalls = 0;
    SpeakCommand lastCommand = SpeakCommand::NONE;
    int lastTeam = 0;
    std::string lastPilot;

    void SendSpeakCommand(bool isRemote, int team, SpeakCommand command, bool isAI, const std::string& pilot) {
        (void)isAI;
        if (isRemote || command == SpeakCommand::NONE) return;
        ++speakCalls;
        lastCommand = command;
        lastTeam = team;
        lastPilot = pilot;
    }
};

}  // namespace sortie
