/*
 * Passes each system message it receives to the battle report, or drops it while no report has
 * been set.
 */
#include "apps/sortie/SessionChatLog.h"

#include "apps/sortie/BattleReport.h"
#include "engine/core/Register.h"

namespace sortie::app {

void SessionChatLog::SendSystemMessage(std::string text) {
    if (report) report->AddNotice(text);
}

}  // namespace sortie::app

using sortie::app::SessionChatLog;
SORTIE_REGISTER(SessionChatLog) {
    c.Method("SendSystemMessage", &SessionChatLog::SendSystemMessage);
}
