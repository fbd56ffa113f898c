#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

// Switches its targets off at start in one game mode.
class DisableOnGameDifficulty : public engine::Component {
public:
    MainGamePlay::GameMode gameMode = MainGamePlay::GameMode::InstantCombat;
    std::vector<engine::Ref<engine::GameObject>> targets;  // every entry must be set

    void Start() override;
};

}  // namespace sortie
