/*
 * Runs the tactical map on three clocks. A repeating timer destroys the children of tMapTextGroup
 * and builds them anew from templates, FixedUpdate limits the zoom and derives the drag speed from
 * it, and Update places the two icons. Update also publishes the zoom in the static
 * mapCameraOrthoSize, which MapTextItemController reads to scale its object. Scene fog is off
 * while the component is enabled.
 */
#include "game/interaction/map/MapUIController.h"

#include <algorithm>
#include <vector>

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "game/foundation/Utilities.h"
#include "game/interaction/OwnerInfo.h"
#include "game/interaction/map/MapSymbolText.h"
#include "game/interaction/map/TranslateCamera.h"
#include "game/session/MainGamePlay.h"
#include "game/session/SpawnLocation.h"

namespace sortie {

namespace {

// BlipFor tells friend from foe by these object layers, so a unit on any other layer gets the
// black blip.
constexpr int kTeam1Layer = 13;
constexpr int kTeam2Layer = 15;
const engine::Color kBlue(0.0f, 0.0f, 1.0f, 1.0f);
const engine::Color kRed(1.0f, 0.0f, 0.0f, 1.0f);
const engine::Color kGreen(0.0f, 1.0f, 0.0f, 1.0f);

}  // namespace

void MapUIController::Start() {
    // The map opens at half its widest zoom: 50000 gives 25000.
    if (mapCamera) mapCamera->orthographicSize = static_cast<float>(maxZoomOut) * 0.5f;
}

void MapUIController::OnEnable() {
    ClearDrawn();
    // The check keeps a second timer from being added beside a running one.
    if (!IsInvoking("UpdateTextOnMap")) InvokeRepeating("UpdateTextOnMap", 0.0f, kRedrawPeriod);
    // Draws within this call instead of leaving the first pass to the timer.
    UpdateTextOnMap();
    engine::RenderSettings::Get().fog = false;
}

void MapUIController::OnDisable() {
    CancelInvoke("UpdateTextOnMap");
    engine::RenderSettings::Get().fog = true;
}

void MapUIController::FixedUpdate() {
    if (!mapCamera) return;
    // std::clamp needs its lower bound not to exceed the upper. The max ensures that even if
    // content sets maxZoomIn above maxZoomOut; the size is then held at maxZoomIn.
    mapCamera->orthographicSize = std::clamp(mapCamera->orthographicSize, static_cast<float>(maxZoomIn),
                                             static_cast<float>(std::max(maxZoomIn, maxZoomOut)));
    // Keeps a drag in step with the zoom: at size 5000 and factor 2 a full screen fraction moves
    // the rig 10000 m, at size 500 only 1000 m.
    if (translateCamera) translateCamera->translateSpeed = mapCamera->orthographicSize * translateSpeed;
}

void MapUIController::Update() {
    if (!mapCamera) return;
    const float size = mapCamera->orthographicSize;
    mapCameraOrthoSize = size;
    if (engine::GameObject* icon = playerIcon.get()) {
        // Without a player the icon is hidden and the tag is searched again each frame; a player
        // found now is shown from the next frame. The search depends on playerIcon being set.
        if (!player) {
            player = world().FindWithTag("Player");
            icon->SetActive(false);
        } else {
            engine::Transform* t = icon->transform();
            const engine::Vector3 p = player->transform()->position();
            icon->SetActive(true);
            // Only x and z follow the player. The icon keeps its own height, so the aircraft's
            // altitude does not move it towards or away from the map camera.
            t->SetPosition({p.x, t->position().y, p.z});
            // Scaling with the zoom keeps the icon's size on screen constant: size 5000 gives a
            // scale of 1000.
            t->SetLocalScale(engine::Vector3::one() * (size / 5.0f));
            // Heading alone is taken over, so pitch and roll do not tilt the icon.
            t->SetEulerAngles({0.0f, player->transform()->eulerAngles().y, 0.0f});
        }
    }
    if (engine::GameObject* icon = mainTargetIcon.get()) {
        // Unlike the player, a missing target is not searched for; its icon just stays hidden.
        if (!mainTarget) {
            icon->SetActive(false);
        } else {
            engine::Transform* t = icon->transform();
            const engine::Vector3 p = mainTarget->transform()->position();
            icon->SetActive(true);
            t->SetPosition({p.x, t->position().y, p.z});
            t->SetLocalScale(engine::Vector3::one() * (size / 10.0f));
        }
    }
}

// Destroys every child of the group, so nothing lasting may be parented there.
void MapUIController::ClearDrawn() {
    if (!tMapTextGroup) return;
    for (engine::Transform* child : tMapTextGroup->children())
        world().Destroy(child->gameObject());
}

// Layer 15 is red to a player of team 1 and blue to one of team 2. A player of any other team sees
// all units in black.
engine::GameObject* MapUIController::BlipFor(int layer, int team) const {
    if ((team == 1 && layer == kTeam1Layer) || (team == 2 && layer == kTeam2Layer))
        return mapBlip_BLUE_Icon_template.get();
    if ((team == 1 && layer == kTeam2Layer) || (team == 2 && layer == kTeam1Layer))
        return mapBlip_RED_Icon_template.get();
    return mapBlip_BLACK_Icon_template.get();
}

// Places a copy under the group, where the next ClearDrawn will find it. Returns nullptr if the
// template or the group is missing, and callers must allow for that. With the controller at a
// height of 2000 the copy lies at 1500, whatever the height of `at`.
engine::GameObject* MapUIController::Draw(engine::GameObject* original, const engine::Vector3& at) {
    if (original == nullptr || !tMapTextGroup) return nullptr;
    engine::GameObject* made = world().Instantiate(original, tMapTextGroup.get());
    made->transform()->SetPosition({at.x, transform()->position().y - kItemDepth, at.z});
    return made;
}

void MapUIController::DrawText(engine::GameObject* original, const engine::Vector3& at, const std::string& text,
                               const engine::Color& color) {
    engine::GameObject* made = Draw(original, at);
    if (made == nullptr) return;
    // A template without a TextMesh is still placed, just without text or colour.
    if (auto* mesh = made->GetComponentInChildren<engine::TextMesh>(true)) {
        mesh->text = text;
        mesh->color = color;
    }
}

void MapUIController::UpdateTextOnMap() {
    ClearDrawn();
    // Read afresh on every pass, so a change of team shows at the next redraw.
    const int team = MainGamePlay::playerTeamId;
    for (OwnerInfo* unit : world().FindObjectsOfType<OwnerInfo>()) {
        engine::GameObject* go = unit->gameObject();
        // A unit needs both the flag and one of the two tags.
        if (!unit->appearOnMap || !(go->CompareTag("Aircraft") || go->CompareTag("GroundVehicle"))) continue;
        Draw(BlipFor(go->layer(), team), go->transform()->position());
    }
    for (SpawnLocation* location : world().FindObjectsOfType<SpawnLocation>()) {
        if (location->hideFromMap || location->team_id != team) continue;
        DrawText(mapSpawnLocationSymbol_template.get(), location->transform()->position(), location->locationSymbol,
                 kBlue);
    }
    for (MapSymbolText* symbol : world().FindObjectsOfType<MapSymbolText>()) {
        engine::Color color;
        // Side 0 is green to everyone. A symbol of side 2 is red to team 1 and blue to team 2, and
        // is left out for a player in neither team, as is any side other than 0, 1 or 2.
        if (symbol->mySide == 0)
            color = kGreen;
        else if ((team == 1 || team == 2) && (symbol->mySide == 1 || symbol->mySide == 2))
            color = symbol->mySide == team ? kBlue : kRed;
        else
            continue;
        DrawText(symbol->template_.get(), symbol->transform()->position(), symbol->myText, color);
    }
}

}  // namespace sortie

using sortie::MapUIController;
SORTIE_REGISTER(MapUIController) {
    c.Field("translateCamera", &MapUIController::translateCamera);
    c.Field("mapCamera", &MapUIController::mapCamera);
    c.Field("playerIcon", &MapUIController::playerIcon);
    c.Field("mainTargetIcon", &MapUIController::mainTargetIcon);
    c.Field("mapSpawnLocationSymbol_template", &MapUIController::mapSpawnLocationSymbol_template);
    c.Field("mapBlip_BLACK_Icon_template", &MapUIController::mapBlip_BLACK_Icon_template);
    c.Field("mapBlip_BLUE_Icon_template", &MapUIController::mapBlip_BLUE_Icon_template);
    c.Field("mapBlip_RED_Icon_template", &MapUIController::mapBlip_RED_Icon_template);
    c.Field("tMapTextGroup", &MapUIController::tMapTextGroup);
    c.Field("mainTarget", &MapUIController::mainTarget);
    c.Field("player", &MapUIController::player);
    c.Field("maxZoomOut", &MapUIController::maxZoomOut);
    c.Field("maxZoomIn", &MapUIController::maxZoomIn);
    c.Field("translateSpeed", &MapUIController::translateSpeed);
    c.Method("UpdateTextOnMap", &MapUIController::UpdateTextOnMap);
}
