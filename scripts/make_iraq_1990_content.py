#!/usr/bin/env python3
"""Writes the Iraq 1990 terrain and the mission templates that are placed on it.

    python3 scripts/make_iraq_1990_content.py [content folder]

Deterministic: the same script writes the same files byte for byte. The terrain is a 40 x 40 km height field
around the origin with sea level at y = 0 of the terrain's parent; the missions carry the spawn locations, whose
spots are placed from the same layout, so air starts stay clear of the ground and runway starts sit on the runway.
"""

import json
import math
import os
import sys

# ------------------------------------------------------------------ layout (metres, x east, z north, y up)
HALF = 20000.0  # the field spans -HALF..HALF in x and z
RES = 201  # samples per side: 200 m apart
GROUND_Y = -60.0  # the field's lowest possible point (sea floor)
GROUND_SPAN = 1250.0  # height range of the field: -60..1190 m
SEED = 1990
WATER_NORTH = -9000.0  # the water body's north edge: beyond the northernmost bay of the shore

MAIN = {  # the coalition's airfield near the coast, runway 09/27
    "name": "Airfield",
    "runway": "Runway",
    "center": (0.0, -6000.0),
    "elevation": 30.0,
    "length": 3000.0,
    "width": 45.0,
    "heading": 90.0,  # the runway object's forward: the direction of runway 09
    "ends": ("09", "27"),  # the end aircraft take off from along the forward heading, then the other
    "pad": (2600.0, 600.0),  # half extents of the flat ground, x and z
}
NORTH = {  # the Iraqi airfield on the plateau, runway 18/36
    "name": "Airfield_North",
    "runway": "Runway_North",
    "center": (4000.0, 12000.0),
    "elevation": 415.0,
    "length": 2800.0,
    "width": 45.0,
    "heading": 0.0,
    "ends": ("36", "18"),
    "pad": (600.0, 2400.0),
}
AIRFIELDS = (MAIN, NORTH)
RUNWAY_TOP = 0.1  # the paved surface stands this far above the flattened ground
SPAWN_ABOVE_RUNWAY = 3.0  # where a ground start puts the aircraft's origin


def coast_z(x):
    """North edge of the sea at x: the Gulf shore runs roughly east-west in the south of the map."""
    return -12000.0 + 1500.0 * math.sin(x / 6000.0) + 500.0 * math.sin(x / 1700.0 + 1.0)


def hash01(ix, iz, salt):
    h = (ix * 374761393 + iz * 668265263 + salt * 2147483647 + SEED * 1442695041) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF)


def value_noise(x, z, cell, salt):
    """Smooth noise in -1..1 on a lattice of `cell` metres."""
    gx, gz = x / cell, z / cell
    ix, iz = math.floor(gx), math.floor(gz)
    fx, fz = gx - ix, gz - iz
    sx, sz = fx * fx * (3 - 2 * fx), fz * fz * (3 - 2 * fz)
    a = hash01(ix, iz, salt)
    b = hash01(ix + 1, iz, salt)
    c = hash01(ix, iz + 1, salt)
    d = hash01(ix + 1, iz + 1, salt)
    top = a + (b - a) * sx
    bottom = c + (d - c) * sx
    return 2.0 * (top + (bottom - top) * sz) - 1.0


def natural_height(x, z):
    d = z - coast_z(x)  # distance inland
    if d < 0:  # the sea floor shelves down to 40 m
        return max(-40.0, d * 0.004) + 3.0 * value_noise(x, z, 2500.0, 7)
    h = 2.0 + d * 0.005 + max(0.0, d - 10000.0) ** 2 * 1.5e-6
    h += 12.0 * value_noise(x, z, 3000.0, 1) + 4.0 * value_noise(x, z, 900.0, 2)
    # Hills in the north-west.
    r = math.hypot(x + 11000.0, z - 13000.0)
    h += 260.0 * math.exp(-((r / 5000.0) ** 2)) * (0.8 + 0.2 * value_noise(x, z, 1500.0, 3))
    # The beach rises gently out of the water instead of stepping.
    return h * min(1.0, d / 400.0) + 0.5


def smoothstep(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)


def height(x, z):
    h = natural_height(x, z)
    for a in AIRFIELDS:
        cx, cz = a["center"]
        px, pz = a["pad"]
        # Distance outside the pad rectangle; inside it the ground is exactly the airfield's elevation.
        dx = max(0.0, abs(x - cx) - px)
        dz = max(0.0, abs(z - cz) - pz)
        w = 1.0 - smoothstep(math.hypot(dx, dz) / 1200.0)
        h = h + (a["elevation"] - h) * w
    return h


def sample(i):
    return -HALF + 2.0 * HALF * i / (RES - 1)


def heights01():
    rows = []
    for iz in range(RES):
        row = []
        for ix in range(RES):
            h = height(sample(ix), sample(iz))
            v = round((h - GROUND_Y) / GROUND_SPAN, 5)
            assert 0.0 <= v <= 1.0, (ix, iz, h)
            row.append(v)
        rows.append(row)
    return rows


def field_height(x, z, rows):
    """The height the engine reads from the stored samples: the same triangles as the collision shape."""
    step = 2.0 * HALF / (RES - 1)
    u, v = (x + HALF) / step, (z + HALF) / step
    x0, z0 = min(int(u), RES - 2), min(int(v), RES - 2)
    fx, fz = u - x0, v - z0

    def h(i, k):
        return rows[k][i] * GROUND_SPAN + GROUND_Y

    if fx >= fz:
        return h(x0, z0) + (h(x0 + 1, z0) - h(x0, z0)) * fx + (h(x0 + 1, z0 + 1) - h(x0 + 1, z0)) * fz
    return h(x0, z0) + (h(x0, z0 + 1) - h(x0, z0)) * fz + (h(x0 + 1, z0 + 1) - h(x0, z0 + 1)) * fx


def surface_height(x, z, rows):
    """Highest of ground, water and runway at (x, z): what a ray straight down meets first."""
    top = max(field_height(x, z, rows), 0.0 if z < WATER_NORTH else -1e9)
    for a in AIRFIELDS:
        lx, lz = to_runway_local(a, x, z)
        if abs(lx) <= a["width"] / 2 and abs(lz) <= a["length"] / 2:
            top = max(top, a["elevation"] + RUNWAY_TOP)
    return top


def to_runway_local(a, x, z):
    cx, cz = a["center"]
    t = math.radians(a["heading"])
    dx, dz = x - cx, z - cz
    # Forward (local z) of a yaw t is (sin t, cos t); right (local x) is (cos t, -sin t).
    return dx * math.cos(t) - dz * math.sin(t), dx * math.sin(t) + dz * math.cos(t)


def along_runway(a, s):
    """World (x, z) at s metres along the runway from its centre, positive towards its forward end."""
    cx, cz = a["center"]
    t = math.radians(a["heading"])
    return cx + s * math.sin(t), cz + s * math.cos(t)



# ------------------------------------------------------------------ writing
def fmt(v):
    if isinstance(v, float):
        r = round(v, 3)
        return str(int(r)) if r == int(r) else repr(r)
    return json.dumps(v)


def dumps(value, indent=0, inline_lists=True):
    """JSON with short lists of numbers on one line, the way the content folder writes them."""
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        flat = "{" + ", ".join(json.dumps(k) + ": " + dumps(v, indent + 1) for k, v in value.items()) + "}"
        if "\n" not in flat and len(flat) + len(pad) <= 100:
            return flat
        items = [pad + "  " + json.dumps(k) + ": " + dumps(v, indent + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(isinstance(v, (int, float)) for v in value):
            flat = "[" + ", ".join(fmt(v) for v in value) + "]"
            if len(value) <= 4 or len(flat) + len(pad) <= 140:
                return flat
        if not value:
            return "[]"
        items = [pad + "  " + dumps(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return fmt(value)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def slab_mesh(half_x, half_z, depth, material):
    """A closed slab, its top at the object's origin, as a triangle mesh rather than a box: the physics' convex ray
    test misses boxes kilometres long now and then on short downward rays, and the spawn's height rays are
    exactly those."""
    vertices = [[x, y, z] for y in (0, -depth) for z in (-half_z, half_z) for x in (-half_x, half_x)]
    # 0..3 top (x-, z-), (x+, z-), (x-, z+), (x+, z+); 4..7 the same below. Faces wound to face outwards.
    quads = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]
    triangles = []
    for q in quads:
        triangles += [q[0], q[1], q[2], q[0], q[2], q[3]]
    out = {"type": "MeshCollider"}
    if material:
        out["material"] = material
    out.update({"vertices": vertices, "triangles": triangles})
    return out


def runway_mesh(a):
    """The paving, 1 m deep."""
    return slab_mesh(a["width"] / 2, a["length"] / 2, 1.0, "Asphalt")


def runway_objects(a):
    e = a["elevation"]
    cx, cz = a["center"]
    first, second = a["ends"]
    half = a["length"] / 2
    thresholds = []
    # The end at -half is where aircraft take off along the forward heading; the other end faces back.
    for name, s, heading in ((first, -half, a["heading"]), (second, half, (a["heading"] + 180.0) % 360.0)):
        x, z = along_runway(a, s)
        thresholds.append({"name": "Threshold_" + name, "position": [x, e + RUNWAY_TOP, z], "rotation": [0, heading, 0]})
    return {
        "name": a["name"],
        "position": [cx, e, cz],
        "children": [
            {
                "name": a["runway"],
                "tag": "PavedSurface",
                "layer": 8,
                "position": [0, RUNWAY_TOP, 0],
                "rotation": [0, a["heading"], 0],
                "components": [runway_mesh(a)],
            }
        ] + [dict(t, position=[t["position"][0] - cx, RUNWAY_TOP, t["position"][2] - cz]) for t in thresholds],
    }


def terrain_document(rows):
    mx, mz = MAIN["center"]
    nx, nz = NORTH["center"]
    lowest = min(min(r) for r in rows) * GROUND_SPAN + GROUND_Y
    north_edge = max(rows[-1]) * GROUND_SPAN + GROUND_Y
    hills = field_height(-11000.0, 13000.0, rows)
    heights_text = ",\n".join("            " + ", ".join("%.5g" % v for v in row) for row in rows)
    layout = [
        "Terrain_Iraq_1990_3: 40 x 40 km around the origin, x east, z north; sea level is y = 0 of the terrain's "
        "parent. Written by scripts/make_iraq_1990_content.py; edit the script, not this file.",
        "Ground (layer 8): a height field of %d x %d samples %d m apart, heights %d..%d m; the Gulf in the south "
        "(shore near z = -12000, sea floor down to %d m), a plain rising north past the northern airfield's %d m "
        "to %d m at the north edge, hills of about %d m in the north-west around (-11000, 13000)."
        % (RES, RES, 2 * HALF / (RES - 1), GROUND_Y, GROUND_Y + GROUND_SPAN, lowest, NORTH["elevation"],
           north_edge, hills),
        "Water (layer 4): a flat surface at y = 0 over the south of the map up to z = %d." % WATER_NORTH,
        "Airfield: runway 09/27, %d x %d m, paved surface at %.1f m, centre (%d, %d); threshold 09 at (%d, %d) "
        "facing 090, threshold 27 at (%d, %d) facing 270; the ground is flat at %d m within %d x %d m around it."
        % (MAIN["length"], MAIN["width"], MAIN["elevation"] + RUNWAY_TOP, mx, mz, mx - MAIN["length"] / 2, mz,
           mx + MAIN["length"] / 2, mz, MAIN["elevation"], 2 * MAIN["pad"][0], 2 * MAIN["pad"][1]),
        "Airfield_North: runway 18/36, %d x %d m, paved surface at %.1f m, centre (%d, %d); threshold 36 at "
        "(%d, %d) facing 360, threshold 18 at (%d, %d) facing 180; flat at %d m within %d x %d m."
        % (NORTH["length"], NORTH["width"], NORTH["elevation"] + RUNWAY_TOP, nx, nz, nx, nz - NORTH["length"] / 2,
           nx, nz + NORTH["length"] / 2, NORTH["elevation"], 2 * NORTH["pad"][0], 2 * NORTH["pad"][1]),
        "Runways are tagged PavedSurface, on layer 8, with the material Asphalt; the ground's material is Sand.",
    ]
    ground = {
        "name": "Ground",
        "layer": 8,
        "position": [-HALF, GROUND_Y, -HALF],
        "components": [{
            "type": "TerrainCollider",
            "material": "Sand",
            "size": [2 * HALF, GROUND_SPAN, 2 * HALF],
            "resolution": RES,
            "heights": "@HEIGHTS@",
        }],
    }
    water_depth = 20.0
    water = {
        "name": "Water",
        "layer": 4,
        "position": [0, 0, (-HALF + WATER_NORTH) / 2],
        "components": [slab_mesh(HALF, (WATER_NORTH + HALF) / 2, water_depth, "")],
    }
    doc = {
        "kind": "prefab",
        "//": layout,
        "object": {
            "name": "Terrain_Iraq_1990_3",
            "children": [ground, water, runway_objects(MAIN), runway_objects(NORTH)],
        },
    }
    text = dumps(doc)
    return text.replace('"@HEIGHTS@"', "[\n" + heights_text + "\n          ]") + "\n"


# ------------------------------------------------------------------ missions
def spot(name, x, y, z, heading):
    return {"name": name, "position": [x, y, z], "rotation": [0, heading, 0],
            "components": [{"type": "SpawnSpotScript"}]}


def runway_spots(a, end, count, rows):
    """Ground starts on the runway, lined up for take-off from threshold `end`, 250 m apart."""
    first, second = a["ends"]
    half = a["length"] / 2
    if end == first:
        s0, sign, heading = -half + 150.0, 1.0, a["heading"]
    else:
        s0, sign, heading = half - 150.0, -1.0, (a["heading"] + 180.0) % 360.0
    out = []
    for i in range(count):
        x, z = along_runway(a, s0 + sign * 250.0 * i)
        y = surface_height(x, z, rows) + SPAWN_ABOVE_RUNWAY
        out.append(spot("Spot%d" % (i + 1), x, y, z, heading))
    return out


def air_spots(x, z, altitude, heading, count, rows, spacing=400.0):
    """Air starts abreast, `spacing` apart, at `altitude` above the sea; checked clear of the ground."""
    t = math.radians(heading)
    rx, rz = math.cos(t), -math.sin(t)
    out = []
    for i in range(count):
        off = (i - (count - 1) / 2.0) * spacing
        px, pz = x + rx * off, z + rz * off
        assert altitude - surface_height(px, pz, rows) >= 150.0, (px, pz)
        out.append(spot("Spot%d" % (i + 1), px, altitude, pz, heading))
    return out


# An air start is carried straight ahead, level, at 200 m/s for 18 s before the pilot has it.
SPAWN_CARRY = 200.0 * 18.0


def approach_spots(a, end, distance, glide_deg, count, rows):
    """On the extended centre line of runway `end`: where the spawn carry ends `distance` metres before its
    threshold, on the glide path, the spot itself SPAWN_CARRY further out at that height."""
    first, second = a["ends"]
    half = a["length"] / 2
    if end == first:
        s_threshold, sign, heading = -half, -1.0, a["heading"]
    else:
        s_threshold, sign, heading = half, 1.0, (a["heading"] + 180.0) % 360.0
    out = []
    for i in range(count):
        d = distance + 1500.0 * i  # one behind the other
        x, z = along_runway(a, s_threshold + sign * (d + SPAWN_CARRY))
        y = a["elevation"] + RUNWAY_TOP + d * math.tan(math.radians(glide_deg))
        assert y - surface_height(x, z, rows) >= 150.0, (x, z)
        out.append(spot("Spot%d" % (i + 1), round(x, 1), round(y, 1), round(z, 1), heading))
    return out


CLASS = {"ALL": 0, "ATTACKER": 1, "FIGHTER": 2, "TANKER": 3}


def location(obj_name, team, spots, name, item_class="ALL", prefix="", comment=None, path=""):
    comp = {"type": "SpawnLocation", "team_id": team, "spawnItemType": 0, "spawnItemClass": CLASS[item_class]}
    comp["spawnSpots"] = [{"ref": path + obj_name + "/" + s["name"]} for s in spots]
    if prefix:
        comp["spawnSpotNamePrefix"] = prefix
    comp["locationName"] = name
    out = {"name": obj_name}
    if comment:
        out["//"] = comment
    out["components"] = [comp]
    out["children"] = spots
    return out


def mission_document(name, description, children, components=None):
    obj = {"name": name}
    if components:
        obj["components"] = components
    obj["children"] = children
    doc = {"kind": "prefab", "//": description, "object": obj}
    return dumps(doc) + "\n"


def stand_in_ahead(name, prefab, start, distance, comment):
    """A stand-in target `distance` metres ahead of a spawn spot, on its heading and at its height."""
    x, y, z = start["position"]
    heading = start["rotation"][1]
    t = math.radians(heading)
    return {"name": name, "prefab": prefab, "//": comment,
            "position": [round(x + math.sin(t) * distance, 1), y, round(z + math.cos(t) * distance, 1)],
            "rotation": [0, heading, 0]}


def ground_stand_ins(x, z, rows, comment):
    """Stand-in ground targets parked on the surface around (x, z), facing south."""
    out = {"name": "StandIn_Targets", "//": comment, "children": []}
    for name, prefab, dx, dz in (("T72", "Target_T72", 0.0, 0.0), ("Truck1", "Target_Truck", -40.0, 25.0),
                                 ("Truck2", "Target_Truck", 40.0, -25.0)):
        px, pz = x + dx, z + dz
        out["children"].append({"name": name, "prefab": prefab,
                                "position": [px, round(surface_height(px, pz, rows), 2), pz],
                                "rotation": [0, 180, 0]})
    return out


ITEMS = {"F15C": 1, "F18C": 2, "MIG29A": 4, "F16C": 6, "MIG25PD": 7, "MIG23MLD": 8}  # PlayerUnitLib::Item
WINDOW = {"ALL": 0, "DAY": 1, "NIGHT": 2}


def ai_group(name, side, items, quantity, window, obeys_rule, centre, heading, rows, comment):
    """An AI group: its spawner and formation manager of the same name, two air spots at 5000 m ahead of a
    racetrack of four markers (4500 to 6500 m, 230 m/s) 16 km long and 6 km wide, flown anticlockwise from the
    spots along `heading`."""
    cx, cz = centre
    t = math.radians(heading)
    fx, fz = math.sin(t), math.cos(t)  # along the heading
    rx, rz = math.cos(t), -math.sin(t)  # to its right
    spots = air_spots(cx - fx * 8000.0, cz - fz * 8000.0, 5000.0, heading, 2, rows)
    legs = [(-8000.0, 0.0, 4500.0), (8000.0, 0.0, 5500.0), (8000.0, -6000.0, 6500.0), (-8000.0, -6000.0, 5500.0)]
    markers = []
    for i, (along, right, height_m) in enumerate(legs):
        x, z = cx + fx * along + rx * right, cz + fz * along + rz * right
        assert height_m - surface_height(x, z, rows) >= 1500.0, (x, z)
        markers.append({"name": "WP%d" % (i + 1), "position": [round(x, 1), height_m, round(z, 1)],
                        "components": [{"type": "AIWayPoint", "waypointAction": 2, "targetSpeed": 230,
                                        "index": i, "NextWP": {"ref": name + "/WP%d" % ((i + 1) % 4 + 1)}}]})
    marker_refs = [{"ref": name + "/" + m["name"]} for m in markers]
    return {"name": name, "//": comment, "components": [
        {"type": "AIGroupSpawnNET", "operatingTime": WINDOW[window], "mySide": side,
         "couldDisableByRoomOption": obeys_rule, "aiUnits": [ITEMS[i] for i in items], "quantity": quantity,
         "tSpawnSpots": [{"ref": name + "/" + sp["name"]} for sp in spots], "wayPoints": marker_refs},
        {"type": "AIFormationManager", "teamID": name, "AIWayPoints": marker_refs}],
        "children": spots + markers}


# The dogfight training's battle area: its controller puts the battle centre at a random place within +-10 km of
# the map's centre in x and z (the default 100 km would leave the 40 km terrain), 3000 to 7000 m high, on a random
# heading. Everything of the battle hangs below the centre, in its frame: the battle axis is its x.
DOGFIGHT_HALF = 10000.0
DOGFIGHT_HEIGHTS = (3000.0, 7000.0)
DOGFIGHT_START = 8000.0  # m from the centre to either side's start
DOGFIGHT_AI_ASIDE = 1500.0  # m from the players' spots to the AI spot of their side


def local_spots(x, z, heading, count, spacing=400.0):
    """Air starts abreast in the battle centre's frame, at its height."""
    t = math.radians(heading)
    rx, rz = math.cos(t), -math.sin(t)
    out = []
    for i in range(count):
        off = (i - (count - 1) / 2.0) * spacing
        out.append(spot("Spot%d" % (i + 1), round(x + rx * off, 1), 0.0, round(z + rz * off, 1), heading))
    return out


def route(team, points, path):
    """A closed route of PATROL markers for the formation manager of `team`, in the battle centre's frame."""
    markers = []
    for i, (x, y, z) in enumerate(points):
        markers.append({"name": "WP%d" % (i + 1), "position": [x, y, z],
                        "components": [{"type": "AIWayPoint", "waypointAction": 2, "targetSpeed": 230, "index": i,
                                        "NextWP": {"ref": path + team + "/WP%d" % ((i + 1) % len(points) + 1)}}]})
    return {"name": team, "//": "The route of the training's %s: its formation manager is found by that team id, "
            "which the controller gives the units it spawns." % team,
            "components": [{"type": "AIFormationManager", "teamID": team,
                            "AIWayPoints": [{"ref": path + team + "/" + m["name"]} for m in markers]}],
            "children": markers}


def dogfight_document(common):
    # Every point below the centre stays on the terrain, and every height above its highest ground.
    reach = DOGFIGHT_HALF + math.hypot(DOGFIGHT_START, DOGFIGHT_AI_ASIDE)
    assert reach < HALF, reach
    assert DOGFIGHT_HEIGHTS[0] - (GROUND_Y + GROUND_SPAN) >= 1500.0
    path = "BattleCenter/"
    # One player, one spot a side: the drone is always ahead of it.
    west = local_spots(-DOGFIGHT_START, 0.0, 90.0, 1)
    east = local_spots(DOGFIGHT_START, 0.0, 270.0, 1)
    a, b = 4000.0, DOGFIGHT_AI_ASIDE
    centre = {"name": "BattleCenter", "tag": "BattleCenter",
              "//": "The map's view centre. With force lists the training controller moves it when the mission is "
              "created; without them it stays here, team 1's spot at (-200, 4500, -8000) heading north and the drone "
              "1 500 m ahead, where the recorded flights against the drone were flown.",
              "position": [-200, 4500, 0], "rotation": [0, 270, 0], "children": [
                  location("Team1_Side1", 1, west, "Battle Area Side 1", path=path),
                  location("Team2_Side2", 2, east, "Battle Area Side 2", path=path),
                  {"name": "Side1", "//": "Where the friendly AI units appear: beside team 1's spots, facing the "
                   "enemy.", "position": [-DOGFIGHT_START, 0, b], "rotation": [0, 90, 0]},
                  {"name": "Side2", "//": "Where the enemy AI units appear: beside team 2's spots, facing the "
                   "friendlies.", "position": [DOGFIGHT_START, 0, -b], "rotation": [0, 270, 0]},
                  route("Team A", [(-a, 0, b), (a, 500, b), (a, 0, -b), (-a, -500, -b)], path),
                  route("Team B", [(a, 0, -b), (-a, 500, -b), (-a, 0, b), (a, -500, b)], path),
                  stand_in_ahead("StandIn_Drone", "Target_QF16Drone", west[0], 1500.0,
                                 "The training's target drone: side 2, 1 500 m ahead of team 1's spot, flying its "
                                 "heading at 200 m/s like the spawn carry, so it stays ahead."),
              ]}
    controller = {"type": "TrainingDogfightController", "tBattleCenter": {"ref": "BattleCenter"},
                  "max_x": DOGFIGHT_HALF, "max_y": DOGFIGHT_HEIGHTS[1], "min_y": DOGFIGHT_HEIGHTS[0],
                  "max_z": DOGFIGHT_HALF, "side1": {"ref": path + "Side1"}, "side2": {"ref": path + "Side2"}}
    doc = {"kind": "prefab", "//": [
        "Dogfight training: the two sides start 16 km apart at the battle's height, facing each other, with the "
        "battle centre between them. With the forces picked for both sides the centre goes to a random place "
        "(within 10 km of the map's centre), height (3000 to 7000 m) and heading, and 10 s after the start the "
        "picked AI units appear beside either side's spot, one every 3 s per pick, friendlies as Team A and "
        "enemies as Team B, and fly their team's route. Without forces the battle stays in place and the drone is "
        "the only target.",
        common], "object": {"name": "Training_Dogfight", "components": [controller], "children": [centre]}}
    return dumps(doc) + "\n"


def missions(rows):
    m, n = MAIN, NORTH
    mx, mz = m["center"]
    nx, nz = n["center"]
    common = ("Placed on Terrain_Iraq_1990_3 (positions in its frame, sea level y = 0). Written by "
              "scripts/make_iraq_1990_content.py. spawnItemType 0 is AIR; spawnItemClass 0 ALL, 1 ATTACKER, "
              "2 FIGHTER, 3 TANKER. Runway spots stand 3 m above the runway (ground start); air spots are carried "
              "straight ahead by the spawn.")
    docs = {}

    def rw27(team, count=4, prefix=""):
        return location("Team%d_Runway27" % team, team, runway_spots(m, "27", count, rows), "Airfield Runway 27",
                        prefix=prefix)

    def rw18(team, count=4, prefix=""):
        return location("Team%d_Runway18" % team, team, runway_spots(n, "18", count, rows),
                        "North Airfield Runway 18", prefix=prefix)

    docs["Instant_Iraq_1990"] = mission_document("Instant_Iraq_1990", [
        "Instant combat over the Gulf coast: the coalition (team 1) starts on the coastal airfield's runway 27, "
        "Iraq (team 2) on the northern airfield's runway 18; each side also has an air start facing the other. "
        "Four AI groups patrol racetracks between the airfields; each group's spawner and formation manager share "
        "its name, which is the team id of its units (aiUnits are PlayerUnitLib items; operatingTime 0 ALL, 1 DAY, "
        "2 NIGHT).",
        common], [
        rw27(1),
        location("Team1_AirStart", 1, air_spots(mx, mz - 3000.0, 3000.0, 0.0, 4, rows), "Air Start South"),
        rw18(2),
        location("Team2_AirStart", 2, air_spots(nx, nz + 3000.0, 3000.0, 180.0, 4, rows), "Air Start North"),
        {"name": "BattleCenter", "tag": "BattleCenter", "//": "Halfway between the airfields: the map's view "
         "centre before the player has an aircraft.", "position": [(mx + nx) / 2, 0, (mz + nz) / 2]},
        ai_group("USAF_CAP", 1, ["F16C", "F15C"], 2, "ALL", True, (mx - 3000.0, mz + 5000.0), 0.0, rows,
                 "Coalition combat air patrol: two F-16C or two F-15C, all day; the room rule SPAWN_AI_AIRCRAFT "
                 "keeps it out."),
        ai_group("USN_CAP", 1, ["F18C"], 2, "DAY", False, (mx + 5000.0, mz + 5000.0), 0.0, rows,
                 "Navy combat air patrol: two F/A-18C, by day only."),
        ai_group("IQAF_CAP", 2, ["MIG29A", "MIG23MLD"], 2, "ALL", True, (nx - 3000.0, nz - 5000.0), 180.0, rows,
                 "Iraqi combat air patrol: two MiG-29A or two MiG-23MLD, all day; the room rule SPAWN_AI_AIRCRAFT "
                 "keeps it out."),
        ai_group("IQAF_INT", 2, ["MIG25PD"], 1, "NIGHT", False, (nx + 5000.0, nz - 5000.0), 180.0, rows,
                 "Iraqi interceptor: one MiG-25PD, by night only."),
    ])

    docs["Unlimited_Iraq_1990"] = mission_document("Unlimited_Iraq_1990", [
        "The multiplayer campaign: players spawn only at the location of the mission they join, by its "
        "spawnSpotNamePrefix, taking its spots in turn. The coalition flies from the coastal airfield, fighters "
        "also from a patrol station; Iraq from the northern airfield and a patrol station. The F/A-18C carrier "
        "start stands over the sea as an air start until carriers are built. The airbase and target markers of "
        "the mission generator are not part of this content yet.",
        common], [
        rw27(1, 4, "Team1_Airfield_Runway27"),
        location("Team1_CAP_South", 1, air_spots(mx - 6000.0, mz + 4000.0, 6000.0, 0.0, 2, rows),
                 "CAP Station South", "FIGHTER", "Team1_CAP_South"),
        location("Team1_Carrier", 1, air_spots(6000.0, -17000.0, 600.0, 0.0, 2, rows), "Carrier Group (Air Start)",
                 prefix="Team1_Carrier",
                 comment="Carriers do not exist yet: an air start over the sea where the carrier group would sail."),
        rw18(2, 4, "Team2_Airfield_Runway18"),
        location("Team2_CAP_North", 2, air_spots(nx + 5000.0, nz - 4000.0, 6000.0, 180.0, 2, rows),
                 "CAP Station North", "FIGHTER", "Team2_CAP_North"),
    ])

    sea_x, sea_z = 4000.0, -16500.0  # where a carrier would sail
    carrier_note = "Carriers do not exist yet: the deck spots are air starts over the sea where the carrier would sail."
    docs["Training_CarrierTakeoff"] = mission_document("Training_CarrierTakeoff", [
        "Carrier take-off training. " + carrier_note + " Both sides start low over the water heading east.",
        common], [
        location("Team1_CarrierDeck", 1, air_spots(sea_x, sea_z, 300.0, 90.0, 2, rows, 200.0),
                 "Carrier Deck (Air Start)", comment=carrier_note),
        location("Team2_CarrierDeck", 2, air_spots(sea_x, sea_z - 1000.0, 300.0, 90.0, 2, rows, 200.0),
                 "Carrier Deck (Air Start)", comment=carrier_note),
    ])
    docs["Training_CarrierLanding"] = mission_document("Training_CarrierLanding", [
        "Carrier landing training. " + carrier_note + " Both sides start 8 km west of the carrier's position at "
        "450 m, heading east for the approach.",
        common], [
        location("Team1_CarrierApproach", 1, air_spots(sea_x - 8000.0, sea_z, 450.0, 90.0, 1, rows),
                 "Carrier Approach", comment=carrier_note),
        location("Team2_CarrierApproach", 2, air_spots(sea_x - 8000.0, sea_z - 1000.0, 450.0, 90.0, 1, rows),
                 "Carrier Approach", comment=carrier_note),
    ])
    docs["Training_Dogfight"] = dogfight_document(common)
    docs["Training_RunwayLanding"] = mission_document("Training_RunwayLanding", [
        "Runway landing training: a straight-in approach to runway 27 of the coastal airfield, heading 270; the "
        "spawn carry (18 s at 200 m/s) ends 6 km before the threshold on a 3 degree glide path (about 315 m "
        "above the runway).",
        common], [
        location("Team1_Approach27", 1, approach_spots(m, "27", 6000.0, 3.0, 1, rows), "Runway 27 Final Approach"),
        location("Team2_Approach27", 2, approach_spots(m, "27", 7500.0, 3.0, 1, rows), "Runway 27 Final Approach"),
    ])
    docs["Training_RunwayTakeoff"] = mission_document("Training_RunwayTakeoff", [
        "Runway take-off training: lined up on runway 27 of the coastal airfield, 3 m above the surface.",
        common], [
        location("Team1_Runway27", 1, runway_spots(m, "27", 1, rows), "Airfield Runway 27"),
        location("Team2_Runway27", 2, runway_spots(m, "27", 1, rows), "Airfield Runway 27"),
    ])
    docs["Training_AerialRefuel"] = mission_document("Training_AerialRefuel", [
        "Aerial refuelling training: the receiver starts at 5500 m heading east on the tanker track with a third "
        "of its fuel, which the training controller leaves in every kit aircraft's tanks once they are loaded. "
        "The tanker is not built yet.",
        common], [
        location("Team1_TankerTrack", 1, air_spots(-8000.0, 0.0, 5500.0, 90.0, 1, rows), "Tanker Track"),
        location("Team2_TankerTrack", 2, air_spots(-8000.0, 2000.0, 5500.0, 90.0, 1, rows), "Tanker Track"),
    ], [{"type": "TrainingAerialRefuelController"}])
    ingress = air_spots(nx, nz - 16000.0, 3000.0, 0.0, 2, rows)
    docs["Training_SAMAttack"] = mission_document("Training_SAMAttack", [
        "SAM attack training for the coalition: an air start at 3000 m south of the northern airfield, heading "
        "north towards its defences. The SAM site itself is not built yet; stand-in ground targets take its place.",
        common], [
        location("Team1_Ingress", 1, ingress, "Ingress South"),
        location("Team2_Ingress", 2, air_spots(nx + 2000.0, nz - 16000.0, 3000.0, 0.0, 2, rows), "Ingress South"),
        ground_stand_ins(nx - 200.0, nz - 9970.0, rows,
                         "Stand-ins until the SAM site is built: a T-72 and two trucks of side 2 on the ground on "
                         "the track of team 1's first spot, 6 km north of it, where four Mk-82s rippled off at 8 s "
                         "from the spawn carry (3000 m, 200 m/s) come down."),
    ])
    docs["Training_SAMAttack_Soviet"] = mission_document("Training_SAMAttack_Soviet", [
        "SAM attack training for the Soviet side: an air start at 3000 m north of the coastal airfield, heading "
        "south towards its defences. The SAM site itself is not built yet.",
        common], [
        location("Team2_Ingress", 2, air_spots(mx, mz + 14000.0, 3000.0, 180.0, 2, rows), "Ingress North"),
        location("Team1_Ingress", 1, air_spots(mx - 2000.0, mz + 14000.0, 3000.0, 180.0, 2, rows), "Ingress North"),
    ])
    return docs


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    rows = heights01()
    write(os.path.join(content, "terrains", "Terrain_Iraq_1990_3.json"), terrain_document(rows))
    for name, text in missions(rows).items():
        write(os.path.join(content, "missions", name + ".json"), text)


if __name__ == "__main__":
    main()
