#include "game/foundation/MessageBoxHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"

namespace sortie {

void MessageBoxHandler::QuitGame(int result) {
    if (result == 0) engine::Debug::Log("No");
}

}  // namespace sortie

using sortie::MessageBoxHandler;
SORTIE_REGISTER(MessageBoxHandler) {
    c.Method("QuitButtonClicked", &MessageBoxHandler::QuitButtonClicked);
    c.Method("On_MessageBox_Return", &MessageBoxHandler::On_MessageBox_Return);
    c.Method("QuitGame", &MessageBoxHandler::QuitGame);
}
