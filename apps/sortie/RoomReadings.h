#pragma once

// What the battle report reads every frame of the room's table and of the local player's: the battle clock, the
// tickets and scores, and the player's credits.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "apps/sortie/PropertyCursor.h"
#include "engine/net/NetValue.h"
#include "game/session/MainGameSession.h"

namespace sortie::app {

class RoomReadings {
public:
    RoomReadings();

    // A table is read again only when written since it was last read (its contents stamp): the same contents give
    // the values already taken. Off: both tables are read at every call.
    static inline bool readWrittenTablesOnly = true;

    // Takes the keys each table holds; a key a table lacks keeps the value last read. mine: the local player's
    // table, when there is a local player.
    void Read(const engine::NetProperties& room, const engine::NetProperties* mine);

    std::optional<int> t1Tickets, t2Tickets, t1Score, t2Score;
    std::optional<float> timer;
    // The local player's credits as the referee last wrote them.
    std::array<int, MainGameSession::kCreditTypeCount> credits{};

private:
    std::array<PropertyCursor, 5> roomKeys_;
    std::vector<PropertyCursor> creditKeys_;
    // The contents stamps of the two tables as last read (stamps start at 1: none is 0).
    std::uint64_t roomReadAt_ = 0, mineReadAt_ = 0;
};

}  // namespace sortie::app
