/*
 * Copies the battle's numbers out of the network property tables into plain members, skipping a
 * table whose contents stamp has not moved.
 */
#include "apps/sortie/RoomReadings.h"

#include "game/session/MainGameBattleTicketManager.h"

namespace sortie::app {

using T = MainGameBattleTicketManager;

// Order matters here: Read picks roomKeys_ by position, 0 to 4, and credits[k] belongs to the
// credit type with value k.
RoomReadings::RoomReadings()
    : roomKeys_{PropertyCursor(T::Team1TicketsKey), PropertyCursor(T::Team2TicketsKey),
                PropertyCursor(T::Team1ScoreKey), PropertyCursor(T::Team2ScoreKey), PropertyCursor(T::TimerKey)} {
    for (int k = 0; k < MainGameSession::kCreditTypeCount; ++k)
        creditKeys_.emplace_back(MainGameSession::CreditKey(static_cast<MainGameSession::CreditType>(k)));
}

void RoomReadings::Read(const engine::NetProperties& room, const engine::NetProperties* mine) {
    if (!readWrittenTablesOnly || room.contentsStamp() != roomReadAt_) {
        roomReadAt_ = room.contentsStamp();
        if (auto v = roomKeys_[0].Get<int>(room)) t1Tickets = v;
        if (auto v = roomKeys_[1].Get<int>(room)) t2Tickets = v;
        if (auto v = roomKeys_[2].Get<int>(room)) t1Score = v;
        if (auto v = roomKeys_[3].Get<int>(room)) t2Score = v;
        if (auto v = roomKeys_[4].Get<float>(room)) timer = v;
    }
    // Without a local player the credits and their stamp stay as they were.
    if (mine == nullptr || (readWrittenTablesOnly && mine->contentsStamp() == mineReadAt_)) return;
    mineReadAt_ = mine->contentsStamp();
    // A missing key leaves its credit untouched, since only a value that was found is stored.
    for (std::size_t k = 0; k < creditKeys_.size(); ++k)
        if (auto v = creditKeys_[k].Get<int>(*mine)) credits[k] = *v;
}

}  // namespace sortie::app
