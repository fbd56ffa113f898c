#pragma once

#include <string>

#include "engine/core/Component.h"

namespace sortie {

// The quit question's text; its operations are bound to nothing.
class MessageBoxHandler : public engine::Component {
public:
    static inline std::string quitMessage = "Are you sure you want to quit the game?";

    void QuitButtonClicked() {}
    void On_MessageBox_Return() {}
    void QuitGame(int result);
};

}  // namespace sortie
