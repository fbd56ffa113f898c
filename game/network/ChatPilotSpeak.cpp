/*
 * Turns a radio call-out into one log line: SendSpeakCommand drops the calls that need no report
 * and CommandName supplies the word for the rest. Both are static and touch no instance state,
 * prevCommand included.
 */
#include "game/network/ChatPilotSpeak.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"

namespace sortie {

const char* ChatPilotSpeak::CommandName(SpeakCommand command) {
    switch (command) {
        case SpeakCommand::NONE:
            return "NONE";
        case SpeakCommand::FOX1:
            return "FOX1";
        case SpeakCommand::FOX2:
            return "FOX2";
        case SpeakCommand::SPLASH1:
            return "SPLASH1";
        case SpeakCommand::SPLASH2:
            return "SPLASH2";
        case SpeakCommand::SAM:
            return "SAM";
        case SpeakCommand::EJECT:
            return "EJECT";
    }
    // Reached only by a value outside the enumerators, such as one cast from 9, so the result is
    // never null.
    return "?";
}

void ChatPilotSpeak::SendSpeakCommand(bool isRemote, int speakerTeamId, SpeakCommand speakCommand, bool isAI,
                                      const std::string& AI_name) {
    if (isRemote || speakCommand == SpeakCommand::NONE) return;
    // The first literal is wrapped in std::string because two plain C strings cannot be joined
    // with +.
    engine::Debug::Log(std::string("ChatPilotSpeak: ") + CommandName(speakCommand) + " from team " +
                       std::to_string(speakerTeamId) + (isAI ? " (AI " + AI_name + ")" : std::string()) +
                       "; no call-out is played yet");
}

}  // namespace sortie

using sortie::ChatPilotSpeak;
SORTIE_REGISTER(ChatPilotSpeak) {}
