#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"

namespace sortie::engine {

// Recorded input by time, so a headless run can fly with it:
//   {"blend": "step" | "linear",
//    "frames": [{"time": s, "axes": {"Aileron": 0.5}, "buttons": {"Fire": true}, "keys": {"space": true},
//                "touches": [{"id": 0, "position": [x, y]}], "mouse": [x, y], "acceleration": [x, y, z],
//                "gyro": {"attitude": [x, y, z] | [x, y, z, w], "rotationRate": [x, y, z]},
//                "xr": {"RightHand": {"tracked": true, "position": [..], "rotation": [..], "thumbstick": [x, y],
//                        "trigger": 0..1, "grip": 0..1, "primaryButton": bool, "secondaryButton": bool,
//                        "menuButton": bool}},
//                "orientation": "LandscapeLeft"}]}
// A frame's values hold from its time until a later frame changes them; "touches" replaces the whole list (an
// empty list lifts every finger). With "linear", axes run straight from one keyed value to the next.
class InputTimeline : public InputSource {
public:
    // nullptr with the reason in error when the document is not a timeline.
    static std::unique_ptr<InputTimeline> Parse(const nlohmann::json& doc, std::string* error);
    static std::unique_ptr<InputTimeline> Load(const std::filesystem::path& file, std::string* error);

    void Poll(double time, InputFrame& frame) override;
    double duration() const { return frames_.empty() ? 0.0 : frames_.back().time; }

private:
    struct Key {
        double time;
        std::shared_ptr<const nlohmann::json> values;
    };
    struct AxisTrack {
        std::string name;
        std::vector<std::pair<double, float>> keys;
    };

    std::vector<Key> frames_;
    std::vector<AxisTrack> axes_;
    bool linear_ = false;
    std::size_t next_ = 0;
};

}  // namespace sortie::engine
