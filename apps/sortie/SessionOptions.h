#pragma once

// What `sortie run` does in place of the main menu: it takes the player's choices from the command line and writes
// them into the session settings the gameplay scene reads, the way the start and training panels do.

#include <functional>
#include <string>
#include <vector>

#include "game/frontend/ForceSelectPanelController.h"

namespace sortie::app {

struct SessionOptions {
    std::string mode = "instant";     // instant | campaign
    std::string training;             // a training scenario (offline); empty for a multiplayer mode
    int difficulty = 0;               // 1..4, training only; 0: not chosen (1)
    std::string item = "F16C";        // PlayerUnitLib member name
    int team = 0;                     // 0: the aircraft's team (or automatic teams where the mode uses them)
    std::string terrain;              // empty: the mode's terrain
    std::string mission;              // empty: the mode's mission or campaign
    std::vector<std::string> rules;   // "KEY=0|1"
    std::string startTime;            // "HH:MM[:SS]"; empty: the mode's
    bool vr = false;                  // the player wears a VR headset (the build flag the front end publishes)
    std::vector<std::string> forces;  // the dogfight training's force lists, "side:item:quantity:skill" each
};

// One line of a force-selection panel, as --force gives it.
struct ForceChoice {
    bool friendly = true;  // the friendly panel, else the enemy one
    ForceSelectItem item;
};

// What the program needs to know about the session it has written.
struct SessionPlan {
    bool offline = false;  // training runs in the room service's offline mode
    bool tickets = false;  // the battle ends by tickets or time and returns to the menu
    std::string describe;  // one line for the summary
};

// The eight training scenarios, by the names the option takes.
const std::vector<std::string>& TrainingScenarios();

// Resets the session settings, then writes the choices; on a bad choice returns false with the reason in error
// (the settings are then reset again).
bool ApplySession(const SessionOptions& options, SessionPlan& plan, std::string& error);

// "side:item:quantity:skill" (friendly or enemy, a catalogue member name, 1 to 51, 0 to 5); false with the reason
// in error.
bool ParseForce(const std::string& text, ForceChoice& choice, std::string& error);

// Whether every forced item has the AI content a training spawns; false with the first that lacks it in error.
bool CheckForceContent(const SessionOptions& options, const std::function<bool(const std::string&)>& hasContent,
                       std::string& error);

}  // namespace sortie::app
