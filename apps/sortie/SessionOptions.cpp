/*
 * Turns the options of a run into the static settings that the menus would otherwise have written
 * for a session. ApplySession clears earlier choices, then Apply checks the options and writes as
 * it goes: aircraft, training and forces first, then the mode's defaults, then the single
 * overrides, which must come last to win. A failure returns false with a message and resets the
 * settings, so a half-applied session is not left behind. ParseForce is shared by the dogfight's
 * force lists and by CheckForceContent, which writes no settings.
 */
#include "apps/sortie/SessionOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "game/environment/SunMoonController.h"
#include "game/foundation/PlayerUnitLib.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/session/MainGamePlay.h"
#include "game/session/MainGamePlayInstantCombat.h"
#include "game/session/TrainingDogfightController.h"

namespace sortie::app {

namespace {

// Used by every mode unless the options name another terrain.
constexpr const char* kTerrain = "Terrain_Iraq_1990_3";

struct Training {
    const char* name;     // the option's name (the training menu's scenario)
    const char* mission;  // the mission template
    bool byDifficulty;    // start time from the difficulty, else 07:00
    bool automaticTeams;  // else the aircraft's own team
};

// Dogfight is the one row that ignores the difficulty for its start time, and the two SAMAttack
// rows are the ones that keep the aircraft's own team. TrainingScenarios lists the names in this
// order.
constexpr std::array<Training, 8> kTrainings = {{
    {"Carrier_Takeoff", "Training_CarrierTakeoff", true, true},
    {"Carrier_Landing", "Training_CarrierLanding", true, true},
    {"Dogfight", "Training_Dogfight", false, true},
    {"RunwayLanding", "Training_RunwayLanding", true, true},
    {"RunwayTakeoff", "Training_RunwayTakeoff", true, true},
    {"AerialRefuel", "Training_AerialRefuel", true, true},
    {"SAMAttack", "Training_SAMAttack", true, false},
    {"SAMAttack_Soviet", "Training_SAMAttack_Soviet", true, false},
}};

// Start time by difficulty 1..4.
constexpr std::array<std::array<int, 2>, 4> kTrainingTimes = {{{12, 0}, {6, 15}, {18, 15}, {22, 30}}};

std::string Join(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names)
        s += (s.empty() ? "" : ", ") + n;
    return s;
}

// Accepts HH:MM or HH:MM:SS. The outputs are zeroed first, so "06:15" leaves the seconds at 0; on
// failure they may hold part of the text or values out of range.
bool ParseTime(const std::string& text, int& h, int& m, int& s) {
    h = m = s = 0;
    char tail = 0;
    // The extra %c exists to catch trailing text: "12:30:15" converts 3 fields, while "12:30:15x"
    // converts 4 and is refused.
    const int n = std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &tail);
    if (n != 2 && n != 3) return false;
    // The first scan also gives 2 for "12:30x" and "12:30:", as it stops at the seconds. Scanning
    // again with the tail straight after the minutes gives 3 for those and 2 only for a clean
    // "12:30".
    if (n == 2 && std::sscanf(text.c_str(), "%d:%d%c", &h, &m, &tail) != 2) return false;
    return h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 59;
}

constexpr const char* kForceTraining = "Dogfight";  // the training whose menu has the force-selection panels

std::string Lower(std::string s) {
    // The lambda takes an unsigned char because tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::vector<std::string> Split(const std::string& text, char by) {
    // Starting with one empty part keeps empty fields: "a::b" gives three parts and an empty text
    // gives one, so the caller's count of fields is exact.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == by)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// The whole text as a number, or false.
template <class T>
bool Number(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so the end must be reached: "5x"
    // fails although 5 was read. A leading space or plus sign fails too, and so does a number too
    // large for T.
    return ec == std::errc() && at == end && !text.empty();
}

// Writes the force lists the two panels would hand the dogfight training.
bool ApplyForces(const std::vector<std::string>& forces, std::string& error) {
    using P = ForceSelectPanelController;
    // Both lists are built here and handed over only when every line has passed, so a bad line
    // leaves the panels' data as it was.
    ForceSelectList friendly, enemy;
    for (const std::string& text : forces) {
        ForceChoice choice;
        if (!ParseForce(text, choice, error)) return false;
        ForceSelectList& list = choice.friendly ? friendly : enemy;
        // Tested before adding, so a side may hold exactly kMaxItems lines. This counts lines; the
        // quantity in each line is limited separately by ParseForce.
        if (static_cast<int>(list.items.size()) == P::kMaxItems) {
            error = std::string("--force: Too many! A panel holds ") + std::to_string(P::kMaxItems) + " lines";
            return false;
        }
        list.items.push_back(choice.item);
    }
    if (friendly.items.empty() || enemy.items.empty()) {
        error = std::string("--force: ") + P::kNeedBothSides;
        return false;
    }
    P::forceSelectData[P::kFriendlyPanel] = std::move(friendly);
    P::forceSelectData[P::kEnemyPanel] = std::move(enemy);
    return true;
}

// Writes one "KEY=0|1" room rule where this mode takes it from.
bool ApplyRule(const std::string& text, bool campaign, std::string& error) {
    using M = MainGamePlay;
    using R = M::RoomProperties;
    // Without an equals sign the whole text becomes the key and the value stays empty, so a known
    // rule is then refused by the 0 or 1 test below.
    const auto eq = text.find('=');
    const std::string key = text.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : text.substr(eq + 1);
    int found = -1;
    std::vector<std::string> names;
    // The names are gathered while searching so that an unknown key can be answered with the full
    // list.
    for (int k = M::kFirstRule; k < M::kRoomPropertyCount; ++k) {
        names.emplace_back(M::RoomPropertyKey(static_cast<R>(k)));
        if (names.back() == key) found = k;
    }
    if (found < 0) {
        error = "unknown room rule '" + key + "' (rules: " + Join(names) + ")";
        return false;
    }
    if (value != "0" && value != "1") {
        error = "room rule " + key + " takes 0 or 1, not '" + value + "'";
        return false;
    }
    const int v = value == "1" ? 1 : 0;
    const auto rule = static_cast<R>(found);
    if (campaign) {
        // A campaign room publishes the session's rules as they are when it is created.
        *M::RuleField(rule) = v;
        return true;
    }
    // An instant-combat room fixes every rule but fuel, ammunition and AI aircraft, which come from the mode's
    // settings as its creator chose them.
    if (rule == R::SPAWN_AI_AIRCRAFT) {
        MainGamePlayInstantCombat::spawnAIAircraft = v;
    } else if (rule == R::UNLIMITED_FUEL) {
        MainGamePlayInstantCombat::unlimitedFuel = v;
    } else if (rule == R::UNLIMITED_AMMO) {
        MainGamePlayInstantCombat::unlimitedAmmo = v;
    } else {
        error = "room rule " + key +
                " is fixed by the instant-combat room; only SPAWN_AI_AIRCRAFT, UNLIMITED_FUEL and UNLIMITED_AMMO "
                "can be chosen (or use --mode campaign)";
        return false;
    }
    return true;
}

// Writes static settings before later options have been checked, so a false return can leave them
// partly changed; ApplySession relies on resetting them afterwards.
bool Apply(const SessionOptions& o, SessionPlan& plan, std::string& error) {
    using M = MainGamePlay;
    using IC = MainGamePlayInstantCombat;
    if (o.mode != "instant" && o.mode != "campaign") {
        error = "unknown game mode '" + o.mode + "' (instant, campaign)";
        return false;
    }
    const bool campaign = o.mode == "campaign";

    int item = -1;
    // A team id above 0 marks an item the player can fly. The name must match exactly, and the
    // same test builds the list for the error message.
    for (int i = 0; i < PlayerUnitLib::kItemCount; ++i)
        if (PlayerUnitLib::ItemMemberName(i) == o.item && PlayerUnitLib::GetPlayerTeamID(i) > 0) item = i;
    if (item < 0) {
        std::vector<std::string> flyable;
        for (int i = 0; i < PlayerUnitLib::kItemCount; ++i)
            if (PlayerUnitLib::GetPlayerTeamID(i) > 0) flyable.push_back(PlayerUnitLib::ItemMemberName(i));
        error = "unknown aircraft '" + o.item + "' (aircraft: " + Join(flyable) + ")";
        return false;
    }
    // The aircraft sets the team and country first; --team may replace the team further down, but
    // the country stays the aircraft's.
    M::itemCode_player = item;
    M::playerTeamId = PlayerUnitLib::GetPlayerTeamID(item);
    M::playerCountry = PlayerUnitLib::GetPlayerCountry(item);

    const Training* training = nullptr;
    if (!o.training.empty()) {
        for (const Training& t : kTrainings)
            if (o.training == t.name) training = &t;
        if (!training) {
            error = "unknown training scenario '" + o.training + "' (scenarios: " + Join(TrainingScenarios()) + ")";
            return false;
        }
        if (campaign) {
            error = "--training runs instant combat offline; it does not go with --mode campaign";
            return false;
        }
    }
    // Zero means that no difficulty was given, so it is accepted in every mode.
    if (o.difficulty != 0 && !training) {
        error = "--difficulty is for training runs";
        return false;
    }
    if (training && (o.difficulty < 0 || o.difficulty > 4)) {
        error = "--difficulty takes 1 to 4, not " + std::to_string(o.difficulty);
        return false;
    }
    if (!o.forces.empty()) {
        if (!training || o.training != kForceTraining) {
            error = std::string("--force picks the forces of the dogfight training; it goes with --training ") +
                    kForceTraining + " only";
            return false;
        }
        if (!ApplyForces(o.forces, error)) return false;
    }

    M::terrain_name = kTerrain;
    if (campaign) {
        M::gameMode = M::GameMode::MultiplayerCampaign;
        M::campaign_name = "Unlimited_Iraq_1990";
        M::roomTitle = "Operation Desert Storm 1991";
    } else if (training) {
        M::gameMode = M::GameMode::InstantCombat;
        M::campaign_name = training->mission;
        IC::addBattleTicket = false;
        // Where a training does not assign teams automatically, the team id taken from the
        // aircraft above stays in force.
        IC::autoAssignTeam = training->automaticTeams;
        IC::unlimitedFuel = IC::unlimitedAmmo = 0;
        IC::timeScale = 1;
        // A training without a difficulty runs at 1, and the index below is then always 0 to 3,
        // since larger and negative values were refused above.
        const int difficulty = o.difficulty == 0 ? 1 : o.difficulty;
        TrainingDogfightController::difficulty = difficulty;
        // Difficulty 3 reads entry 2 and starts at 18:15, while Dogfight starts at 07:00 whatever
        // the difficulty. The conditional yields a temporary array, which the const reference
        // keeps alive to the end of the block.
        const auto& time = training->byDifficulty ? kTrainingTimes[static_cast<std::size_t>(difficulty - 1)]
                                                  : std::array<int, 2>{7, 0};
        IC::start_hour = time[0];
        IC::start_minute = time[1];
        plan.offline = true;
    } else {
        M::gameMode = M::GameMode::InstantCombat;
        M::campaign_name = "Instant_Iraq_1990";
        IC::addBattleTicket = true;
        IC::autoAssignTeam = true;
        IC::unlimitedFuel = IC::unlimitedAmmo = 1;
        IC::start_hour = 7;
        IC::start_minute = 0;
        IC::timeScale = 0;
        plan.tickets = true;
    }

    // These come after the mode's block because it has just written its own terrain and mission.
    if (!o.terrain.empty()) M::terrain_name = o.terrain;
    if (!o.mission.empty()) M::campaign_name = o.mission;
    if (o.team != 0) {
        if (o.team != 1 && o.team != 2) {
            error = "--team takes 1 or 2, not " + std::to_string(o.team);
            return false;
        }
        M::playerTeamId = o.team;
        // Automatic assignment has to be turned off, or the team asked for would not be what the
        // session is set up with.
        IC::autoAssignTeam = false;
    }
    // Rules follow the mode's defaults for the same reason: instant combat sets unlimited fuel to
    // 1, and UNLIMITED_FUEL=0 has to replace that. With a rule given twice, the last one holds.
    for (const std::string& rule : o.rules)
        if (!ApplyRule(rule, campaign, error)) return false;
    if (!o.startTime.empty()) {
        if (campaign) {
            error = "--start-time is for instant combat and training";
            return false;
        }
        int h = 0, m = 0, s = 0;
        if (!ParseTime(o.startTime, h, m, s)) {
            error = "--start-time takes HH:MM or HH:MM:SS (00:00 to 23:59:59), not '" + o.startTime + "'";
            return false;
        }
        // All three parts are written, so a time given as HH:MM also sets the seconds to 0.
        IC::start_hour = h;
        IC::start_minute = m;
        IC::start_second = s;
    }

    // The game clock starts at the session's start time; until the sky runs it, the hour stays there.
    SunMoonController::timeOfDay = static_cast<float>(IC::start_hour) + static_cast<float>(IC::start_minute) / 60.0f +
                                   static_cast<float>(IC::start_second) / 3600.0f;

    const std::string what = training ? "training " + o.training : (campaign ? "campaign" : "instant combat");
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", IC::start_hour, IC::start_minute, IC::start_second);
    // Built from the settings themselves, so it shows the overrides too: --start-time 06:15 reads
    // "start 06:15:00". A campaign names its team and leaves out the start time.
    plan.describe =
        what + " on " + M::terrain_name + " with " + M::campaign_name + ", " + o.item + " of " + M::playerCountry +
        (IC::autoAssignTeam && !campaign ? ", automatic team" : ", team " + std::to_string(M::playerTeamId)) +
        (campaign ? "" : std::string(", start ") + time) + (plan.offline ? ", offline" : ", in-process room service");
    if (!o.forces.empty()) {
        const auto& data = ForceSelectPanelController::forceSelectData;
        // Adds up quantities, not lines: entries of 2 and 3 are reported as 5. The at() call needs
        // both panels to be present, which ApplyForces has ensured whenever forces were given.
        auto count = [&data](const char* panel) {
            int n = 0;
            for (const ForceSelectItem& item : data.at(panel).items)
                n += item.quantity;
            return std::to_string(n);
        };
        plan.describe += ", forces: " + count(ForceSelectPanelController::kFriendlyPanel) + " friendly, " +
                         count(ForceSelectPanelController::kEnemyPanel) + " enemy";
    }
    return true;
}

// Everything the menu writes for a session, back to what it holds before any choice.
void ResetMenuChoices() {
    MainGamePlay::ResetSession();
    ForceSelectPanelController::forceSelectData.clear();
    TrainingDogfightController::difficulty = 1;
}

}  // namespace

const std::vector<std::string>& TrainingScenarios() {
    // Built on the first call and kept for the life of the program, so callers may hold on to the
    // reference.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Training& t : kTrainings)
            n.emplace_back(t.name);
        return n;
    }();
    return names;
}

// The choice is written only after all four fields have passed, so a failure leaves the caller's
// value alone and sets just the error.
bool ParseForce(const std::string& text, ForceChoice& choice, std::string& error) {
    using P = ForceSelectPanelController;
    const std::string what = "--force '" + text + "': ";
    const std::vector<std::string> parts = Split(text, ':');
    if (parts.size() != 4) {
        error = what + "takes side:item:quantity:skill, e.g. enemy:MIG29A:2:5";
        return false;
    }
    // The side may be in any case, but the item name must match exactly: "Enemy:MIG29A:2:5" passes
    // the side test, while "mig29a" is not taken for MIG29A.
    const std::string side = Lower(parts[0]);
    if (side != "friendly" && side != "enemy") {
        error = what + "the side is friendly or enemy, not '" + parts[0] + "'";
        return false;
    }
    int item = -1;
    // Unlike the player's aircraft, a force item needs no player team, so items the player cannot
    // fly are accepted here.
    for (int i = 0; i < PlayerUnitLib::kItemCount; ++i)
        if (PlayerUnitLib::ItemMemberName(i) == parts[1]) item = i;
    if (item < 0) {
        error = what + "unknown item '" + parts[1] + "'";
        return false;
    }
    int quantity = 0;
    if (!Number(parts[2], quantity) || quantity < 1 || quantity > P::kMaxItems) {
        error =
            what + "the quantity is a whole number 1 to " + std::to_string(P::kMaxItems) + ", not '" + parts[2] + "'";
        return false;
    }
    float skill = 0.0f;
    // The isfinite test is needed because from_chars reads "nan" as a number, and NaN would slip
    // through both range comparisons.
    if (!Number(parts[3], skill) || !std::isfinite(skill) || skill < 0.0f || skill > P::kMaxSkillLevel) {
        error = what + "the skill is a number 0 to 5, not '" + parts[3] + "'";
        return false;
    }
    choice.friendly = side == "friendly";
    choice.item.itemCode = static_cast<PlayerUnitLib::Item>(item);
    choice.item.Name = PlayerUnitLib::GetItemName(item);
    choice.item.quantity = quantity;
    choice.item.loadoutConfig.clear();
    choice.item.skillLevel = skill;
    return true;
}

// Asks the caller's hasContent about the AI network name of each force and stops at the first one
// it denies. The texts are parsed again here, so the check does not depend on ApplySession having
// run.
bool CheckForceContent(const SessionOptions& options, const std::function<bool(const std::string&)>& hasContent,
                       std::string& error) {
    for (const std::string& text : options.forces) {
        ForceChoice choice;
        if (!ParseForce(text, choice, error)) return false;
        const std::string name = PlayerUnitLib::GetAINetworkName(choice.item.itemCode);
        if (!hasContent(name)) {
            error = "--force '" + text + "': " + PlayerUnitLib::ItemMemberName(choice.item.itemCode) +
                    " has no AI content (no '" + name + "')";
            return false;
        }
    }
    return true;
}

bool ApplySession(const SessionOptions& options, SessionPlan& plan, std::string& error) {
    // Clearing first keeps an earlier session from leaking in, for example the force lists of a
    // dogfight run before this one.
    ResetMenuChoices();
    plan = SessionPlan{};
    // The menu scene publishes the headset flag; without the menu the option does.
    MainUICanvasController::_isVR = options.vr;
    if (Apply(options, plan, error)) return true;
    // Undoes whatever Apply wrote before it failed, and the headset flag is put back separately
    // because ResetMenuChoices does not set it here.
    ResetMenuChoices();
    MainUICanvasController::_isVR = false;
    return false;
}

}  // namespace sortie::app
