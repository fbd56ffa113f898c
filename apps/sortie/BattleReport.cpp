/*
 * Follows a battle by polling the world once a frame, and turns what it saw into a one-line status
 * and an end summary. A scene-load callback picks up the session's ticket manager, game mode and
 * chat panel; Update then reads the room, the chat and the AI units, and takes the battle's start,
 * the winner and the player's spawns from those references. The winner, the first spawn and the
 * return to the menu are stored once, at first sight, so the summary can still tell them later.
 * Kill notices enter one list by two ways, through AddNotice and through the chat, and sentHere_
 * keeps the same kill from counting twice.
 */
#include "apps/sortie/BattleReport.h"

#include <algorithm>

#include "apps/sortie/SessionChatLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/net/NetClient.h"
#include "engine/text/Format.h"
#include "game/ai/units/AIManagerNET.h"
#include "game/frontend/BattleRewardPanelController.h"
#include "game/network/ChatQuor.h"
#include "game/session/MainGameBattleTicketManager.h"
#include "game/session/MainGamePlay.h"
#include "game/session/MainGamePlayInstantCombat.h"
#include "game/session/RoomManagerNET.h"
#include "game/weapons/damage/SimDamagablePart.h"

namespace sortie::app {

namespace Format = engine::Format;
using T = MainGameBattleTicketManager;

BattleReport::BattleReport(engine::World& world) : world_(world) {
    // The callback holds this object's address, so the report must stay in place for as long as
    // the world may load scenes.
    world_.sceneLoaded.push_back([this](engine::Scene& scene) { SceneLoaded(scene.name()); });
}

void BattleReport::SceneLoaded(const std::string& name) {
    // A menu load before any gameplay scene is not a return, and only the first one after it sets
    // the time.
    if (name == "MainUI" && sessionSeen_ && returnedAt_ < 0.0) returnedAt_ = world_.frameTime();
    if (name != "MainGamePlay") return;
    sessionSeen_ = true;
    tickets_ = world_.FindObjectOfType<T>(true);
    mode_ = world_.FindObjectOfType<MainGamePlayInstantCombat>(true);
    // The notices go down the flight environment's tree, where the relay's chat panel is.
    chatPanel_.reset();
    // Emptied with the panel reference, so that every line already standing in the new session's
    // panel counts as new.
    chatSeen_.clear();
    if (engine::GameObject* env = world_.FindWithTag("FlightEnvironment")) {
        if (auto* relay = env->GetComponent<RoomManagerNET>()) chatPanel_ = relay->chatQuor;
        env->AddComponent<SessionChatLog>()->report = this;
    }
}

void BattleReport::ReadChat() {
    const ChatQuor* chat = chatPanel_.get();
    if (!chat) return;
    const std::vector<std::string>& now = chat->messages;
    // The panel keeps its last few lines: what is new follows the longest run of lines seen last time.
    std::size_t kept = std::min(chatSeen_.size(), now.size());
    // Compares the head of the new lines with the tail of the old ones, longest overlap first.
    // With A, B, C seen and B, C, D shown, 3 lines do not match but 2 do (B, C), so reading starts
    // at D. With no overlap kept ends at 0 and the whole panel is new.
    while (kept > 0 && !std::equal(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(kept),
                                   chatSeen_.end() - static_cast<std::ptrdiff_t>(kept)))
        --kept;
    for (std::size_t i = kept; i < now.size(); ++i) {
        // Logged before the filter below, so the chat list also holds speakers' lines and echoes
        // of this client's own notices.
        AddChatLine(now[i]);
        // The referee runs on the master only and tells everybody through the chat: a kill notice is a system
        // line (no speaker in brackets) that names who destroyed what.
        const std::string& line = now[i];
        if (line.empty() || line.front() == '[' || line.find(" destroyed by ") == std::string::npos) continue;
        // AddNotice has already listed this text, so the echo only uses up its waiting entry. One
        // entry goes per echo: the same text sent twice waits for two echoes. The match is on the
        // exact text.
        if (auto mine = std::find(sentHere_.begin(), sentHere_.end(), line); mine != sentHere_.end())
            sentHere_.erase(mine);
        else
            notices_.push_back({world_.frameTime(), line});
    }
    chatSeen_ = now;
}

void BattleReport::ReadRoom() {
    engine::NetClient& net = engine::NetClient::Current();
    const engine::NetRoom* room = net.room();
    // Without a room the last readings stay in room_, which lets the summary print the final
    // tickets and scores after the room is left.
    if (!room) return;
    roomSeen_ = true;
    const engine::NetPlayer* me = net.localPlayer();
    room_.Read(room->customProperties(), me ? &me->customProperties() : nullptr);
}

void BattleReport::ReadAIUnits() {
    // Each read stamps the units it finds, so no set of them is built every frame.
    ++aiReads_;
    for (const AIManagerNET* m : aiManagers_.Get()) {
        // The first sight of an id creates its entry, and entries are never erased, so a lost unit
        // still counts as spawned.
        AIUnitSeen& seen = aiUnits_[m->GetInstanceID()];
        seen.readAt = aiReads_;
        // A side of 0 does not overwrite a known team. A unit that has shown no other side stays
        // on team 0, outside the counts for teams 1 and 2.
        if (m->mySide != 0) seen.team = m->mySide;
        const engine::GameObject* actor = m->actor.get();
        const auto* model = actor ? actor->GetComponent<SimDamagablePart>() : nullptr;
        // Set but never cleared: a unit once seen down stays lost, even if a later read finds it
        // without the flags.
        if (model && (model->isCrashReported || model->isDestroyed)) seen.lost = true;
    }
    // A unit the room removed without a crash report went with its actors all the same.
    for (auto& [id, seen] : aiUnits_)
        if (seen.readAt != aiReads_) seen.lost = true;
}

int BattleReport::AISpawned(int team) const {
    int n = 0;
    for (const auto& [id, seen] : aiUnits_)
        n += seen.team == team;
    return n;
}

int BattleReport::AILost(int team) const {
    int n = 0;
    for (const auto& [id, seen] : aiUnits_)
        n += seen.team == team && seen.lost;
    return n;
}

void BattleReport::Update() {
    ReadRoom();
    ReadChat();
    ReadAIUnits();
    if (T* t = tickets_.get()) {
        // Stays true once the ticket manager has been seen active, whatever its flag does later.
        battleStarted_ = battleStarted_ || t->act;
        // Takes the first announcement only; 0 is a valid one, a draw, hence the test against
        // negative values.
        if (winner_ < 0 && t->announcedWinner >= 0) {
            winner_ = t->announcedWinner;
            winnerAt_ = world_.frameTime();
        }
    }
    if (MainGamePlayInstantCombat* m = mode_.get()) {
        engine::GameObject* player = m->playerNetwork.get();
        // A spawn is a change of player object, not its mere presence. Since lastPlayer_ also
        // takes null, an object that appears after a gap counts as a new spawn.
        if (player && player != lastPlayer_.get()) {
            // Time, place and name are kept from the first spawn alone; later ones only raise the
            // count.
            if (++spawns_ == 1) {
                firstSpawnAt_ = world_.frameTime();
                firstSpawnPos_ = player->transform()->position();
                playerObject_ = player->name;
            }
        }
        lastPlayer_ = player;
    }
}

std::string BattleReport::Status() const {
    // Both ticket counts must have been read from the room, as they are dereferenced below; a
    // missing clock or score just shows as 0.
    if (!battleStarted_ || winner_ >= 0 || !room_.t1Tickets || !room_.t2Tickets) return {};
    const float left = room_.timer.value_or(0.0f);
    std::string line =
        Format::String("battle {0} left, tickets {1}:{2}, score {3}:{4}", T::FormatTime(left), *room_.t1Tickets,
                       *room_.t2Tickets, room_.t1Score.value_or(0), room_.t2Score.value_or(0));
    if (!aiUnits_.empty())
        line += Format::String(", AI up {0}:{1}, kills {2}", AISpawned(1) - AILost(1), AISpawned(2) - AILost(2),
                               notices_.size());
    return line;
}

std::vector<std::string> BattleReport::Summary() const {
    std::vector<std::string> lines;
    if (!sessionSeen_) return lines;
    if (spawns_ > 0)
        lines.push_back(Format::String("player: {0} spawned at {1:0.00} s at ({2:0.0}, {3:0.0}, {4:0.0}), team {5}{6}",
                                       playerObject_, firstSpawnAt_, firstSpawnPos_.x, firstSpawnPos_.y,
                                       firstSpawnPos_.z, MainGamePlay::playerTeamId,
                                       spawns_ > 1 ? Format::String(", {0} spawns", spawns_) : std::string()));
    else
        lines.emplace_back(roomSeen_ ? "player: not spawned" : "player: not spawned (no room was joined)");
    // Winner is above 0 for a team, 0 for a draw and -1 while nothing has been announced.
    if (battleStarted_) {
        std::string outcome;
        if (winner_ > 0)
            outcome = Format::String("winner: team {0} at {1:0.00} s", winner_, winnerAt_);
        else if (winner_ == 0)
            outcome = Format::String("winner: none, a draw at {0:0.00} s", winnerAt_);
        else
            outcome = "winner: none yet, the battle was still on";
        lines.push_back(outcome);
        lines.push_back(Format::String("tickets {0}:{1}, score {2}:{3}, {4} left", room_.t1Tickets.value_or(0),
                                       room_.t2Tickets.value_or(0), room_.t1Score.value_or(0),
                                       room_.t2Score.value_or(0), T::FormatTime(room_.timer.value_or(0.0f))));
    }
    if (roomSeen_) {
        // As copied from the joined room into the session settings.
        std::string rules = "room rules:";
        for (int k = MainGamePlay::kFirstRule; k < MainGamePlay::kRoomPropertyCount; ++k) {
            const auto key = static_cast<MainGamePlay::RoomProperties>(k);
            // RuleField's result is dereferenced unchecked, so every key from kFirstRule up to the
            // count needs a field behind it.
            rules += Format::String(" {0}={1}", MainGamePlay::RoomPropertyKey(key), *MainGamePlay::RuleField(key));
        }
        lines.push_back(rules);
    }
    if (!aiUnits_.empty())
        lines.push_back(Format::String("AI aircraft: team 1 spawned {0}, lost {1}; team 2 spawned {2}, lost {3}",
                                       AISpawned(1), AILost(1), AISpawned(2), AILost(2)));
    lines.push_back(Format::String("kill notices: {0}", notices_.size()));
    for (const Line& n : notices_)
        lines.push_back(Format::String("  [{0:0.00}] {1}", n.time, n.text));
    // The credits the player earned, by name; none at all: "none".
    std::string credits = "player credits:";
    for (int k = 0; k < MainGameSession::kCreditTypeCount; ++k)
        if (const int v = room_.credits[static_cast<std::size_t>(k)]; v != 0)
            credits +=
                Format::String(" {0} {1}", MainGameSession::CreditKey(static_cast<MainGameSession::CreditType>(k)), v);
    // Each credit added ends in its number, so a colon at the end means that none was added.
    if (credits.back() == ':') credits += " none";
    lines.push_back(credits);
    for (const Line& c : chat_)
        lines.push_back(Format::String("chat: [{0:0.00}] {1}", c.time, c.text));
    static const char* kResults[] = {"none", "took part", "won"};
    // The value is checked against the table's range before it is used as an index; anything
    // outside 0 to 2 prints as "?".
    const int r = BattleRewardPanelController::battleResult;
    lines.push_back(Format::String("battle result for the menu: {0}", (r >= 0 && r <= 2) ? kResults[r] : "?"));
    if (returnedAt_ >= 0.0) lines.push_back(Format::String("returned to MainUI at {0:0.00} s", returnedAt_));
    return lines;
}

}  // namespace sortie::app
