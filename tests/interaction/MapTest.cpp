/*
 * Builds the map rig in code and checks what it draws, where it glides, how it drags and how a
 * route, its times and unit details come out. EnableMap switches the camera, light and view on,
 * and the view then fills a group with copies of templates, which the tests count by name, colour
 * or position. The player's team, the fog setting and the net client are shared beyond one rig, so
 * tests set them before drawing and restore or reset them afterwards. Copies marked for
 * destruction stay in the group until the frame ends, so a redraw is followed by a Step or the
 * pending ones are skipped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/net/NetClient.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/foundation/UITestPointerOver.h"
#include "game/frontend/PinchZoom.h"
#include "game/interaction/MapCameraController.h"
#include "game/interaction/OwnerInfo.h"
#include "game/interaction/map/MapMaterialSwitching.h"
#include "game/interaction/map/MapSymbolText.h"
#include "game/interaction/map/MapTextItemController.h"
#include "game/interaction/map/MapUIController.h"
#include "game/interaction/map/MapWaypointRenderer.h"
#include "game/interaction/map/TranslateCamera.h"
#include "game/session/MainGamePlay.h"
#include "game/session/SpawnLocation.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector3;

// The map rig as the gameplay scene carries it: a camera looking down from 40 km on a plane whose local x and y are
// the world's x and z, its zoom, drag, light and view; templates made in the test.
class Map : public engine::test::EngineTest {
protected:
    // The rig stays inactive while its parts are made and wired to each other, so the components
    // find their references in place when SetActive wakes them. The closing Step runs one frame
    // without EnableMap, which leaves the map in its hidden state.
    void SetUp() override {
        MainGamePlay::ResetSession();
        rigGo = Make("MapRig", nullptr, false);
        rigGo->transform()->SetPosition({0, 40000, 0});
        controller = rigGo->AddComponent<MapCameraController>();
        GameObject* plane = Make("Plane", rigGo);
        plane->transform()->SetLocalEulerAngles({90, 0, 0});
        GameObject* camGo = Make("MapCamera", plane);
        camera = camGo->AddComponent<engine::Camera>();
        camera->orthographic = true;
        drag = camGo->AddComponent<TranslateCamera>();
        drag->mapCamera = camera;
        zoom = camGo->AddComponent<PinchZoom>();
        zoom->fovCamera = camera;
        light = Make("MapLight", rigGo)->AddComponent<engine::Light>();
        GameObject* viewGo = Make("MapView", rigGo);
        view = viewGo->AddComponent<MapUIController>();
        view->mapCamera = camera;
        view->translateCamera = drag;
        view->tMapTextGroup = Make("Drawn", viewGo)->transform();
        view->playerIcon = Make("PlayerIcon", viewGo);
        view->mainTargetIcon = Make("MainTargetIcon", viewGo);
        // Pairs a template field with the name its asset gets. Copies carry that name, so "Blue",
        // "Red" and "Black" are the keys Drawn() counts under.
        for (auto [field, name] : {std::pair{&MapUIController::mapBlip_BLUE_Icon_template, "Blue"},
                                   std::pair{&MapUIController::mapBlip_RED_Icon_template, "Red"},
                                   std::pair{&MapUIController::mapBlip_BLACK_Icon_template, "Black"}})
            view->*field = world.CreateAsset(name);
        GameObject* text = world.CreateAsset("Text");
        text->AddComponent<engine::TextMesh>();
        view->mapSpawnLocationSymbol_template = text;
        symbolTemplate = text;
        area = Make("DragArea")->AddComponent<UITestPointerOver>();
        drag->uiPointerOvers = {area};
        controller->pinchZoom = zoom;
        controller->translateCamera = drag;
        controller->mapUIController = view;
        controller->myLight = light;
        controller->myCamera = camera;
        sun = Make("Sun")->AddComponent<engine::Light>();
        controller->sunLight = sun;
        rigGo->SetActive(true);
        Step();
    }
    void TearDown() override { MainGamePlay::ResetSession(); }
    // Tag, layer, position and OwnerInfo are in place before the unit wakes, since OwnerInfo looks
    // at its object then. Gravity is off so that the unit keeps the given position while frames
    // run.
    GameObject* Unit(const std::string& name, int layer, const Vector3& at, const char* tag = "Aircraft") {
        GameObject* go = Make(name, nullptr, false);
        go->tag = tag;
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::Rigidbody>()->useGravity = false;
        go->AddComponent<OwnerInfo>()->appearOnMap = true;
        go->SetActive(true);
        return go;
    }
    // What is drawn, by template name (copies keep their template's name).
    std::map<std::string, int> Drawn() const {
        std::map<std::string, int> out;
        for (engine::Transform* child : view->tMapTextGroup->children())
            if (!child->gameObject()->destroyPending()) ++out[Template(child->gameObject())];
        return out;
    }
    // "Red(Clone)" becomes "Red". A name without the suffix is returned whole, because find then
    // gives npos and substr runs to the end.
    static std::string Template(const GameObject* copy) { return copy->name.substr(0, copy->name.find("(Clone)")); }
    std::vector<engine::TextMesh*> Texts() const {
        std::vector<engine::TextMesh*> out;
        for (engine::Transform* child : view->tMapTextGroup->children())
            if (auto* t = child->gameObject()->GetComponent<engine::TextMesh>()) out.push_back(t);
        return out;
    }
    engine::InputSystem& input() { return engine::InputSystem::Of(world); }
    void Redraw() {
        view->UpdateTextOnMap();
        Step();  // what was there before goes at the end of the frame
    }
    GameObject* rigGo = nullptr;
    MapCameraController* controller = nullptr;
    engine::Camera* camera = nullptr;
    TranslateCamera* drag = nullptr;
    PinchZoom* zoom = nullptr;
    engine::Light* light = nullptr;
    engine::Light* sun = nullptr;
    MapUIController* view = nullptr;
    UITestPointerOver* area = nullptr;
    GameObject* symbolTemplate = nullptr;
};

TEST_F(Map, HiddenUntilShownWithItsCameraLightDragAndViewOffAndTheSunOn) {
    EXPECT_FALSE(camera->enabled());
    EXPECT_FALSE(light->enabled());
    EXPECT_FALSE(drag->gameObject()->activeSelf());
    EXPECT_FALSE(view->gameObject()->activeSelf());
    EXPECT_TRUE(sun->gameObject()->activeSelf());
    controller->EnableMap();
    EXPECT_TRUE(camera->enabled());
    EXPECT_TRUE(light->enabled());
    EXPECT_FLOAT_EQ(light->intensity, 1.5f);
    EXPECT_TRUE(view->gameObject()->activeSelf());
    EXPECT_FALSE(sun->gameObject()->activeSelf());
    EXPECT_FALSE(engine::RenderSettings::Get().fog);
    controller->DisableMap();
    EXPECT_TRUE(engine::RenderSettings::Get().fog);
}

TEST_F(Map, BlipsTakeBlueOrRedByLayerAgainstThePlayersTeamAndEverythingElseIsBlack) {
    controller->EnableMap();
    Unit("OnLayer13", 13, {100, 5000, 200});
    Unit("OnLayer15", 15, {-300, 2000, 900});
    Unit("OnLayer0", 0, {0, 0, 0});
    Unit("Tank", 13, {5, 0, 5}, "GroundVehicle");
    Unit("Ship", 13, {5, 0, 5}, "Ship");  // neither an aircraft nor a ground vehicle
    GameObject* hidden = Unit("Hidden", 15, {0, 0, 0});
    hidden->GetComponent<OwnerInfo>()->appearOnMap = false;
    struct Case {
        int team;
        int blue, red, black;
    };
    // Five of the six units could count by layer, but the ship and the hidden one are left out.
    // For team 1 layer 13 is blue (the aircraft and the tank), layer 15 red and layer 0 black; for
    // team 2 blue and red change places. Team 0 has no side, so all four are black.
    for (const Case& c : {Case{1, 2, 1, 1}, Case{2, 1, 2, 1}, Case{0, 0, 0, 4}}) {
        SCOPED_TRACE(c.team);
        MainGamePlay::playerTeamId = c.team;
        Redraw();
        auto drawn = Drawn();
        EXPECT_EQ(drawn["Blue"], c.blue);
        EXPECT_EQ(drawn["Red"], c.red);
        EXPECT_EQ(drawn["Black"], c.black);
    }
    // 500 m below the view, at the unit's x and z.
    MainGamePlay::playerTeamId = 1;
    // Team 1 again, so the one red blip belongs to the unit at (-300, 2000, 900). It is expected
    // at y = 39500: the unit's own height of 2000 plays no part.
    Redraw();
    bool found = false;
    for (engine::Transform* child : view->tMapTextGroup->children()) {
        if (child->gameObject()->destroyPending() || Template(child->gameObject()) != "Red") continue;
        EXPECT_TRUE(engine::test::VectorNear(child->position(), {-300, 40000 - 500, 900}, 1e-2f));
        found = true;
    }
    // Without this the test would pass if the loop met no red blip at all.
    EXPECT_TRUE(found);
}

TEST_F(Map, SymbolsAndSpawnLocationsShowInTheirSidesColours) {
    auto symbol = [&](const char* text, int side) {
        auto* s = Make(text)->AddComponent<MapSymbolText>();
        s->myText = text;
        s->mySide = side;
        s->template_ = symbolTemplate;
    };
    symbol("Neutral", 0);
    symbol("Side1", 1);
    symbol("Side2", 2);
    auto* home = Make("Home")->AddComponent<SpawnLocation>();
    home->team_id = 2;
    home->locationSymbol = "H";
    auto* secret = Make("Secret")->AddComponent<SpawnLocation>();
    secret->team_id = 2;
    secret->hideFromMap = true;
    auto* theirs = Make("Theirs")->AddComponent<SpawnLocation>();
    theirs->team_id = 1;
    controller->EnableMap();
    const engine::Color blue(0, 0, 1, 1), red(1, 0, 0, 1), green(0, 1, 0, 1);
    struct Case {
        int team;
        std::map<std::string, engine::Color> colors;
    };
    // A spawn location shows in blue to its own team and not at all to the other, and one hidden
    // from the map stays out. Symbols of a side show blue or red by the player's team. With team 0
    // just the neutral symbol is left.
    for (const Case& c : {Case{2, {{"H", blue}, {"Neutral", green}, {"Side1", red}, {"Side2", blue}}},
                          Case{1, {{"Location Name", blue}, {"Neutral", green}, {"Side1", blue}, {"Side2", red}}},
                          Case{0, {{"Neutral", green}}}}) {
        SCOPED_TRACE(c.team);
        MainGamePlay::playerTeamId = c.team;
        if (c.team == 1) theirs->locationSymbol = "Location Name";
        Redraw();
        std::map<std::string, engine::Color> got;
        for (engine::TextMesh* t : Texts())
            if (!t->gameObject()->destroyPending()) got[t->text] = t->color;
        // Whole maps are compared, so a text that should not be there fails the test just as a
        // missing one does.
        EXPECT_EQ(got, c.colors);
    }
}

TEST_F(Map, TheContentIsRedrawnEveryFourSecondsOnlyWhileTheMapShows) {
    Unit("Bandit", 15, {0, 0, 0});
    MainGamePlay::playerTeamId = 1;
    controller->EnableMap();
    Step(3);
    EXPECT_EQ(Drawn()["Red"], 1);
    // The last child is remembered by address, because a redraw makes new copies: the same object
    // means no redraw has happened, even though the count stays at one.
    GameObject* before = view->tMapTextGroup->GetChild(view->tMapTextGroup->childCount() - 1)->gameObject();
    Step(static_cast<int>(3.8f / kFrame));
    EXPECT_FALSE(before->destroyPending());
    EXPECT_EQ(view->tMapTextGroup->GetChild(view->tMapTextGroup->childCount() - 1)->gameObject(), before);
    // With the 3.8 s above this passes 4 s, so one redraw falls into this stretch.
    Step(static_cast<int>(0.4f / kFrame));
    EXPECT_NE(view->tMapTextGroup->GetChild(view->tMapTextGroup->childCount() - 1)->gameObject(), before);
    controller->DisableMap();
    EXPECT_FALSE(view->IsInvoking("UpdateTextOnMap"));
    Unit("Second", 15, {0, 0, 0});
    // Twice the redraw period. The unit added after DisableMap would bring the count to two if the
    // timer were still running.
    Step(static_cast<int>(8.0f / kFrame));
    EXPECT_EQ(Drawn()["Red"], 1);
}

TEST_F(Map, OpeningItGlidesToThePlayerOrByTheRoomsNameToTheBattle) {
    auto& net = engine::NetClient::Current();
    net.SetOfflineMode(true);
    struct Case {
        const char* room;
        float zoom;
    };
    GameObject* center = Make("Battle");
    center->tag = "BattleCenter";
    center->transform()->SetPosition({7000, 0, -3000});
    // The room's name decides the zoom, whatever its capitals. A name with both "naval" and "tank"
    // gets 1000 and not 7500, so the tank rule wins over the naval one, and a name with neither
    // gets 30000.
    for (const Case& c : {Case{"Naval_Battle", 7500}, Case{"big NAVAL tank war", 1000}, Case{"Plain", 30000}}) {
        SCOPED_TRACE(c.room);
        // The room of the case before has to be left first, and the Step lets that take effect
        // before the next one is created.
        if (net.inRoom()) net.LeaveRoom();
        Step();
        ASSERT_TRUE(net.CreateRoom(c.room));
        Step();
        controller->autoZoomFactor = 1.0f;
        controller->EnableMap();
        Step(2);
        EXPECT_FLOAT_EQ(zoom->targetOrthoSize, c.zoom);
        EXPECT_TRUE(zoom->autoLerp);
        controller->DisableMap();
    }
    // The x and z of the battle centre are taken over, while y stays at the rig's 40000.
    EXPECT_TRUE(engine::test::VectorNear(drag->_targetPosition, {7000, 40000, -3000}, 1e-2f));
    // Without a battle centre the whole map shows, around the world's origin.
    world.Destroy(center);
    Step();
    controller->autoZoomFactor = 0.5f;
    controller->EnableMap();
    Step(2);
    // The target itself may lie beyond the view's limit of 50000; it is the camera's size that is
    // held back.
    EXPECT_FLOAT_EQ(zoom->targetOrthoSize, 90000.0f);
    EXPECT_TRUE(engine::test::VectorNear(drag->_targetPosition, {0, 40000, 0}, 1e-2f));
    controller->DisableMap();
    GameObject* player = Make("Jet");
    player->tag = "Player";
    player->transform()->SetPosition({-1200, 3000, 800});
    controller->EnableMap();
    Step(2);
    EXPECT_FLOAT_EQ(zoom->targetOrthoSize, 30000.0f);
    EXPECT_TRUE(engine::test::VectorNear(drag->_targetPosition, {-1200, 40000, 800}, 1e-2f));
    // The glide closes in on the point frame by frame; the view's limits hold the zoom at 50 km.
    Step(700);
    EXPECT_TRUE(engine::test::VectorNear(drag->transform()->position(), {-1200, 40000, 800}, 1.0f));
    EXPECT_LE(camera->orthographicSize, 50000.0f);
    EXPECT_NEAR(camera->orthographicSize, 30000.0f, 100.0f);
    // The net client is shared, so offline mode is taken back for the tests that follow.
    net.SetOfflineMode(false);
}

TEST_F(Map, ADragBeginsOnlyOverItsAreaFollowsTheFingerAndStopsTheGlide) {
    controller->EnableMap();
    Step(2);
    camera->orthographicSize = 500.0f;
    // The first frame puts the finger down and the next one moves it, since a movement needs a
    // position to start from. From 960 to 1152 is 192 px, a tenth of a screen 1920 px wide.
    input().SetTouches({{0, {960, 540}, std::nullopt, 1}});
    Step();
    input().SetTouches({{0, {1152, 540}, std::nullopt, 1}});
    const Vector3 before = drag->transform()->localPosition();
    Step();
    EXPECT_FALSE(drag->isDragging) << "not over the area";
    EXPECT_TRUE(engine::test::VectorNear(drag->transform()->localPosition(), before, 1e-3f));
    area->isOver = true;
    // Another 192 px, this time over the area. The earlier move changed nothing, so the position
    // read before it still serves as the start: at a speed of 1000 the map is expected to move by
    // -100 in x.
    input().SetTouches({{0, {1344, 540}, std::nullopt, 1}});
    Step();
    EXPECT_TRUE(drag->isDragging);
    // The limit falls as the view widens, with limit times size staying at 8e10: 160000000 at 500
    // here, 1600000 at 50000 further down.
    EXPECT_FLOAT_EQ(drag->limit, 160000000.0f);
    // A tenth of the screen's width to the right moves the map a tenth of its drag speed to the left.
    const float speed = drag->translateSpeed;
    EXPECT_FLOAT_EQ(speed, 500.0f * 2.0f);
    EXPECT_NEAR(drag->transform()->localPosition().x - before.x, -0.1f * speed, 1.0f);
    // A glide toward a point stops as soon as the finger moves.
    drag->TranslateToPosition({5000, 40000, 5000});
    Step();
    EXPECT_TRUE(drag->autoLerp) << "the finger rested";
    // 44 px back to the left. Any movement counts, not just a long one, while a finger lying still
    // in the frame before left the glide running.
    input().SetTouches({{0, {1300, 540}, std::nullopt, 1}});
    Step();
    EXPECT_FALSE(drag->autoLerp);
    camera->orthographicSize = 50000.0f;
    Step();
    EXPECT_FLOAT_EQ(drag->limit, 1600000.0f);
    input().SetTouches({});
    Step();
    EXPECT_FALSE(drag->isDragging);
    drag->uiPointerOvers.clear();
    area->isOver = false;
    input().SetTouches({{0, {100, 100}, std::nullopt, 1}});
    Step();
    input().SetTouches({{0, {300, 100}, std::nullopt, 1}});
    Step();
    EXPECT_FALSE(drag->isDragging) << "an empty list never drags";
}

TEST_F(Map, AFiveWaypointRouteDrawsFiveLinePointsAndFiveIconsTheLandingWithoutAPicture) {
    GameObject* sea = Make("SeaLevel");
    sea->tag = "SeaLevel";
    // The sea level object is the origin of the route. The second waypoint at (1000, 2000)
    // therefore lands on x = 1100 and z = 2200, while its height is the fixed 35000 and comes
    // neither from the waypoint nor from this object.
    sea->transform()->SetPosition({100, -50, 200});
    GameObject* routeGo = Make("Route", nullptr, false);
    auto* line = routeGo->AddComponent<engine::LineRenderer>();
    auto* route = routeGo->AddComponent<MapWaypointRenderer>();
    route->lineRenderer = line;
    route->tContent = Make("Icons", routeGo)->transform();
    GameObject* icon = world.CreateAsset("Icon");
    // The template is inactive and so are fresh copies of it. An icon has to be switched on when
    // its picture is set, which is why the landing, without a picture, stays off.
    icon->SetActive(false);
    icon->AddComponent<engine::MeshRenderer>()->sharedMaterials.push_back(std::make_shared<engine::Material>());
    route->mapIconTemplate = icon;
    std::map<std::string, std::shared_ptr<engine::Texture>> pictures;
    for (auto [field, name] :
         {std::pair{&MapWaypointRenderer::texture_start, "start"}, std::pair{&MapWaypointRenderer::texture_nav, "nav"},
          std::pair{&MapWaypointRenderer::texture_ingress, "ingress"},
          std::pair{&MapWaypointRenderer::texture_action, "action"},
          std::pair{&MapWaypointRenderer::texture_hold, "hold"},
          std::pair{&MapWaypointRenderer::texture_egress, "egress"}}) {
        auto t = std::make_shared<engine::Texture2D>(2, 2);
        t->name = name;
        route->*field = t;
    }
    routeGo->SetActive(true);
    Step();
    using T = MissionData::WayPointType;
    // The number after the position is the time in hours and the last one the duration in hours:
    // 7.75 is logged as 7:45 and 0.25 as 15 minutes.
    const std::vector<MissionData::WayPoint> plan = {{T::TAKEOFF, {0, 0, 0}, 7.5f, 0, 0},
                                                     {T::NAV, {1000, 7500, 2000}, 7.6f, 250, 0},
                                                     {T::HOLD, {3000, 7500, 2000}, 7.75f, 250, 0.25f},
                                                     {T::RACETRACK_END, {5000, 100, 9000}, 8.0f, 250, 0},
                                                     {T::LAND, {0, 0, 0}, 8.5f, 100, 0}};
    route->RenderWayPoint(plan);
    // An assertion that ends the test, because the lines below read points and children by index.
    ASSERT_EQ(line->positionCount(), 5);
    EXPECT_TRUE(engine::test::VectorNear(line->GetPosition(1), {1100, 35000, 2200}, 1e-2f));
    ASSERT_EQ(route->tContent->childCount(), 5);
    // The racetrack end shares the picture named "action"; nullptr stands for the landing, whose
    // copy exists but is inactive.
    const char* expected[] = {"start", "nav", "hold", "action", nullptr};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        GameObject* made = route->tContent->GetChild(i)->gameObject();
        EXPECT_EQ(made->activeSelf(), expected[i] != nullptr);
        EXPECT_TRUE(engine::test::VectorNear(made->transform()->localScale(), {5000, 5000, 5000}, 1e-3f));
        if (expected[i] == nullptr) continue;
        EXPECT_EQ(made->GetComponent<engine::Renderer>()->material()->GetTexture("_MainTex")->name, expected[i]);
    }
    EXPECT_TRUE(log.Contains("TAKEOFF | Time: 7:30 | duration: 0"));
    EXPECT_TRUE(log.Contains("HOLD | Time: 7:45 | duration: 15"));
    EXPECT_TRUE(log.Contains("LAND | Time: 8:30 | duration: 0"));
    // Drawn again, the old icons go.
    route->RenderWayPoint(plan);
    // The old icons are still children until the frame ends, so counting before this Step could
    // give ten instead of five.
    Step();
    EXPECT_EQ(route->tContent->childCount(), 5);
}

TEST(MapTime, HoursReadAsHoursAndMinutesWithoutLeadingZeros) {
    EXPECT_EQ(MapWaypointRenderer::ReadableTime(7.5f), "7:30");
    // 0.05 h is 3 minutes, and no zero is put in front of it.
    EXPECT_EQ(MapWaypointRenderer::ReadableTime(7.05f), "7:3");
    EXPECT_EQ(MapWaypointRenderer::ReadableTime(0.0f), "0:0");
    // NaN has no integer value, and converting it to one is undefined in C++, so it has to be
    // caught before hours and minutes are split off.
    EXPECT_EQ(MapWaypointRenderer::ReadableTime(std::nanf("")), "0:0");
}

TEST_F(Map, MapItemsKeepTheirSizeOnScreenAndModelsTakeTheirSidesLook) {
    GameObject* go = Make("Item", nullptr, false);
    // Uneven on purpose, and set before the item wakes, so the check below can tell scaling by one
    // common factor from replacing the scale.
    go->transform()->SetLocalScale({2, 1, 3});
    auto* item = go->AddComponent<MapTextItemController>();
    go->SetActive(true);
    controller->EnableMap();
    Step();  // the view starts zoomed out to half its range
    EXPECT_FLOAT_EQ(camera->orthographicSize, 25000.0f);
    camera->orthographicSize = 10000.0f;
    Step(2);
    // The factor is the view's size / 25: 10000 / 25 = 400, and (2, 1, 3) becomes (800, 400,
    // 1200). It applies to the scale the item started with; multiplying the current scale in each
    // frame would let it grow without end.
    EXPECT_TRUE(engine::test::VectorNear(item->transform()->localScale(), {800, 400, 1200}, 1e-2f));
    auto friendMat = std::make_shared<engine::Material>();
    auto foeMat = std::make_shared<engine::Material>();
    // The side is fixed at 1 and the player's team varies. The team is set before the model wakes,
    // because the material is chosen on waking: no Step runs before the check.
    for (int team : {1, 2}) {
        MainGamePlay::playerTeamId = team;
        GameObject* model = Make("Model", nullptr, false);
        auto* r = model->AddComponent<engine::MeshRenderer>();
        auto* look = model->AddComponent<MapMaterialSwitching>();
        look->mySide = 1;
        look->friendly_material = friendMat;
        look->enemy_material = foeMat;
        model->SetActive(true);
        EXPECT_EQ(r->sharedMaterial(), team == 1 ? friendMat : foeMat);
    }
}

TEST_F(Map, OwnerInfoNamesItsUnitByTimeAndTellsPlayersCopiesAndAIUnitsApart) {
    // Lets the clock run on, as the unit's name is built with the time. The checks ask for the old
    // name at the front and something added behind it.
    Step(60);
    GameObject* ai = Unit("Bandit", 15, {0, 0, 0});
    EXPECT_NE(ai->name, "Bandit");
    EXPECT_EQ(ai->name.rfind("Bandit", 0), 0u);
    EXPECT_TRUE(ai->GetComponent<OwnerInfo>()->isAI);
    EXPECT_TRUE(ai->GetComponent<OwnerInfo>()->allowSpectate);
    GameObject* copy = Make("Copy", nullptr, false);
    copy->AddComponent<UnitMasterSettings>()->isREMOTE = true;
    GameObject* part = Make("Airframe", copy);
    // The remote mark sits on the parent, so OwnerInfo has to look up the hierarchy to find it;
    // with it the unit counts as a remote copy and not as AI.
    auto* copyInfo = part->AddComponent<OwnerInfo>();
    copy->SetActive(true);
    EXPECT_TRUE(copyInfo->isRemote);
    EXPECT_FALSE(copyInfo->isAI);
    GameObject* mine = Make("Mine", nullptr, false);
    mine->tag = "Player";
    mine->AddComponent<engine::Rigidbody>();
    auto* own = mine->AddComponent<OwnerInfo>();
    // Set to true so the check below shows that waking on the player's own object turns it off
    // again.
    own->appearOnMap = true;
    mine->SetActive(true);
    EXPECT_FALSE(own->isAI || own->isRemote);
    EXPECT_FALSE(own->appearOnMap);
    EXPECT_FALSE(own->allowSpectate);
    EXPECT_FALSE(own->showName);
    ai->SendMessage("SetSide", 2);
    ai->SendMessage("SetOwnerName", std::string("Viper"));
    // Before this message the unit could be spectated, as checked above; an exploded one no longer
    // can.
    ai->SendMessage("Explode");
    EXPECT_EQ(ai->GetComponent<OwnerInfo>()->myTeamId, 2);
    EXPECT_EQ(ai->GetComponent<OwnerInfo>()->ownerName, "Viper");
    EXPECT_FALSE(ai->GetComponent<OwnerInfo>()->allowSpectate);
}

}  // namespace
}  // namespace sortie
