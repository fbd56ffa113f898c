/*
 * Runs the tickets, scores and clock of a team battle through the room's shared properties. The
 * master seeds the values, counts the timer down and takes points off the enemy's tickets, while
 * every client reads the same table to refresh its display. Local writes are kept in pending_
 * until the room reports them back, so the master can read its own changes at once. When tickets
 * or time run out, the master announces a winner by remote call, and each client that accepts it
 * schedules its return to the lobby.
 */
#include "game/session/MainGameBattleTicketManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/net/NetworkView.h"
#include "engine/text/Format.h"
#include "game/frontend/BattleRewardPanelController.h"
#include "game/network/NetworkCatalogue.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

using engine::NetClient;
using engine::NetProperties;

void MainGameBattleTicketManager::OnEnable() {
    // The flag keeps registration and removal paired, so enabling twice does not add this object
    // as a callback target a second time.
    if (!listening_) NetClient::Current().AddCallbackTarget(this);
    listening_ = true;
}

void MainGameBattleTicketManager::OnDisable() {
    if (listening_) NetClient::Current().RemoveCallbackTarget(this);
    listening_ = false;
}

// A pending write wins over the room's table, which may still hold the older value. The result is
// empty when neither has the key, and callers choose their own default.
std::optional<int> MainGameBattleTicketManager::ReadInt(const char* key) const {
    if (auto v = pending_.Get<int>(key)) return v;
    const engine::NetRoom* room = NetClient::Current().room();
    return room ? room->customProperties().Get<int>(key) : std::nullopt;
}

std::optional<float> MainGameBattleTicketManager::ReadFloat(const char* key) const {
    if (auto v = pending_.Get<float>(key)) return v;
    const engine::NetRoom* room = NetClient::Current().room();
    return room ? room->customProperties().Get<float>(key) : std::nullopt;
}

void MainGameBattleTicketManager::Write(const NetProperties& changes) {
    const engine::NetRoom* room = NetClient::Current().room();
    if (!room) return;
    // Merged before sending so that the next read sees the new value. Two quick kills would
    // otherwise both add to the same old score.
    pending_.Merge(changes);
    room->SetCustomProperties(changes);
}

void MainGameBattleTicketManager::OnRoomPropertiesUpdate(const NetProperties& changed) {
    // Our own writes have reached the room's table; from now on the table is the truth.
    for (const auto& [key, value] : changed.entries())
        if (const engine::NetValue* mine = pending_.Find(key); mine && *mine == value) pending_.Remove(key);
    RefreshDisplay();
}

void MainGameBattleTicketManager::StartBattleTicket() {
    // A second call must not start another repeating SlowUpdate, which would make the clock run
    // twice as fast.
    if (act) return;
    NetClient& net = NetClient::Current();
    if (net.isMasterClient()) {
        const engine::NetRoom* room = net.room();
        NetProperties added;
        auto add = [&](const char* key, engine::NetValue v) {
            // Keys already in the room are left alone, so a battle in progress keeps its tickets,
            // scores and time if a master starts this component later.
            if (!room->customProperties().Has(key)) added.Set(key, std::move(v));
        };
        add(Team1TicketsKey, initialTickets);
        add(Team2TicketsKey, initialTickets);
        add(Team1ScoreKey, 0);
        add(Team2ScoreKey, 0);
        add(TimerKey, gameDurationInSeconds);
        if (!added.empty()) Write(added);
        timeRemaining = gameDurationInSeconds;
    }
    RefreshDisplay();
    // The first tick comes after 10 seconds and then one follows each second, so the clock stands
    // still for the first 10 seconds.
    InvokeRepeating("SlowUpdate", 10.0f, 1.0f);
    act = true;
}

void MainGameBattleTicketManager::SlowUpdate() {
    if (gameEnded) return;
    // Only the master counts down; if every client did, the shared timer would lose several
    // seconds per second.
    if (NetClient::Current().isMasterClient()) RunClock();
    RefreshDisplay();
}

void MainGameBattleTicketManager::RunClock() {
    const engine::NetRoom* room = NetClient::Current().room();
    if (!room) return;
    float t = timeRemaining;
    // The shared timer takes precedence over the local one, so a client that becomes master
    // continues from the room's time.
    if (auto timer = ReadFloat(TimerKey)) t = timeRemaining = *timer;
    if (t > 0.0f) {
        timeRemaining = t - 1.0f;
        // The shared value stops at 0. At t = 1 this tick writes 0, and the next tick finds 0 and
        // ends the game.
        Write({{TimerKey, std::max(t - 1.0f, 0.0f)}});
        // With a duration of 600, the tick that goes from 300 to 299 is the first to close the
        // room, as 300 itself is not below half.
        if (timeRemaining < gameDurationInSeconds * 0.5f) {
            // No one joins a battle in its second half.
            room->SetOpen(false);
            room->SetVisible(false);
        }
    } else if (!gameEnded) {
        EndGameByTime();
    }
}

void MainGameBattleTicketManager::EndGameByTime() {
    const int t1 = ReadInt(Team1TicketsKey).value_or(0);
    const int t2 = ReadInt(Team2TicketsKey).value_or(0);
    gameEnded = true;
    // The side with more tickets left wins: 40 against 55 gives 2, 55 against 40 gives 1, and
    // equal counts give 0 for a draw.
    Announce(t1 < t2 ? 2 : (t2 < t1 ? 1 : 0));
}

// Points raise the team's score and lower the other side's tickets by the same amount. With 20
// enemy tickets left, 30 points add 30 to the score and leave 0 tickets, which ends the battle in
// the same call.
void MainGameBattleTicketManager::AddScore(int team, int points) {
    NetClient& net = NetClient::Current();
    if (!net.isMasterClient() || !act || gameEnded) return;
    if (team != 1 && team != 2) return;
    const char* scoreKey = team == 1 ? Team1ScoreKey : Team2ScoreKey;
    const char* enemyTickets = team == 1 ? Team2TicketsKey : Team1TicketsKey;
    const int score = ReadInt(scoreKey).value_or(0) + points;
    const int tickets = std::max(ReadInt(enemyTickets).value_or(initialTickets) - points, 0);
    Write({{scoreKey, score}, {enemyTickets, tickets}});
    NetProperties table = net.room()->customProperties();
    // The room's table may not hold the write just made, so the pending values are laid over a
    // copy before the end is tested.
    table.Merge(pending_);
    CheckGameEnd(table);
}

void MainGameBattleTicketManager::CheckGameEnd(const NetProperties& properties) {
    Team1Tickets = properties.Get<int>(Team1TicketsKey).value_or(initialTickets);
    Team2Tickets = properties.Get<int>(Team2TicketsKey).value_or(initialTickets);
    int winner = 0;
    // Team 1 is tested first, so if both sides stand at 0 the result is a win for team 2.
    if (Team1Tickets <= 0)
        winner = 2;
    else if (Team2Tickets <= 0)
        winner = 1;
    else
        return;
    // Set before the announcement; from here on this client's SlowUpdate and AddScore return
    // early, so no later points or ticks can bring a second result.
    gameEnded = true;
    Announce(winner);
}

void MainGameBattleTicketManager::Announce(int winner) {
    if (auto* view = GetComponent<engine::NetworkView>())
        view->RPC(NetworkCatalogue::AnnounceWinner, engine::NetTarget::All, winner);
    else
        engine::Debug::LogError("MainGameBattleTicketManager: no network view to announce the winner");
}

void MainGameBattleTicketManager::AnnounceWinner(int winningTeamID, const engine::NetMessageInfo& info) {
    // Only the master client decides the end of a battle.
    if (!info.sender || !info.sender->isMasterClient()) {
        engine::Debug::LogWarning("AnnounceWinner dropped: the sender is not the master client");
        return;
    }
    // Any value from 0 up marks a handled announcement, so a draw, sent as 0, blocks later ones
    // just like a win.
    if (announcedWinner >= 0) return;  // one end per battle
    announcedWinner = winningTeamID;
    // Only clients on the winning side pause the audio, show the panel and save a result here. The
    // others go straight to the delayed return.
    if (winningTeamID == MainGamePlay::playerTeamId) {
        engine::AudioListener::SetPause(true);
        if (winnerPanel) winnerPanel->SetActive(true);
        BattleRewardPanelController::playerCountry = MainGamePlay::playerCountry;
        BattleRewardPanelController::battleResult = 2;
        BattleRewardPanelController::SaveSessionData();
    }
    Invoke("BackToLobby", 3.0f);
}

void MainGameBattleTicketManager::BackToLobby() {
    if (mainGamePlay) mainGamePlay->QuitScene();
}

void MainGameBattleTicketManager::RefreshDisplay() {
    const engine::NetRoom* room = NetClient::Current().room();
    // Until both ticket counts exist the display is left untouched and the panel is not switched
    // on from here.
    if (!room || !ReadInt(Team1TicketsKey) || !ReadInt(Team2TicketsKey)) return;
    const float t1 = static_cast<float>(*ReadInt(Team1TicketsKey));
    const float t2 = static_cast<float>(*ReadInt(Team2TicketsKey));
    // Friendly and enemy depend on the local player's team. With a team id other than 1 or 2, the
    // previous figures stay.
    if (MainGamePlay::playerTeamId == 1) {
        friendlyTickets = t1;
        enemyTickets = t2;
    } else if (MainGamePlay::playerTeamId == 2) {
        friendlyTickets = t2;
        enemyTickets = t1;
    }
    // The numbers show what the bars show: a count beyond the bar's range reads as the bar's end.
    auto show = [](const engine::Ref<engine::Slider>& bar, float& tickets, const engine::Ref<engine::Text>& number) {
        // The bar is set first and read back, and tickets is a reference, so the member itself
        // takes the limited value. With a bar that ends at 100, a count of 120 is stored and shown
        // as 100. Without a bar the count stays as it is.
        if (bar) {
            bar->SetValue(tickets);
            tickets = bar->value();
        }
        if (number) number->text = engine::Format::Number(tickets);
    };
    show(friendly_TicketsSlider, friendlyTickets, friendly_ticket_text);
    show(enemy_TicketsSlider, enemyTickets, enemy_ticket_text);
    // A room without a timer entry reads as 0, which also counts as inside the countdown window
    // when the threshold is 0 or more.
    timeRemaining = ReadFloat(TimerKey).value_or(0.0f);
    countdownVisible = timeRemaining <= showCountDownWhen_second;
    if (timerText) {
        timerText->text = FormatTime(timeRemaining);
        timerText->gameObject()->SetActive(countdownVisible);
    }
    if (battleTicketPanel) battleTicketPanel->SetActive(true);
}

std::string MainGameBattleTicketManager::FormatTime(float seconds) {
    // Both parts are rounded down: 125.7 seconds gives 2 minutes and 5 seconds, shown as 02:05.
    const int minutes = static_cast<int>(std::floor(seconds / 60.0f));
    const int secs = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
    return engine::Format::String("{0:00}:{1:00}", minutes, secs);
}

}  // namespace sortie

using sortie::MainGameBattleTicketManager;
SORTIE_REGISTER(MainGameBattleTicketManager) {
    c.Field("mainGamePlay", &MainGameBattleTicketManager::mainGamePlay);
    c.Field("friendly_TicketsSlider", &MainGameBattleTicketManager::friendly_TicketsSlider);
    c.Field("enemy_TicketsSlider", &MainGameBattleTicketManager::enemy_TicketsSlider);
    c.Field("friendly_ticket_text", &MainGameBattleTicketManager::friendly_ticket_text);
    c.Field("enemy_ticket_text", &MainGameBattleTicketManager::enemy_ticket_text);
    c.Field("timerText", &MainGameBattleTicketManager::timerText);
    c.Field("winnerPanel", &MainGameBattleTicketManager::winnerPanel);
    c.Field("battleTicketPanel", &MainGameBattleTicketManager::battleTicketPanel);
    c.Field("initialTickets", &MainGameBattleTicketManager::initialTickets);
    c.Field("gameDurationInSeconds", &MainGameBattleTicketManager::gameDurationInSeconds);
    c.Field("showCountDownWhen_second", &MainGameBattleTicketManager::showCountDownWhen_second);
    // SlowUpdate and BackToLobby are started by these names, so a rename must also change the
    // strings in StartBattleTicket and AnnounceWinner.
    c.Method("SlowUpdate", &MainGameBattleTicketManager::SlowUpdate);
    c.Method("BackToLobby", &MainGameBattleTicketManager::BackToLobby);
}
SORTIE_NET_CALLS(MainGameBattleTicketManager) {
    c.Call(sortie::NetworkCatalogue::AnnounceWinner, &MainGameBattleTicketManager::AnnounceWinner);
}
