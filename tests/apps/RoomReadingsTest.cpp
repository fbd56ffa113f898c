/*
 * Runs one script of table edits through RoomReadings twice, with readWrittenTablesOnly cleared
 * and then set, and demands equal held values at each step. ReadScript applies the edits of
 * kScript in turn to one Tables, reads after each, and lets Held flatten the reading to integers
 * that compare exactly. Every edit builds on the state the earlier ones left, so their order
 * matters. The mode is a static flag shared by all RoomReadings, so ReadScript sets it to true
 * again before it returns.
 */
#include "apps/sortie/RoomReadings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/session/MainGameBattleTicketManager.h"

namespace sortie::app {
namespace {

using engine::NetProperties;
using engine::NetValue;
using T = MainGameBattleTicketManager;

// The cast lets the script pick credit kinds by number, from 0 to kCreditTypeCount - 1.
const char* Credit(int k) {
    return MainGameSession::CreditKey(static_cast<MainGameSession::CreditType>(k));
}

// The room's table, the local player's, and whether there is a local player, as a session's frames leave them.
struct Tables {
    NetProperties room;
    NetProperties mine;
    bool player = true;
};

// What a reading holds, as bits: the timer's -0 and NaN are not 0.
std::vector<std::int64_t> Held(const RoomReadings& r) {
    std::vector<std::int64_t> out;
    // An absent value becomes -1000000, so it cannot pass for a count of 0; no number in the
    // script comes near it.
    for (const auto& v : {r.t1Tickets, r.t2Tickets, r.t1Score, r.t2Score})
        out.push_back(v ? *v : -1000000);
    // The 32 bits widen to a non-negative number, so -1 is free to mean an absent timer. A clock
    // at -0.0f gives 2147483648, where 0.0f gives 0.
    out.push_back(r.timer ? std::bit_cast<std::uint32_t>(*r.timer) : -1);
    for (int c : r.credits)
        out.push_back(c);
    return out;
}

using Edit = void (*)(Tables&);
const std::pair<const char*, Edit> kScript[] = {
    {"nothing yet", [](Tables&) {}},
    {"the battle's keys set",
     [](Tables& t) {
         t.room.Set(T::Team1TicketsKey, 100);
         t.room.Set(T::Team2TicketsKey, 100);
         t.room.Set(T::TimerKey, 600.0f);
     }},
    {"nothing", [](Tables&) {}},
    {"the clock set in place", [](Tables& t) { t.room.Set(T::TimerKey, 599.5f); }},
    {"the clock set again as it was", [](Tables& t) { t.room.Set(T::TimerKey, 599.5f); }},
    {"the clock as an int", [](Tables& t) { t.room.Set(T::TimerKey, 599); }},
    {"the clock at -0", [](Tables& t) { t.room.Set(T::TimerKey, -0.0f); }},
    {"the clock of another type", [](Tables& t) { t.room.Set(T::TimerKey, "soon"); }},
    {"a ticket count of another type", [](Tables& t) { t.room.Set(T::Team1TicketsKey, 98.0f); }},
    {"a score set", [](Tables& t) { t.room.Set(T::Team2ScoreKey, 1); }},
    {"an unread key set", [](Tables& t) { t.room.Set("other", 5); }},
    {"a ticket key removed", [](Tables& t) { t.room.Remove(T::Team2TicketsKey); }},
    {"merged in and out",
     [](Tables& t) {
         t.room.Merge(NetProperties{{T::Team2TicketsKey, 97}, {"other", NetValue()}, {T::Team1ScoreKey, 2}});
     }},
    {"the room's table replaced",
     [](Tables& t) {
         t.room = NetProperties{{T::Team1TicketsKey, 50}};
     }},
    {"the tables swapped", [](Tables& t) { std::swap(t.room, t.mine); }},
    {"swapped back", [](Tables& t) { std::swap(t.room, t.mine); }},
    {"a credit earned", [](Tables& t) { t.mine.Set(Credit(0), 1); }},
    {"nothing", [](Tables&) {}},
    {"every credit earned",
     [](Tables& t) {
         // k + 2 changes each credit and keeps them distinct: credit 0 goes from 1 to 2, credit 1
         // gets 3.
         for (int k = 0; k < MainGameSession::kCreditTypeCount; ++k)
             t.mine.Set(Credit(k), k + 2);
     }},
    {"no local player", [](Tables& t) { t.player = false; }},
    {"a credit earned meanwhile", [](Tables& t) { t.mine.Set(Credit(1), 3); }},
    {"the local player back", [](Tables& t) { t.player = true; }},
    {"the player's table replaced by a copy",
     [](Tables& t) {
         const NetProperties copy = t.mine;
         t.mine = copy;
     }},
    {"the player's table emptied", [](Tables& t) { t.mine = NetProperties(); }},
    {"a credit of another type", [](Tables& t) { t.mine.Set(Credit(2), 1.5f); }},
    {"the room's table emptied", [](Tables& t) { t.room = NetProperties(); }},
    {"the keys set anew",
     [](Tables& t) {
         t.room.Set(T::TimerKey, 10.0f);
         t.room.Set(T::Team1TicketsKey, 3);
     }},
};

// The script read after every edit (twice, so that a read follows a read of the same tables), with the tables'
// writes looked for and with every read taking every key: what each reading holds at each step, to the bit.
std::vector<std::vector<std::int64_t>> ReadScript(bool writtenOnly) {
    RoomReadings::readWrittenTablesOnly = writtenOnly;
    Tables tables;
    RoomReadings readings;
    std::vector<std::vector<std::int64_t>> held;
    for (const auto& [name, edit] : kScript) {
        edit(tables);
        // The second read finds the tables unwritten since the first, so each script entry adds
        // two rows.
        for (int read = 0; read < 2; ++read) {
            // Null stands for no local player; the script goes on editing mine during that
            // stretch.
            readings.Read(tables.room, tables.player ? &tables.mine : nullptr);
            held.push_back(Held(readings));
        }
    }
    RoomReadings::readWrittenTablesOnly = true;
    return held;
}

TEST(RoomReadingsTest, ReadingWrittenTablesOnlyHoldsWhatReadingEveryTimeHolds) {
    const auto every = ReadScript(false);
    const auto written = ReadScript(true);
    ASSERT_EQ(every.size(), written.size());
    for (std::size_t i = 0; i < every.size(); ++i) {
        // Two rows per entry: rows 6 and 7 both belong to entry 3.
        SCOPED_TRACE(kScript[i / 2].first);
        EXPECT_EQ(every[i], written[i]);
    }
    // The script moves every reading at some step.
    for (std::size_t k = 0; k < every.front().size(); ++k) {
        // The first row was read before any key was set. A reading that never left it would make
        // the comparison above prove nothing.
        bool moved = false;
        for (const auto& h : every)
            moved = moved || h[k] != every.front()[k];
        EXPECT_TRUE(moved) << "reading " << k;
    }
}

}  // namespace
}  // namespace sortie::app
