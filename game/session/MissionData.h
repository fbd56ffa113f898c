#pragma once

// Declaration of the campaign's mission records as far as the tactical map draws them; the campaign code completes
// them (generator, wire form) in this file and its .cpp.

#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace sortie {

class MissionData {
public:
    enum class MissionType { DEAD = 0, CAP = 1, Strike = 2, Escort = 3, CAS = 4, CSAR = 5 };
    enum class AircraftType { AIRCRAFT = 0, HELI = 1, AWACS = 2, TANKER = 3, TRANSPORT = 4 };
    enum class WayPointType {
        TAKEOFF = 0,
        NAV = 1,
        INGRESS = 2,
        HOLD = 3,
        ACTION = 4,
        EGRESS = 5,
        LAND = 6,
        RACETRACK_START = 7,
        RACETRACK_END = 8
    };

    struct WayPoint {
        WayPointType wayPointType = WayPointType::NAV;
        engine::Vector3 relPosition;  // m from the "SeaLevel" object
        float time = 0.0f;            // h of the game-clock day
        float speed = 0.0f;           // m/s
        float duration = 0.0f;        // h
    };

    struct Mission {
        MissionType missionType = MissionType::DEAD;
        AircraftType aircraftType = AircraftType::AIRCRAFT;
        std::string flightgroup_name;
        std::vector<WayPoint> waypoints;
        float startTime = 0.0f, timeOnTarget = 0.0f, landTime = 0.0f;  // h
        bool hold = false, taskStart = false;
        std::string aircraft;
        std::string spawn_location_prefix;
        std::string objectives;
        std::string briefing;
    };

    // The member name of a waypoint type ("TAKEOFF", ...); "" for a value outside the type.
    static const char* WayPointTypeName(WayPointType type) {
        static const char* const kNames[] = {"TAKEOFF", "NAV",  "INGRESS",         "HOLD",         "ACTION",
                                             "EGRESS",  "LAND", "RACETRACK_START", "RACETRACK_END"};
        const int i = static_cast<int>(type);
        return i >= 0 && i < 9 ? kNames[i] : "";
    }
};

}  // namespace sortie
