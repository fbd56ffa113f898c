#pragma once

// Battle tickets, team scores and the battle clock of instant combat. Only the master client writes the five room
// properties; every client shows them and acts on the master's "AnnounceWinner".

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/net/NetCalls.h"
#include "engine/net/NetClient.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

namespace sortie {

class MainGamePlay;

class MainGameBattleTicketManager : public engine::Component, public engine::NetCallbacks {
public:
    static constexpr const char* Team1TicketsKey = "Team1Tickets";
    static constexpr const char* Team2TicketsKey = "Team2Tickets";
    static constexpr const char* Team1ScoreKey = "Team1Score";
    static constexpr const char* Team2ScoreKey = "Team2Score";
    static constexpr const char* TimerKey = "Timer";

    engine::Ref<MainGamePlay> mainGamePlay;
    engine::Ref<engine::Slider> friendly_TicketsSlider, enemy_TicketsSlider;
    engine::Ref<engine::Text> friendly_ticket_text, enemy_ticket_text, timerText;
    engine::Ref<engine::GameObject> winnerPanel, battleTicketPanel;
    int initialTickets = 100;
    float gameDurationInSeconds = 600.0f;
    float showCountDownWhen_second = 180.0f;
    int Team1Tickets = 0, Team2Tickets = 0;
    bool act = false;
    bool gameEnded = false;
    float timeRemaining = 0.0f;
    // What the bars show (the sliders' values).
    float friendlyTickets = 0.0f, enemyTickets = 0.0f;
    bool countdownVisible = false;
    int announcedWinner = -1;  // last winner acted on here, -1 before the end

    void OnEnable() override;
    void OnDisable() override;

    void StartBattleTicket();
    void SlowUpdate();
    void AddScore(int team, int points);
    void CheckGameEnd(const engine::NetProperties& properties);
    void EndGameByTime();
    void AnnounceWinner(int winningTeamID, const engine::NetMessageInfo& info);
    void BackToLobby();
    void RefreshDisplay();
    static std::string FormatTime(float seconds);

    void OnRoomPropertiesUpdate(const engine::NetProperties& changed) override;

private:
    // Reads see this client's own writes before the room echoes them back.
    std::optional<int> ReadInt(const char* key) const;
    std::optional<float> ReadFloat(const char* key) const;
    void Write(const engine::NetProperties& changes);
    engine::NetProperties pending_;
    void RunClock();
    void Announce(int winner);
    bool listening_ = false;
};

}  // namespace sortie
