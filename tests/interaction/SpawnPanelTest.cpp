/*
 * Checks what the spawn panel does when it opens and closes in two game modes, and what a click on
 * one of its rows does. The fixture builds a small scene by hand: a map object with a recorder on
 * it, two spawn locations, and a panel with a text, a button and a list. A test sets the mode,
 * activates the panel, then reads the recorder's strings, the press counter and the panel's own
 * state. The mode has to be set before activation, because the panel acts on it as it opens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Register.h"
#include "engine/math/Vector2.h"
#include "engine/text/Format.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/interaction/MapCameraController.h"
#include "game/interaction/SpawnLocationItemController.h"
#include "game/interaction/SpawnPanelController.h"
#include "game/session/MainGamePlay.h"
#include "game/session/SpawnLocation.h"
#include "tests/support/EngineTest.h"

namespace sortie {

// Stands in for the map's handlers on the map camera's object and notes what the panel asked of it.
class MapRequests : public engine::Component {
public:
    // Requests in order of arrival, written as text, so that one comparison covers their kind,
    // order and arguments.
    std::vector<std::string> seen;
    void EnableMap() { seen.push_back("EnableMap"); }
    void DisableMap() { seen.push_back("DisableMap"); }
    // The y of this vector carries the world's z: a location at (1200, 15, -3400) is noted as
    // "JumpToLocation 1200 -3400".
    void JumpToLocation(const engine::Vector2& xz) {
        seen.push_back("JumpToLocation " + engine::Format::Number(xz.x, "0") + " " + engine::Format::Number(xz.y, "0"));
    }
    void setCameraOrthoZoomSize(float val) { seen.push_back("Zoom " + engine::Format::Number(val, "0")); }
};

}  // namespace sortie

using sortie::MapRequests;
// The panel does not know this class, so its requests can reach it by name alone. The compiler
// does not check these strings against the callers; keep them equal to the names that are sent.
SORTIE_REGISTER(MapRequests) {
    c.Method("EnableMap", &MapRequests::EnableMap);
    c.Method("DisableMap", &MapRequests::DisableMap);
    c.Method("JumpToLocation", &MapRequests::JumpToLocation);
    c.Method("setCameraOrthoZoomSize", &MapRequests::setCameraOrthoZoomSize);
}

namespace sortie {
namespace {

using engine::GameObject;
using Mode = MainGamePlay::GameMode;

class SpawnPanel : public engine::test::EngineTest {
protected:
    void SetUp() override {
        GameObject* mapGo = Make("MapCamera");
        // The panel is handed the map controller, not the recorder. Both sit on one object so that
        // what is sent there is noted here.
        map = mapGo->AddComponent<MapRequests>();
        mapController = mapGo->AddComponent<MapCameraController>();
        for (auto [name, x, z] :
             {std::tuple{"North Base", 1200.0f, -3400.0f}, std::tuple{"Carrier", -500.0f, 800.0f}}) {
            auto* loc = Make(name)->AddComponent<SpawnLocation>();
            loc->locationName = name;
            // The height differs from both ground coordinates, so a mix-up of axes would show in
            // the noted jump.
            loc->transform()->SetPosition(engine::Vector3(x, 15.0f, z));
            locations.push_back(loc);
        }
        // Built inactive so that the references are in place before the panel wakes, as content would have them.
        panelGo = Make("SpawnPanel", nullptr, false);
        panel = panelGo->AddComponent<SpawnPanelController>();
        panel->mapCamController = mapController;
        panel->txtDesc = Make("Desc", panelGo)->AddComponent<engine::Text>();
        panel->btnSpawn = Make("Spawn", panelGo)->AddComponent<engine::Button>();
        panel->btnSpawn->onClick.AddListener([this] { ++spawnPresses; });
        panel->listItemPanel = Make("List", panelGo)->transform();
        // Leftover rows tell whether opening clears the list: Instant Combat keeps the 2, the
        // campaign leaves 0.
        Make("OldRow1", panel->listItemPanel->gameObject());
        Make("OldRow2", panel->listItemPanel->gameObject());
    }
    // The mode is static and would carry over into the next test.
    void TearDown() override { MainGamePlay::gameMode = Mode::InstantCombat; }

    void Open(Mode mode) {
        MainGamePlay::gameMode = mode;
        panelGo->SetActive(true);
        // One frame lets work that the panel puts off finish before a test looks.
        Step();
    }
    void Close() {
        panelGo->SetActive(false);
        Step();
    }

    MapRequests* map = nullptr;
    MapCameraController* mapController = nullptr;
    // In order of creation, which the campaign test expects the panel to keep.
    std::vector<SpawnLocation*> locations;
    GameObject* panelGo = nullptr;
    SpawnPanelController* panel = nullptr;
    int spawnPresses = 0;
};

TEST_F(SpawnPanel, InstantCombatPressesSpawnOncePerOpening) {
    Open(Mode::InstantCombat);
    EXPECT_EQ(panel->txtDesc->text, "Default Location");
    EXPECT_EQ(spawnPresses, 1);
    // The one close before the requests are compared, hence a single DisableMap there; the second
    // opening stays open.
    Close();
    Open(Mode::InstantCombat);
    EXPECT_EQ(spawnPresses, 2);
    // Nothing else: the map stays shut (closing asks to hide it), the old rows stay, no locations are kept.
    EXPECT_EQ(map->seen, (std::vector<std::string>{"DisableMap"}));
    EXPECT_EQ(panel->listItemPanel->childCount(), 2);
    EXPECT_TRUE(panel->spawnLocations.empty());
    EXPECT_TRUE(panel->btnSpawn->gameObject()->activeSelf());
}

TEST_F(SpawnPanel, AButtonThatIsUpIsPressedAtOnceAndClosingCancelsAPendingPress) {
    // The cast gives both elements the same type; with a bare nullptr the list's type could not be
    // deduced.
    for (GameObject* parent : {static_cast<GameObject*>(nullptr), panelGo}) {
        // Outside the panel or inside it, a button that is up as the panel opens takes the press at once.
        panel->btnSpawn = Make("Spawn", parent)->AddComponent<engine::Button>();
        // The button is new in each round, so the counter has to be attached again.
        panel->btnSpawn->onClick.AddListener([this] { ++spawnPresses; });
        MainGamePlay::gameMode = Mode::InstantCombat;
        spawnPresses = 0;
        panelGo->SetActive(true);
        // No frame is stepped between activation and this check, so a press put off to the next
        // frame would fail it.
        EXPECT_EQ(spawnPresses, 1);
        panelGo->SetActive(false);
    }
    // A button that is not up yet gets the press on the next frame; closing the panel first cancels it.
    panel->btnSpawn = Make("HiddenSpawn", nullptr, false)->AddComponent<engine::Button>();
    panel->btnSpawn->onClick.AddListener([this] { ++spawnPresses; });
    spawnPresses = 0;
    panelGo->SetActive(true);
    // Closed with no frame in between, while the press is still pending.
    panelGo->SetActive(false);
    // Three frames are more than the one a pending press waits, so one that survived would be
    // counted.
    Step(3);
    EXPECT_EQ(spawnPresses, 0);
}

TEST_F(SpawnPanel, TheCampaignShowsTheMapWithAnEmptyListAndNoSpawnButton) {
    Open(Mode::MultiplayerCampaign);
    EXPECT_EQ(spawnPresses, 0);
    EXPECT_EQ(map->seen, (std::vector<std::string>{"EnableMap"}));
    EXPECT_EQ(panel->listItemPanel->childCount(), 0);
    // Fatal on a mismatch, because the next lines index into the vector.
    ASSERT_EQ(panel->spawnLocations.size(), 2u);
    EXPECT_EQ(panel->spawnLocations[0].get(), locations[0]);
    EXPECT_EQ(panel->spawnLocations[1].get(), locations[1]);
    EXPECT_FALSE(panel->btnSpawn->gameObject()->activeSelf());
    Close();
    EXPECT_EQ(map->seen.back(), "DisableMap");
}

TEST_F(SpawnPanel, ARowLooksAtItsLocationOnTheMap) {
    Open(Mode::MultiplayerCampaign);
    // Drops the EnableMap from the opening so that the row's own requests stand alone.
    map->seen.clear();
    // The campaign leaves the list empty, so the test adds a row itself.
    GameObject* row = Make("Row", panel->listItemPanel->gameObject());
    auto* item = row->AddComponent<SpawnLocationItemController>();
    item->spawnLocation = locations[0];
    item->selectButton_click();
    EXPECT_EQ(map->seen, (std::vector<std::string>{"JumpToLocation 1200 -3400", "Zoom 2000"}));
    EXPECT_EQ(panel->txtDesc->text, "North Base");
    // A row that lost its location asks nothing.
    item->spawnLocation = {};
    item->selectButton_click();
    // Still the two requests from the first click.
    EXPECT_EQ(map->seen.size(), 2u);
    EXPECT_EQ(panel->txtDesc->text, "North Base");
}

}  // namespace
}  // namespace sortie
