#pragma once

// Watches a gameplay session from outside for the run program: the battle clock, tickets and scores while the
// battle is on, the winner, the kill notices and room lines that reach the chat, the player's spawns and the
// return to the menu.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "apps/sortie/RoomReadings.h"
#include "engine/core/Component.h"
#include "engine/core/KeptFind.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"
#include "game/session/MainGameSession.h"

namespace sortie {
class AIManagerNET;
class ChatQuor;
class MainGameBattleTicketManager;
class MainGamePlayInstantCombat;
}  // namespace sortie

namespace sortie::app {

class BattleReport {
public:
    struct Line {
        double time;
        std::string text;
    };

    // Watches every gameplay scene that world loads from now on.
    explicit BattleReport(engine::World& world);

    // Once a frame, after the world's step.
    void Update();

    // "battle 09:41 left, tickets 100:98, score 2:0" while a battle is on; empty otherwise.
    std::string Status() const;
    bool returnedToMenu() const { return returnedAt_ >= 0.0; }
    bool battleEnded() const { return winner_ >= 0; }
    bool sessionStarted() const { return sessionSeen_; }
    bool playerSpawned() const { return spawns_ > 0; }
    // Summary lines for stdout.
    std::vector<std::string> Summary() const;

    // A notice this client's referee sent: its echo through the chat is not counted again.
    void AddNotice(const std::string& text) {
        notices_.push_back({world_.frameTime(), text});
        sentHere_.push_back(text);
    }
    void AddChatLine(const std::string& text) { chat_.push_back({world_.frameTime(), text}); }

private:
    void SceneLoaded(const std::string& name);
    void ReadRoom();
    // Lines the chat panel shows that it did not show at the last look.
    void ReadChat();

    engine::World& world_;
    engine::Ref<MainGameBattleTicketManager> tickets_;
    engine::Ref<MainGamePlayInstantCombat> mode_;
    engine::Ref<ChatQuor> chatPanel_;
    std::vector<std::string> chatSeen_;
    engine::Ref<engine::GameObject> lastPlayer_;
    bool sessionSeen_ = false;
    bool roomSeen_ = false;
    bool battleStarted_ = false;
    int winner_ = -1;  // -1: not announced
    double winnerAt_ = -1.0;
    double returnedAt_ = -1.0;
    int spawns_ = 0;
    double firstSpawnAt_ = -1.0;
    engine::Vector3 firstSpawnPos_{};
    std::string playerObject_;
    // The room's battle clock, tickets and scores, and the player's credits.
    RoomReadings room_;
    std::vector<Line> notices_;
    std::vector<std::string> sentHere_;  // notices of this client's referee whose chat echo has not come yet
    std::vector<Line> chat_;

public:
    // AI units of the battle, by the instance id of their network identity: spawned and lost per team.
    struct AIUnitSeen {
        int team = 0;
        bool lost = false;
        long readAt = 0;  // the last read that found the unit
    };
    int AISpawned(int team) const;
    int AILost(int team) const;

private:
    // Looks for AI units that appeared, and for those that went down (crash reported) or were removed.
    void ReadAIUnits();
    std::map<int, AIUnitSeen> aiUnits_;
    engine::KeptFind<AIManagerNET> aiManagers_{world_};
    long aiReads_ = 0;
};

}  // namespace sortie::app
