#include "game/network/ChatPilotSpeak.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

const char* ChatPilotSpeak::Code(SpeakCommand speakCommand) {
    switch (speakCommand) {
        case SpeakCommand::FOX1:
            return "fox1";
        case SpeakCommand::FOX2:
            return "fox2";
        case SpeakCommand::SPLASH1:
            return "splash1";
        case SpeakCommand::SPLASH2:
            return "splash";
        case SpeakCommand::EJECT:
            return "eject";
        default:
            return "";
    }
}

void ChatPilotSpeak::SendSpeakCommand(bool isRemote, int speakerTeamId, SpeakCommand speakCommand, bool isAI,
                                      const std::string& AI_name) {
    if (isRemote || speakCommand == SpeakCommand::NONE || speakerTeamId != MainGamePlay::playerTeamId) return;
    const std::string code = Code(speakCommand);
    if (code.empty()) return;
    engine::Debug::Log("Radio " + code + (isAI ? " from " + AI_name : std::string()));
}

}  // namespace sortie

using sortie::ChatPilotSpeak;
SORTIE_REGISTER(ChatPilotSpeak) {}
