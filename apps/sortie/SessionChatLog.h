#pragma once

// Listens beside the chat panel for the kill notices the referee sends it ("SendSystemMessage") and hands them to
// the battle report.

#include <string>

#include "engine/core/Component.h"

namespace sortie::app {

class BattleReport;

class SessionChatLog : public engine::Component {
public:
    BattleReport* report = nullptr;
    void SendSystemMessage(std::string text);
};

}  // namespace sortie::app
